#include "skFavorites.h"

#include "cp1251codec.h"
#include "skPopMenu.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uUtils.h"

#include <algorithm>

namespace {

QString StoredName(int n) {
    return QStringLiteral("favorite_") + QString::number(n);
}

bool SameText(const QString &a, const QString &b) {
    return Cp1251Lower(a) == Cp1251Lower(b);
}

// A stored entry "caption=value" is cut at its last "=": a caption is the
// text a node shows, which may hold "=". An entry without "=" is all caption.
RFavorite FromStored(const QString &entry) {
    const qsizetype at = entry.lastIndexOf(u'=');
    return at < 0 ? RFavorite{entry, QString()} : RFavorite{entry.left(at), entry.mid(at + 1)};
}

QString ToStored(const RFavorite &favorite) {
    return favorite.Caption + u'=' + favorite.Value;
}

qsizetype FindEntry(const QList<RFavorite> &list, const QString &value) {
    const auto found = std::find_if(list.begin(), list.end(), [&value](const RFavorite &entry) {
        return SameText(entry.Value, value);
    });
    return found == list.end() ? -1 : found - list.begin();
}

// The position of the favourite item with the value, -1 when none. Only the
// favourites are searched, never the fixed items around them.
int FindFavoriteItem(const TSkPopMenu &menu, const QString &value) {
    const int end = menu.GetCount() - menu.LastCount;
    for (int i = menu.ItemCount; i < end; ++i) {
        if (SameText(menu.GetItem(i)->ItemData, value)) {
            return i;
        }
    }
    return -1;
}

// Shows the favourite at the top of the menu's favourites. False ends the
// walk through the favourite menus: the menu has no "glob_action", or, with
// "nil", a fixed item runs the value already.
bool ShowInMenu(TSkStract &stract, TSkPopMenu &menu, const QString &name, const QString &caption,
                const QString &value) {
    if (menu.GlobalAction.isEmpty()) {
        stract.ShowError(name +
                         QStringLiteral(".AddFavorite. Пропишите в меню glob_action для работы "
                                        "избранного"));
        return false;
    }
    menu.DeleteAt(FindFavoriteItem(menu, value)); // the same favourite under its old caption
    QString action;
    if (SameText(menu.GlobalAction, QStringLiteral("nil"))) {
        if (menu.FindItemByAction(value) != nullptr) {
            return false;
        }
        action = value;
    } else {
        action = InsertParam(menu.GlobalAction, value, true);
    }
    menu.InsertItem(menu.ItemCount, caption, QString(), action)->ItemData = value;
    if (menu.GetCount() > menu.ItemCount + menu.LastCount + kMaxMenuFavorites) {
        menu.DeleteAt(menu.GetCount() - menu.LastCount - 1); // the oldest favourite
    }
    return true;
}

QStringList FavoriteMenuNames(const TSkStract &stract) {
    return stract.FavoriteMenus.split(u';', Qt::SkipEmptyParts);
}

} // namespace

void AddFavorite(TSkStract &stract, const QString &caption, const QString &value) {
    if (stract.FavoriteMenus.isEmpty()) {
        stract.ShowError(
            QStringLiteral("AddFavorite. Укажите меню которое хранит избранное (favorite)"));
        return;
    }
    QList<RFavorite> &list = stract.Favorites ? *stract.Favorites : stract.Favorites.emplace();
    const qsizetype old = FindEntry(list, value);
    if (old >= 0 && SameText(list[old].Caption, caption)) {
        return;
    }
    if (old >= 0) {
        list.removeAt(old);
    }
    list.prepend({caption, value});
    if (list.size() > kMaxMenuFavorites) {
        list.removeLast();
    }
    for (const QString &name : FavoriteMenuNames(stract)) {
        TSkPopMenu *menu = stract.GetPopMenu(name);
        if (menu != nullptr && !ShowInMenu(stract, *menu, name, caption, value)) {
            break;
        }
    }
}

void DelFavorite(TSkStract &stract, const QString &value) {
    if (!stract.Favorites) {
        return;
    }
    const qsizetype at = FindEntry(*stract.Favorites, value);
    if (at < 0) {
        return;
    }
    stract.Favorites->removeAt(at);
    for (const QString &name : FavoriteMenuNames(stract)) {
        if (TSkPopMenu *menu = stract.GetPopMenu(name)) {
            menu->DeleteAt(FindFavoriteItem(*menu, value));
        }
    }
}

void ReadFavorite(TSkStract &stract) {
    if (stract.FavoriteMenus.isEmpty()) {
        return;
    }
    if (stract.RegPath.isEmpty()) {
        stract.ShowError(QStringLiteral("ReadFavorite. Укажите путь в реестре (reg_dat для form)"));
        return;
    }
    // Oldest first: each one goes to the top.
    for (int n = kMaxMenuFavorites - 1; n >= 0; --n) {
        const QString entry = stract.ReadReg(StoredName(n));
        if (!entry.isEmpty()) {
            const RFavorite favorite = FromStored(entry);
            AddFavorite(stract, favorite.Caption, favorite.Value);
        }
    }
    stract.FavoritesRead = true;
}

void SaveFavorites(TSkStract &stract) {
    if (!stract.Favorites || !stract.FavoritesRead) {
        return;
    }
    const QList<RFavorite> &list = *stract.Favorites;
    for (int n = 0; n < list.size(); ++n) {
        if (!stract.WriteReg(StoredName(n), ToStored(list[n]))) {
            return; // no registry path: reported once, nothing stored
        }
    }
    for (int n = static_cast<int>(list.size()); n < kMaxMenuFavorites; ++n) {
        RegDeleteValue(stract.RegPath, StoredName(n));
    }
}
