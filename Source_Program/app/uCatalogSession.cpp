#include "uCatalogSession.h"

#include "uFavorites.h"

#include <algorithm>
#include <utility>

bool TCatalogSession::OpenModel(int32_t number) {
    model = number;
    return LoadModel(number);
}

void TCatalogSession::RecordVisit(int32_t id, const QString &caption) {
    const QString entry = QString::number(id) + u';' + caption;
    if (!history.contains(entry)) {
        history.append(entry);
    }
    if (history.size() >= 2) {
        current = static_cast<int>(history.indexOf(entry));
    }
}

RHistoryButtons TCatalogSession::HistoryButtons() const {
    return {history.size() >= 2, current >= 1, current < history.size() - 1};
}

int32_t TCatalogSession::StepHistory(int index) {
    if (index < 0 || index >= history.size()) {
        return 0;
    }
    current = index;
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
    const QString entry = FavoriteEntry(pathUp, caption);
    return ChangeFavorites([&entry](QStringList &list) { return AddFavoriteEntry(list, entry); });
}

EFavoriteChange TCatalogSession::DeleteFavorite(const QString &entry) {
    return ChangeFavorites([&entry](QStringList &list) { return list.removeOne(entry); });
}

// The change is made to what the file holds now, so that the list shown is
// always the list stored, also when the write fails or another copy wrote.
EFavoriteChange TCatalogSession::ChangeFavorites(const std::function<bool(QStringList &)> &change) {
    if (favoritesFile.isEmpty()) {
        return change(favorites) ? EFavoriteChange::Done : EFavoriteChange::Unchanged;
    }
    const RFavoritesUpdate update = UpdateFavorites(favoritesFile, change);
    favorites = update.Stored;
    if (!update.Saved) {
        if (storeFailed) {
            storeFailed(favoritesFile);
        }
        return EFavoriteChange::NotSaved;
    }
    return update.Changed ? EFavoriteChange::Done : EFavoriteChange::Unchanged;
}

RPartSearch TCatalogSession::FindByNumber(const QString &text, const TProgress &progress) const {
    RPartSearch result;
    result.Available = CatalogueOpen();
    if (!result.Available) {
        return result;
    }
    result.NumberCount = CountNumbersWithPrefix(text);
    result.TooMany = result.NumberCount > kMaxNumbers;
    if (!result.TooMany) {
        const QList<int32_t> numbers = ReadNumbersWithPrefix(text, progress);
        result.ModelNumbers = static_cast<int32_t>(numbers.size());
        result.Parts = PartsWithValues(EPartValue::Number, numbers, progress, &result.Records);
    }
    return result;
}

RPartSearch TCatalogSession::FindByName(const QString &text, const TProgress &progress) const {
    RPartSearch result;
    const std::optional<QList<int32_t>> texts = ReadTextsContaining(text, progress);
    result.Available = texts.has_value();
    if (texts) {
        result.Parts = PartsWithValues(EPartValue::Text, *texts, progress, &result.Records);
    }
    return result;
}

int32_t TCatalogSession::PartAssembly(int32_t part) {
    return ReadPartAssembly(part);
}

QList<int32_t> TCatalogSession::AssemblyPath(int32_t assembly) {
    QList<int32_t> path;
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
