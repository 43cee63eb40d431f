#pragma once

// What the catalogue program knows of one run, without widgets: the loaded
// model, the assemblies visited, the favourites, the part searches and the
// path of ids down to an assembly. The windows show it and report what the
// user chose; the tree, list and picture stay theirs.

#include "uCatalog.h"
#include "uFavorites.h"
#include "uLooseNumbers.h"
#include "uOrderList.h"
#include "uPartIndex.h"
#include "uPartUses.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <functional>

// The history's buttons, as the visits imply them.
struct RHistoryButtons {
    bool History = false; // two visits or more
    bool Prev = false;    // an entry before the current one
    bool Next = false;    // an entry after the current one
};

// What a part search found.
struct RPartSearch {
    bool Available = true;      // false: no catalogue open, or the engine cannot search
    int32_t NumberCount = 0;    // number search: the numbers under the prefix, over all models
    int32_t ModelNumbers = 0;   // number search: those of the shown model; 0 when TooMany
    bool TooMany = false;       // more numbers than kMaxNumbers: no parts listed
    QList<int32_t> Parts;       // per number or text found, in its order; records in file order
    QList<TPartValues> Records; // the record of each of Parts, as the search read it
};

// What a change of the favourites came to.
enum class EFavoriteChange {
    Done,      // made and, with a favourites file, stored
    Unchanged, // the list held the entry already, or did not hold it
    NotSaved,  // the file could not be written: the list is what it holds
};

class TCatalogSession final {
public:
    // Receives the path of a favourites file that could not be written.
    using TStoreFailed = std::function<void(const QString &file)>;

    TCatalogSession() = default;
    Q_DISABLE_COPY_MOVE(TCatalogSession)

    // A number search lists nothing when more part numbers than this, over
    // all models, begin with the text.
    static constexpr int kMaxNumbers = 30;

    // Loads the model and starts its history afresh; false when it does not
    // load.
    bool OpenModel(int32_t model);
    int32_t Model() const { return model; }
    // The catalogue's own model, which entries without a model stand for.
    void SetDefaultModel(int32_t number) { defaultModel = number; }
    int32_t DefaultModel() const { return defaultModel; }

    // ---- the visits ----

    // Adds "id;caption" unless the history holds it; from the second entry
    // on, the visited entry becomes the current one.
    void RecordVisit(int32_t id, const QString &caption);
    // "id;caption" of the assemblies shown, first visit first.
    const QStringList &History() const { return history; }
    int HistoryCurrent() const { return current; }
    RHistoryButtons HistoryButtons() const;
    // The assembly of the entry, made the current one; 0 (and no change)
    // for an index outside the history.
    int32_t StepHistory(int index);

    // ---- the favourites ----

    // Reads the favourites file (none for an empty path); later changes are
    // stored there, a failed write reported to the sink.
    void OpenFavorites(const QString &file, TStoreFailed onStoreFailed);
    // Reads the file again, for what another running copy stored.
    void RereadFavorites();
    // Entries "57.12.3.;caption", newest first: with a favourites file,
    // what it held when last read or written.
    const QStringList &Favorites() const { return favorites; }
    // Puts the assembly of the loaded model at the top of the list stored
    // now and stores it.
    EFavoriteChange AddFavorite(const QList<int32_t> &pathUp, const QString &caption);
    // The model of a favourite entry: the one it carries, else the default.
    int32_t EntryModel(const QString &entry) const;
    // Removes the entry from the list stored now, when it holds it.
    EFavoriteChange DeleteFavorite(const QString &entry);

    // ---- the order list ----

    TOrderList &Order() { return order; }
    const TOrderList &Order() const { return order; }

    // ---- where a part number is used ----

    // The catalogue's folder, whose data files the where-used index reads;
    // the index is cached in the per-user cache folder.
    void SetCatalogueFolder(const QString &folder) { catalogueFolder = folder; }
    // The uses of the number (its id) in the loaded model.
    QList<RPartUse> UsesHere(int32_t numberId) const;
    // The uses of the number in every model of the catalogue; none when the
    // index had to be built and the step cancelled it.
    std::optional<QList<RPartUse>> UsesEverywhere(const QString &number,
                                                  const TUseIndex::TStep &step);
    // The index's cache file of the catalogue folder.
    QString UseCacheFile() const;
    const TUseIndex &UseIndex() const { return useIndex; }

    // ---- finding parts ----

    // The parts whose number begins with the text (of any letter case).
    RPartSearch FindByNumber(const QString &text, const TProgress &progress) const;
    // The forgiving number search: the parts of the shown model whose number
    // begins with the text, both folded (LooseNumber). Its numbers are those
    // of the shown model only; the model's index is built on first use.
    RPartSearch FindByLooseNumber(const QString &text, const TProgress &progress) const;
    // The parts whose name holds the text.
    RPartSearch FindByName(const QString &text, const TProgress &progress) const;
    // The assembly that lists the part; 0 for none.
    static int32_t PartAssembly(int32_t part);

    // ---- paths ----

    // The ids from the top level down to the assembly, along the engine's
    // parent links. The walk stops at an id met before, so a damaged tree
    // whose parents run in a circle cannot keep it going.
    static QList<int32_t> AssemblyPath(int32_t assembly);
    // The ids of a favourite or history entry ("57.12.3.;caption"), from the
    // top level down: those that read from the assembly upward, the first
    // one that is not a number keeping its error (see FavoritePathIds).
    static RPathIds EntryPath(const QString &entry);

private:
    EFavoriteChange ChangeFavorites(const std::function<bool(QStringList &)> &change);

    int32_t model = 0;
    int32_t defaultModel = 0;
    QStringList history;
    int current = 0; // index into history; 0 until the second visit
    QStringList favorites;
    QString favoritesFile; // empty: the favourites are not kept
    TStoreFailed storeFailed;
    TOrderList order;
    QString catalogueFolder;
    TUseIndex useIndex;
    mutable TLooseNumberIndex looseNumbers; // of the model searched last
    mutable TPartIndex partIndex;           // of the model searched last
};
