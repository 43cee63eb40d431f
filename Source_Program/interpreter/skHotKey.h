#pragma once

// The hot key table of a described window: key combinations with the action
// they run, each bound to one page of the window or to every page.

#include <QList>
#include <QString>

class TSkHotKey final {
public:
    struct TData {
        int PageNo = -1;      // the page the key belongs to; -1: every page
        QString KeyAction;    // the action run (may hold "*" and "//")
        int ShortCutCode = 0; // key plus modifiers; 0 never matches
    };

    // Cuts the text at its first "*": the key text before it, the action after
    // it. A key text that does not parse is kept with code 0.
    void Add(const QString &text, int page);
    int Count() const { return static_cast<int>(entries.size()); }
    // 0, 0 and an empty text for an index out of range.
    int GetPage(int index) const;
    int GetShortCut(int index) const;
    QString GetAction(int index) const;
    // The first entry on the page, in the order added, for any of the codes of
    // one key press (KeyPressShortCuts); none when no entry matches.
    const TData *Match(const QList<int> &shortCuts, int page) const;

private:
    QList<TData> entries;
};
