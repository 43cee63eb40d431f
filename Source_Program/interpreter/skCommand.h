#pragma once

// Action strings: a chain of commands joined by "//", each a name followed by
// parameters, all separated by "*" ("visible*panel1*0//go_main").

#include <QList>
#include <QString>
#include <QStringList>

// One command of an action string.
struct RCommand {
    QString Name;          // lower case, never empty
    QString Params;        // the command's text after its first "*", as written
    QStringList ParamList; // the non-empty parameters, in order
    QString Rest;          // the string after this command's "//", unparsed
};

// An action string cut into its commands. Commands with an empty name are
// left out, so a trailing "//" is harmless.
class TSkCommand final {
public:
    explicit TSkCommand(const QString &text);

    int Count() const { return static_cast<int>(commands.size()); }
    const QList<RCommand> &Commands() const { return commands; }
    // Command index rebuilt as its name and its non-empty parameters, joined
    // by "*"; empty for an index out of range.
    QString GetText(int index) const;

private:
    void Parse(QString text);

    QList<RCommand> commands;
};
