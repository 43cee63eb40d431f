#pragma once

// The main window's favourite assemblies: entries "57.12.3.;caption" (the
// assembly's id, then the ids of its ancestors up to the top level, each
// followed by "."), newest first, kept in a text file of the per-user data
// folder, one entry per CR LF ended line in code page 1251.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The list never holds more entries than this.
inline constexpr int kMaxFavorites = 30;

// The entry of an assembly: ids from the assembly up to its top-level
// ancestor, then its caption.
QString FavoriteEntry(const QList<int32_t> &pathIds, const QString &caption);
// The text before the entry's first ";" (empty without one), and after it.
QString FavoritePath(const QString &entry);
QString FavoriteCaption(const QString &entry);
// The path's ids in order: each "."-ended piece with its blanks removed, up
// to the first empty one; a last piece without "." is no id. Throws
// EConvertError for a piece that is not a number.
QList<int32_t> FavoritePathIds(const QString &path);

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
