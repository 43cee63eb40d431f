/*
 * Keeps one loaded model number and lets the visits, the favourites and the part searches work
 * from it. Changes of the favourites go through ChangeFavorites, which edits the stored list and
 * takes over what comes back. The searches first find number or text ids, then let partIndex,
 * built for the current model, turn them into parts. OpenModel sets the model they use, which is 0
 * until then, and SetCatalogueFolder has to come before UsesEverywhere.
 */
#include "uCatalogSession.h"

#include "uFavorites.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

// The visits are those of one model: its assembly ids mean nothing in another.
bool TCatalogSession::OpenModel(int32_t number) {
    // The new number and the empty history stand even when LoadModel returns false.
    model = number;
    history.clear();
    current = 0;
    return LoadModel(number);
}

void TCatalogSession::RecordVisit(int32_t id, const QString &caption) {
    const QString entry = QString::number(id) + u';' + caption;
    if (!history.contains(entry)) {
        history.append(entry);
    }
    // Visits to A, B and A again leave two entries, with current going 0, 1, 0. A single entry
    // needs no step here, as current is 0 already. The same id with another caption counts as
    // another entry.
    if (history.size() >= 2) {
        current = static_cast<int>(history.indexOf(entry));
    }
}

RHistoryButtons TCatalogSession::HistoryButtons() const {
    // The size is signed, so an empty history gives 0 < -1 for Next, which is false.
    return {history.size() >= 2, current >= 1, current < history.size() - 1};
}

int32_t TCatalogSession::StepHistory(int index) {
    if (index < 0 || index >= history.size()) {
        return 0;
    }
    current = index;
    // A history entry has a single id before its semicolon, so the path part converts straight to
    // a number.
    return FavoritePath(history.at(index)).toInt();
}

void TCatalogSession::OpenFavorites(const QString &file, TStoreFailed onStoreFailed) {
    favoritesFile = file;
    storeFailed = std::move(onStoreFailed);
    favorites = file.isEmpty() ? QStringList() : LoadFavorites(file);
}

void TCatalogSession::RereadFavorites() {
    if (!favoritesFile.isEmpty()) {
        favorites = LoadFavorites(favoritesFile);
    }
}

EFavoriteChange TCatalogSession::AddFavorite(const QList<int32_t> &pathUp, const QString &caption) {
    // An entry of the default model goes in with 0, which EntryModel turns back into the default.
    // With default 3, model 3 is marked 0 and model 5 is marked 5. Changing the default therefore
    // changes what the entries without a model mean.
    const int32_t marked = model == defaultModel ? 0 : model;
    const QString entry = FavoriteEntry(pathUp, caption, marked);
    return ChangeFavorites([&entry](QStringList &list) { return AddFavoriteEntry(list, entry); });
}

int32_t TCatalogSession::EntryModel(const QString &entry) const {
    const int32_t carried = FavoriteModel(entry);
    return carried != 0 ? carried : defaultModel;
}

EFavoriteChange TCatalogSession::DeleteFavorite(const QString &entry) {
    // Only the first equal entry goes; removeOne gives false when there is none, which ends as
    // Unchanged.
    return ChangeFavorites([&entry](QStringList &list) { return list.removeOne(entry); });
}

// The change is made to what the file holds now, so that the list shown is
// always the list stored, also when the write fails or another copy wrote.
EFavoriteChange TCatalogSession::ChangeFavorites(const std::function<bool(QStringList &)> &change) {
    if (favoritesFile.isEmpty()) {
        // Without a file the change is made in memory only and lasts as long as the session.
        return change(favorites) ? EFavoriteChange::Done : EFavoriteChange::Unchanged;
    }
    const RFavoritesUpdate update = UpdateFavorites(favoritesFile, change);
    favorites = update.Stored;
    if (!update.Saved) {
        // The sink may be empty, and calling an empty std::function would throw.
        if (storeFailed) {
            storeFailed(favoritesFile);
        }
        return EFavoriteChange::NotSaved;
    }
    return update.Changed ? EFavoriteChange::Done : EFavoriteChange::Unchanged;
}

