/*
 * Keeps a window's hot keys in the order they were added and finds the one a key press means. Add
 * parses each text once, so Match compares only numbers.
 */
#include "skHotKey.h"

#include "skShortCut.h"
#include "uUtils.h"

void TSkHotKey::Add(const QString &text, int page) {
    QString action = text;
    // SplitFirst also shortens action, so it must run before the append: "F5*a*b" gives key "F5"
    // and action "a*b".
    const QString keyText = SplitFirst(action, QStringLiteral("*"));
    entries.append({page, action, TextToShortCut(keyText)});
}

int TSkHotKey::GetPage(int index) const {
    return index >= 0 && index < Count() ? entries[index].PageNo : 0;
}

int TSkHotKey::GetShortCut(int index) const {
    return index >= 0 && index < Count() ? entries[index].ShortCutCode : 0;
}

QString TSkHotKey::GetAction(int index) const {
    return index >= 0 && index < Count() ? entries[index].KeyAction : QString();
}

const TSkHotKey::TData *TSkHotKey::Match(const QList<int> &shortCuts, int page) const {
    for (const TData &entry : entries) {
        if (entry.ShortCutCode != 0 && shortCuts.contains(entry.ShortCutCode) &&
            (entry.PageNo == -1 || entry.PageNo == page)) {
            // Points into the list, so use it before the next Add.
            return &entry;
        }
    }
    return nullptr;
}
