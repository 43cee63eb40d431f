#pragma once

// The reader of the interface description files: settings texts of sections
// ("[name]") holding "name=value" lines, read whole from a resource. It is
// read-only and never saved.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TPakIniFile final {
public:
    // Reads the resource (LoadFromPack).
    explicit TPakIniFile(const QString &name);

    // Replaces the whole content with the parse of the resource's text. A
    // missing resource shows the archive's not-found message and leaves the
    // settings empty.
    void LoadFromPack(const QString &name);
    // Replaces the whole content with the parse of code page 1251 bytes.
    void LoadFromBytes(const QByteArray &bytes);

    // All section names in text order, repeated names included.
    void ReadSections(QStringList &list) const;
    // Clears the list and fills it with the names of the section's lines (an
    // empty name for a line without "="); left empty for an absent section.
    void ReadSection(const QString &section, QStringList &list) const;
    // Clears the list and fills it with the section's lines as stored
    // ("name=value", or the bare line).
    void ReadSectionValues(const QString &section, QStringList &list) const;
    // The text after the first "=" of the named line; def when the section or
    // the name is absent. Names ignore letter case (code page 1251); of two
    // sections or two lines with one name the later counts.
    QString ReadString(const QString &section, const QString &name, const QString &def) const;

private:
    struct RLine {
        QString Name;          // trimmed text before the first "="
        QString Key;           // Name in upper case, for look-ups
        QString Value;         // trimmed text after it
        bool HasValue = false; // false: a line without "=", kept whole in Name
    };
    struct RSection {
        QString Name;
        QList<RLine> Lines;
    };

    const RSection *FindSection(const QString &section) const;

    QList<RSection> Sections;
    QHash<QString, qsizetype> LastSectionByName; // upper-cased name -> index
};
