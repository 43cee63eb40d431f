/*
 * Keeps a list of described items in step with the actions of the QMenu, so that an index in the
 * list follows menu order. Searches return an index or -1, which GetItem turns into null and
 * DeleteAt ignores. Each triggered item is reported through ItemClicked.
 */
#include "skPopMenu.h"

#include "cp1251codec.h"
#include "skShortCut.h"
#include "uUtils.h"

#include <algorithm>

TSkItem::TSkItem(QObject *parent) : QAction(parent) {}

TSkPopMenu::TSkPopMenu(QWidget *parent) : QMenu(parent) {}

TSkItem *TSkPopMenu::GetItem(int index) const {
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// The member pointer picks the field to compare. The first match wins, so deleting by action or
// data removes one item even when several match.
int TSkPopMenu::IndexOf(const QString &text, QString TSkItem::*field) const {
    const QString wanted = Cp1251Lower(text);
    for (int i = 0; i < items.size(); ++i) {
        if (Cp1251Lower(items[i]->*field) == wanted) {
            return i;
        }
    }
    return -1;
}

TSkItem *TSkPopMenu::FindItemByAction(const QString &action) const {
    return GetItem(IndexOf(action, &TSkItem::ItemAction));
}

int TSkPopMenu::DeleteByAction(const QString &action) {
    const int index = IndexOf(action, &TSkItem::ItemAction);
    DeleteAt(index);
    return index;
}

int TSkPopMenu::DeleteByData(const QString &data) {
    const int index = IndexOf(data, &TSkItem::ItemData);
    DeleteAt(index);
    return index;
}

void TSkPopMenu::DeleteAt(int index) {
    if (index < 0 || index >= items.size()) {
        return;
    }
    delete items.takeAt(index); // leaves the menu with it
}

void TSkPopMenu::ClearItems() {
    // The items are children of the menu, so clear() first would delete them and leave this list
    // dangling. Run last, it removes the remaining actions.
    qDeleteAll(items);
    items.clear();
    clear();
}

TSkItem *TSkPopMenu::MakeItem(const QString &caption, const QString &action,
                              const QString &shortCut) {
    auto *item = new TSkItem(this);
    item->ItemAction = action;
    // The length is read now; changing CaptionLength later does not alter existing items.
    item->setText(ShortenText(caption, CaptionLength));
    if (const int code = TextToShortCut(shortCut); code != 0) {
        item->setShortcut(QKeySequence(code));
        item->setShortcutContext(Qt::WidgetShortcut);
    }
    connect(item, &QAction::triggered, this, [this, item] { emit ItemClicked(item); });
    return item;
}

TSkItem *TSkPopMenu::AppendItem(const QString &caption, const QString &action,
                                const QString &shortCut) {
    TSkItem *item = MakeItem(caption, action, shortCut);
    items.append(item);
    addAction(item);
    return item;
}

// Here shortCut comes before action, the reverse of AppendItem; both are strings, so a swap
// compiles.
TSkItem *TSkPopMenu::InsertItem(int index, const QString &caption, const QString &shortCut,
                                const QString &action) {
    const int at = std::clamp(index, 0, static_cast<int>(items.size()));
    TSkItem *item = MakeItem(caption, action, shortCut);
    // Must run before the list insertion, while items[at] is still the item to go in front of.
    // With 3 items, index 9 becomes 3 and the null appends.
    insertAction(at < items.size() ? items[at] : nullptr, item);
    items.insert(at, item);
    return item;
}
