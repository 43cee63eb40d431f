/*
 * Parses a settings text into a list of sections with their lines and answers look-ups from that
 * list. Loading from the archive fetches the bytes and hands them to the byte parser, which
 * rebuilds both the list and the name index. Single values and section listings go through the
 * index, while the list of section names walks the sections themselves.
 */
#include "uIniFiles.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "uUtils.h"

TPakIniFile::TPakIniFile(const QString &name) {
    LoadFromPack(name);
}

void TPakIniFile::LoadFromPack(const QString &name) {
    // The temporary pack lives until the end of this statement, so its bytes stay valid during the
    // parse.
    LoadFromBytes(OpenMember(name)->data());
}

void TPakIniFile::LoadFromBytes(const QByteArray &bytes) {
    Sections.clear();
    LastSectionByName.clear();
    for (const QString &raw : SplitLines(FromCp1251(bytes))) {
        const QString line = TrimBlanks(raw);
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            const QString name = TrimBlanks(line.mid(1, line.size() - 2));
            Sections.append(RSection{name, {}});
            // Inserting an existing key overwrites its index, so a repeated name leads to the
            // later section. Indexes stay right because sections are only appended until the next
            // load.
            LastSectionByName.insert(Cp1251Upper(name), Sections.size() - 1);
            continue;
        }
        if (Sections.isEmpty()) {
            continue; // lines before the first header
        }
        // Only the first "=" splits: "a = b=c" gives the name "a" and the value "b=c".
        const qsizetype eq = line.indexOf(u'=');
        RLine entry;
        if (eq < 0) {
            entry.Name = line;
        } else {
            entry.Name = TrimBlanks(line.left(eq));
            entry.Key = Cp1251Upper(entry.Name);
            entry.Value = TrimBlanks(line.mid(eq + 1));
            entry.HasValue = true;
        }
        Sections.last().Lines.append(entry);
    }
}

const TPakIniFile::RSection *TPakIniFile::FindSection(const QString &section) const {
    const auto it = LastSectionByName.constFind(Cp1251Upper(section));
    // The pointer refers into Sections and is valid only until the next load.
    return it == LastSectionByName.cend() ? nullptr : &Sections[*it];
}

void TPakIniFile::ReadSections(QStringList &list) const {
    list.clear();
    for (const RSection &section : Sections) {
        list.append(section.Name);
    }
}

void TPakIniFile::ReadSection(const QString &section, QStringList &list) const {
    list.clear();
    if (const RSection *s = FindSection(section)) {
        for (const RLine &line : s->Lines) {
            list.append(line.HasValue ? line.Name : QString());
        }
    }
}

void TPakIniFile::ReadSectionValues(const QString &section, QStringList &list) const {
    list.clear();
    if (const RSection *s = FindSection(section)) {
        for (const RLine &line : s->Lines) {
            list.append(line.HasValue ? line.Name + u'=' + line.Value : line.Name);
        }
    }
}

QString TPakIniFile::ReadString(const QString &section, const QString &name,
                                const QString &def) const {
    const RSection *s = FindSection(section);
    if (!s) {
        return def;
    }
    const QString key = Cp1251Upper(name);
    for (qsizetype i = s->Lines.size() - 1; i >= 0; --i) {
        const RLine &line = s->Lines[i];
        // Bare lines have an empty Key, so without the HasValue test a look-up of an empty name
        // would match them.
        if (line.HasValue && line.Key == key) {
            return line.Value;
        }
    }
    return def;
}