QList<RPartUse> TCatalogSession::UsesHere(int32_t numberId) const {
    return UsesInModel(model, numberId);
}

std::optional<QList<RPartUse>> TCatalogSession::UsesEverywhere(const QString &number,
                                                               const TUseIndex::TStep &step) {
    // The index is opened on first need and reused afterwards, without calling step again. No
    // value means it could not be opened, while an empty list means the number has no uses.
    if (!useIndex.IsOpen() && !useIndex.Open(catalogueFolder, UseCacheFile(), model, step)) {
        return std::nullopt;
    }
    return useIndex.Uses(number);
}

// One file per catalogue folder: two catalogues never share an index.
QString TCatalogSession::UseCacheFile() const {
    // The absolute path makes a relative and a full spelling of one folder give the same file
    // name.
    const QByteArray folder = QDir(catalogueFolder).absolutePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/where-used-") + QString::fromLatin1(hash.left(16)) +
           QStringLiteral(".txt");
}

RPartSearch TCatalogSession::FindByNumber(const QString &text, const TProgress &progress) const {
    RPartSearch result;
    result.Available = CatalogueOpen();
    if (!result.Available) {
        return result;
    }
    result.NumberCount = CountNumbersWithPrefix(text);
    // The count comes first, so a text that is too short costs neither the reading nor the index:
    // 30 numbers are still listed, 31 are not.
    result.TooMany = result.NumberCount > kMaxNumbers;
    if (!result.TooMany) {
        const QList<int32_t> numbers = ReadNumbersWithPrefix(text, progress);
        result.ModelNumbers = static_cast<int32_t>(numbers.size());
        // Asked for on every search, because the model may have changed since the last one.
        partIndex.Build(model, progress);
        result.Parts = partIndex.PartsWith(EPartValue::Number, numbers, &result.Records);
    }
    return result;
}

RPartSearch TCatalogSession::FindByLooseNumber(const QString &text,
                                               const TProgress &progress) const {
    RPartSearch result;
    result.Available = CatalogueOpen();
    // A text that folds to nothing counts as an available search with no finds.
    if (!result.Available || LooseNumber(text).isEmpty()) {
        return result;
    }
    partIndex.Build(model, progress);
    // Takes its numbers from partIndex, which must therefore be built for this model first.
    looseNumbers.Build(partIndex);
    const QList<int32_t> numbers = looseNumbers.NumbersStartingWith(text);
    result.NumberCount = static_cast<int32_t>(numbers.size());
    result.TooMany = result.NumberCount > kMaxNumbers;
    if (!result.TooMany) {
        result.ModelNumbers = result.NumberCount;
        result.Parts = partIndex.PartsWith(EPartValue::Number, numbers, &result.Records);
    }
    return result;
}

RPartSearch TCatalogSession::FindByName(const QString &text, const TProgress &progress) const {
    RPartSearch result;
    const std::optional<QList<int32_t>> texts = ReadTextsContaining(text, progress);
    // No value means the search could not be made; an empty list is a search without finds. No
    // limit like kMaxNumbers applies to names.
    result.Available = texts.has_value();
    if (texts) {
        partIndex.Build(model, progress);
        result.Parts = partIndex.PartsWith(EPartValue::Text, *texts, &result.Records);
    }
    return result;
}

int32_t TCatalogSession::PartAssembly(int32_t part) {
    return ReadPartAssembly(part);
}

QList<int32_t> TCatalogSession::AssemblyPath(int32_t assembly) {
    QList<int32_t> path;
    // If 12 has parent 3, and 3 has parent 57 at the top, the path becomes 57, 3, 12. Assembly 0
    // gives an empty path.
    for (int32_t a = assembly; a != 0 && !path.contains(a); a = ReadAssemblyParent(a)) {
        path.prepend(a);
    }
    return path;
}

RPathIds TCatalogSession::EntryPath(const QString &entry) {
    RPathIds path = FavoritePathIds(FavoritePath(entry));
    std::reverse(path.Ids.begin(), path.Ids.end());
    return path;
}
