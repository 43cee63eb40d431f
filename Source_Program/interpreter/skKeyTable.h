#pragma once

// Key tables: how a key of a section acts on its object. Each object type has
// one table from lower-case key name to handler.

#include <QHash>
#include <QList>
#include <QString>

class QObject;
class TPakIniFile;
class TSkStract;

// One "key=value" line of a section; the name lower-cased.
struct RKey {
    QString name;
    QString value;
};

// The section's lines in file order; repeated keys each keep their own value.
// Lines without "=" are left out.
QList<RKey> ReadSectionKeys(const TPakIniFile &file, const QString &section);

// What a key handler acts on.
struct RKeyTarget {
    TSkStract &stract;
    QObject *object;        // the control, or the window for "form"
    const QString &section; // the section's name
};

// Applies one value; throws EConvertError for a value that does not convert.
using TKeyHandler = void (*)(const RKeyTarget &target, const QString &value);
using TKeyTable = QHash<QString, TKeyHandler>;

// The target's object as the type its table was made for.
template <class T> T *KeyObject(const RKeyTarget &target) {
    return static_cast<T *>(target.object);
}
