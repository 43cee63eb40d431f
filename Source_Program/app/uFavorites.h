#pragma once

// The main window's favourite assemblies: entries "57.12.3.;caption" (the
// assembly's id, then the ids of its ancestors up to the top level, each
// followed by "."), newest first, kept in a text file of the per-user data
// folder, one entry per CR LF ended line in code page 1251.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>

// The list never holds more entries than this.
inline constexpr int kMaxFavorites = 30;

// The entry of an assembly: ids from the assembly up to its top-level
// ancestor, then its caption. An assembly of a model other than the
// catalogue's default one carries its model after the ids ("57.12.3.@102;"):
// a piece without "." ends a path, so a reader of ids alone passes over it.
QString FavoriteEntry(const QList<int32_t> &pathIds, const QString &caption, int32_t model = 0);
// The model an entry carries; 0 when it carries none (the default model).
int32_t FavoriteModel(const QString &entry);
// The text before the entry's first ";" (empty without one), and after it.
QString FavoritePath(const QString &entry);
QString FavoriteCaption(const QString &entry);
// The ids of a path, as far as they read.
struct RPathIds {
    QList<int32_t> Ids;
    // The EConvertError of the piece that ended Ids for not being a number;
    // null when the ids ended at the path's end or at an empty piece. A
    // look-up that needs the ids beyond Ids rethrows it.
    std::exception_ptr Unreadable;
};
// The path's ids in order: each "."-ended piece with its blanks removed, up
// to the first empty one or the first that is not a number; a last piece
// without "." is no id.
RPathIds FavoritePathIds(const QString &path);

// Puts the entry at the top, dropping the oldest when the list is full; false
// (and no change) when the list holds it already.
bool AddFavoriteEntry(QStringList &list, const QString &entry);

// The file's full program path: the per-user data folder, "\" and the name.
QString FavoritesFile(const QString &fileName);
// The entries of the file, newest first, at most kMaxFavorites; empty lines
// are skipped. An empty list when the file is missing or unreadable.
QStringList LoadFavorites(const QString &file);
// Replaces the file with the list. The entries go to "<file>.tmp" first,
// which is renamed over the file only once every byte is written, so a
// failed write (a full disk, a crash) leaves the stored favourites as they
// were. False when the file could not be replaced.
bool StoreFavorites(const QString &file, const QStringList &list);

// What a change of the stored favourites came to.
struct RFavoritesUpdate {
    QStringList Stored;   // what the file holds afterwards
    bool Changed = false; // the change altered the list stored
    bool Saved = true;    // false: the file could not be locked or written
};
// Applies the change (which returns whether it altered the list) to the
// entries the file holds now and writes them back, all under the lock file
// "<file>.lock": two running copies each keep what the other stored. A
// change that alters nothing writes nothing.
RFavoritesUpdate UpdateFavorites(const QString &file,
                                 const std::function<bool(QStringList &)> &change);
