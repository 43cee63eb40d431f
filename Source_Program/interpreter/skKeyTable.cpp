/*
 * Splits the lines of a section into lower-cased names and untouched values for the key tables.
 */
#include "skKeyTable.h"

#include "cp1251codec.h"
#include "uIniFiles.h"

#include <QStringList>

QList<RKey> ReadSectionKeys(const TPakIniFile &file, const QString &section) {
    QStringList lines;
    file.ReadSectionValues(section, lines);
    QList<RKey> keys;
    keys.reserve(lines.size());
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // Cuts at the first "=": "A=b=c" gives "a" and "b=c". A line with an empty name is
        // dropped.
        if (equals > 0) {
            keys.append({Cp1251Lower(line.left(equals)), line.mid(equals + 1)});
        }
    }
    return keys;
}
