#pragma once

// Where a part number is used: every assembly that lists it, with the model,
// the assembly path and the position label. Within the loaded model the
// engine finds the parts at once; across the catalogue's models an index of
// every number is built by loading each model in turn, and kept in a cache
// file that is trusted only while the catalogue's data files keep their
// sizes and times.

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

struct RPartUse {
    int32_t Model = 0;
    int32_t Assembly = 0;
    int32_t Part = 0;     // the part number n within its model
    QString AssemblyPath; // the names from the top level down, " › " between
    QString Label;        // the position on the picture
    bool operator==(const RPartUse &) const = default;
};

// The uses of the number (its id in the number pool) in the loaded model,
// which is numbered model.
QList<RPartUse> UsesInModel(int32_t model, int32_t numberId);

class TUseIndex final {
public:
    // Told how many models of all are read; false cancels the build.
    using TStep = std::function<bool(int done, int total)>;

    TUseIndex() = default;
    Q_DISABLE_COPY_MOVE(TUseIndex)

    // The index of the catalogue in the folder (its data files), read from
    // the cache file when that was made from the same data files, else built
    // and written there. The build loads every model and leaves
    // loadedModel loaded. False when cancelled: the index stays empty.
    bool Open(const QString &dataFolder, const QString &cacheFile, int32_t loadedModel,
              const TStep &step);
    bool IsOpen() const { return open; }
    // Whether Open read the cache rather than building.
    bool FromCache() const { return fromCache; }
    // The uses of a part number, model by model in the model tree's order.
    QList<RPartUse> Uses(const QString &number) const;

    // What the cache file must hold to be used: the data files' names,
    // sizes and times.
    static QString DataSignature(const QString &dataFolder);

private:
    bool Build(int32_t loadedModel, const TStep &step);
    bool ReadCache(const QString &cacheFile, const QString &signature);
    void WriteCache(const QString &cacheFile, const QString &signature) const;

    QHash<QString, QList<RPartUse>> uses; // by part number
    bool open = false;
    bool fromCache = false;
};
