/*
 * Objects are filed twice, as a guarded pointer with a lower-case name, and both lists are
 * searched by a linear scan. An entry whose object was deleted elsewhere stays as a null pointer
 * that searches, listings and the count skip, until DestroyAll empties the lists.
 */
#include "skObjectLists.h"

#include "cp1251codec.h"

#include <QObject>

TSkObjectLists::~TSkObjectLists() {
    DestroyAll();
}

void TSkObjectLists::Add(TKind kind, QObject *object) {
    // The name is taken once, here: the objectName must be set before the call, and a later rename
    // is not seen by Find.
    const REntry entry{object, Cp1251Lower(object->objectName())};
    all.append(entry);
    byKind[static_cast<int>(kind)].append(entry);
}

QObject *TSkObjectLists::FindIn(const QList<REntry> &list, const QString &name) {
    const QString wanted = Cp1251Lower(name);
    for (const REntry &entry : list) {
        // With duplicate names the object added first wins; once it is deleted, the next live one
        // is found.
        if (entry.object != nullptr && entry.lowerName == wanted) {
            return entry.object;
        }
    }
    return nullptr;
}

QObject *TSkObjectLists::Find(const QString &name) const {
    return FindIn(all, name);
}

QObject *TSkObjectLists::Find(TKind kind, const QString &name) const {
    return FindIn(byKind[static_cast<int>(kind)], name);
}

QList<QObject *> TSkObjectLists::Objects(TKind kind) const {
    QList<QObject *> result;
    for (const REntry &entry : byKind[static_cast<int>(kind)]) {
        if (entry.object != nullptr) {
            result.append(entry.object);
        }
    }
    return result;
}

int TSkObjectLists::Count() const {
    int count = 0;
    for (const REntry &entry : all) {
        count += entry.object != nullptr ? 1 : 0;
    }
    return count;
}

void TSkObjectLists::DestroyAll() {
    // Deleting a container deletes what is inside it; the pointers of those
    // turn null before their turn comes.
    for (const REntry &entry : all) {
        delete entry.object.data();
    }
    all.clear();
    for (QList<REntry> &list : byKind) {
        list.clear();
    }
}
