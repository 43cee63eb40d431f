/*
 * Builds and parses favourite entries as plain text, and keeps the list of them in a file. The
 * parsing functions rest on two marks: the first ";" ends the path, and "." ends each id in it.
 * UpdateFavorites is the way to change the stored list, since it loads, changes and stores under
 * one lock; StoreFavorites alone takes no lock and would overwrite what another running copy has
 * just added.
 */
#include "uFavorites.h"

#include "cp1251codec.h"
#include "platform.h"
#include "uUtils.h"

#include <QFile>
#include <QLockFile>

#include <filesystem>
#include <system_error>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");
constexpr char16_t kModelMark = u'@';

// How long a copy waits for another one's write to end.
constexpr int kLockWaitMs = 3000;

} // namespace

QString FavoriteEntry(const QList<int32_t> &pathIds, const QString &caption, int32_t model) {
    QString entry;
    for (int32_t id : pathIds) {
        entry += QString::number(id) + u'.';
    }
    if (model != 0) {
        entry += kModelMark + QString::number(model);
    }
    return entry + u';' + caption;
}

// For "57.12.3.@102;Pump" the text after the path's last "." is "@102", which gives 102. For
// "57.12.3.;Pump" it is empty, which gives 0, as do "@0" and a mark followed by no number.
int32_t FavoriteModel(const QString &entry) {
    const QString path = FavoritePath(entry);
    const QString last = path.mid(path.lastIndexOf(u'.') + 1);
    bool number = false;
    const int32_t model = last.startsWith(kModelMark) ? last.mid(1).toInt(&number) : 0;
    return number && model > 0 ? model : 0;
}

QString FavoritePath(const QString &entry) {
    const qsizetype semicolon = entry.indexOf(u';');
    return semicolon < 0 ? QString() : entry.left(semicolon);
}

QString FavoriteCaption(const QString &entry) {
    // Without a ";" indexOf gives -1, so the text is taken from position 0 and the whole entry is
    // the caption.
    return entry.mid(entry.indexOf(u';') + 1);
}

RPathIds FavoritePathIds(const QString &path) {
    RPathIds result;
    QString rest = path;
    while (rest.contains(u'.')) {
        const QString piece = TrimBlanks(SplitFirst(rest, QStringLiteral(".")));
        if (piece.isEmpty()) {
            break;
        }
        try {
            result.Ids.append(StrToInt(piece));
        } catch (const EConvertError &) {
            // The error is kept, not thrown, so the ids read before the bad piece remain usable.
            result.Unreadable = std::current_exception();
            break;
        }
    }
    return result;
}

bool AddFavoriteEntry(QStringList &list, const QString &entry) {
    if (list.contains(entry)) {
        return false;
    }
    // A loop, since a list passed in may be over the limit: 32 entries are cut to 29 before the
    // new one goes in.
    while (list.size() >= kMaxFavorites) {
        list.removeLast();
    }
    list.prepend(entry);
    return true;
}

QString FavoritesFile(const QString &fileName) {
    return AddTrailingBackslash(GetSpecialFolder(kAppDataFolder)) + fileName;
}

QStringList LoadFavorites(const QString &file) {
    QFile input(ToNativePath(file));
    QStringList list;
    if (!input.open(QIODevice::ReadOnly)) {
        return list;
    }
    // Entries past the limit stay unread, so the next change that is stored drops them from the
    // file.
    while (list.size() < kMaxFavorites && !input.atEnd()) {
        QByteArray line = input.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            list.append(FromCp1251(line));
        }
    }
    return list;
}

bool StoreFavorites(const QString &file, const QStringList &list) {
    const QString target = ToNativePath(file);
    const QString temporary = target + QStringLiteral(".tmp");
    QByteArray bytes;
    for (const QString &entry : list) {
        bytes += ToCp1251(entry + kLineEnd);
    }
    {
        // The block closes the file before the rename, which Windows can refuse while the file is
        // open.
        QFile output(temporary);
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            output.write(bytes) != bytes.size() || !output.flush()) {
            output.close();
            QFile::remove(temporary);
            return false;
        }
    }
    // std::filesystem::rename replaces an existing file in one step on every
    // system (rename(2), MoveFileEx with MOVEFILE_REPLACE_EXISTING).
    std::error_code error;
    std::filesystem::rename(temporary.toStdU16String(), target.toStdU16String(), error);
    if (error) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

RFavoritesUpdate UpdateFavorites(const QString &file,
                                 const std::function<bool(QStringList &)> &change) {
    RFavoritesUpdate update;
    QLockFile lock(ToNativePath(file) + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        // The change is not called here, so Changed stays false, but the caller still gets the
        // entries to show.
        update.Stored = LoadFavorites(file);
        update.Saved = false;
        return update;
    }
    // Read only once the lock is held: an earlier read could miss another copy's entry and then
    // erase it.
    update.Stored = LoadFavorites(file);
    QStringList changed = update.Stored;
    update.Changed = change(changed);
    if (update.Changed) {
        update.Saved = StoreFavorites(file, changed);
        // After a failed write Stored keeps the entries loaded above, while Changed stays true, so
        // callers must check Saved as well.
        if (update.Saved) {
            update.Stored = changed;
        }
    }
    return update;
}
