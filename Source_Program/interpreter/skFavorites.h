#pragma once

// The favourites of a described window: caption and value, newest first, at most kMaxMenuFavorites.
// The value identifies a favourite (a tree's action and a node's place, an extended tree item's
// value). The menus marked "favorite" show them between their two blocks of fixed items; the
// registry keeps them under the window's "reg_dat" path as the values "favorite_0" (newest) to
// "favorite_19", each "caption=value".

#include <QString>

class TSkStract;

inline constexpr int kMaxMenuFavorites = 20;

// One favourite; either text may hold "=".
struct RFavorite {
    QString Caption;
    QString Value;
};

// Puts the favourite at the top of the list and of every favourite menu. An
// equal favourite (any case) changes nothing; one with the same value under
// another caption is replaced. An item runs the menu's "glob_action" with the
// value appended or put in for "insert", or the value itself when
// "glob_action" is "nil".
void AddFavorite(TSkStract &stract, const QString &caption, const QString &value);
// Removes the favourite with that value (any case) from the list and from
// every favourite menu; nothing when there is none.
void DelFavorite(TSkStract &stract, const QString &value);
// At the end of loading, when the description has a favourite menu: the
// stored favourites, in their stored order.
void ReadFavorite(TSkStract &stract);
// When the window closes: writes the list, when there is one, and deletes the
// stored values past its end, so that no removed favourite comes back.
void SaveFavorites(TSkStract &stract);
