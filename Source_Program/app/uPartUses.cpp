/*
 * Answers where a part number is used, for one model or across the whole catalogue. UsesInModel
 * asks the loaded model directly. TUseIndex loads each model in turn, walks its assemblies and
 * files the parts under their numbers, then saves the result as a text cache. The cache carries a
 * signature of the data files, and a later Open takes it only when that signature still matches.
 * Uses answers from memory, so Open has to succeed first.
 */
#include "uPartUses.h"

#include "uCatalog.h"
#include "uModelSummary.h"
#include "uPartPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

// The cache's first line; changing this text makes older caches fail the check and be rebuilt.
const QByteArray kCacheHeader = QByteArrayLiteral("orvelo where-used 1");
constexpr int kCacheFields = 6;
// A cache file beyond this is not read: it is rebuilt.
constexpr qint64 kMaxCacheSize = 256 * 1024 * 1024;
const QString kPathSeparator = QStringLiteral(" › ");

// Calls visit(assembly, path) for every assembly of the loaded model, each
// once, so that a damaged tree cannot keep the walk going.
template <typename TVisit> void WalkAssemblies(TVisit visit) {
    struct RPending {
        int32_t Id;
        QString Path;
    };
    // The walk starts from id 0, whose children are the top level. It counts as seen but is never
    // visited itself.
    QList<RPending> pending{{0, QString()}};
    QSet<int32_t> seen{0};
    while (!pending.isEmpty()) {
        const RPending at = pending.takeLast();
        for (const RAssemblyItem &child : ReadChildAssemblies(at.Id)) {
            if (seen.contains(child.Id)) {
                // An assembly reachable by two ways keeps the path by which it was met first.
                continue;
            }
            seen.insert(child.Id);
            const QString path =
                at.Path.isEmpty() ? child.Caption : at.Path + kPathSeparator + child.Caption;
            visit(child.Id, path);
            pending.append({child.Id, path});
        }
    }
}

// A whole line of the cache, its end removed; none at the end of the file
// or for a line cut short.
std::optional<QString> ReadLine(QFile &input) {
    QByteArray line = input.readLine();
    if (!line.endsWith('\n')) {
        return std::nullopt;
    }
    line.chop(1);
    return QString::fromUtf8(line);
}

// The cache has no escapes, so a tab or line end inside a field would break the count of six.
// Blanks take their place.
QString CleanField(QString text) {
    return text.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
}

} // namespace

QList<RPartUse> UsesInModel(int32_t model, int32_t numberId) {
    QList<RPartUse> found;
    for (int32_t part : PartsWithValues(EPartValue::Number, {numberId}, {})) {
        // A part that no parts list holds has no place to show and is left out.
        if (const std::optional<RPartPlace> place = ReadPartPlace(model, part)) {
            found.append({model, place->Assembly, part, AssemblyPathText(*place),
                          place->Row.Label.trimmed()});
        }
    }
    return found;
}

// Sizes and modification times stand in for the contents, so checking the cache needs no reading
// of the model files. The order of the files is part of the result.
QString TUseIndex::DataSignature(const QString &dataFolder) {
    const QDir folder(dataFolder);
    QStringList files{QStringLiteral("models.bin"), QStringLiteral("ndata.bin")};
    for (const RModelEntry &model : ReadModels()) {
        // Padded to eight digits: model 102 gives "00000102.bin".
        const QString name = QStringLiteral("%1.bin").arg(model.Model, 8, 10, QChar(u'0'));
        for (const char *kind : {"ddata", "sdata", "udata"}) {
            files.append(QString::fromLatin1(kind) + u'/' + name);
        }
    }
    QStringList pieces;
    for (const QString &file : files) {
        // A missing file is not skipped: it counts with size 0, so its appearing later changes the
        // signature.
        const QFileInfo info(folder.filePath(file));
        pieces.append(file + u'|' + QString::number(info.size()) + u'|' +
                      QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return QFileInfo(dataFolder).absoluteFilePath() + u';' + pieces.join(u';');
}

bool TUseIndex::Open(const QString &dataFolder, const QString &cacheFile, int32_t loadedModel,
                     const TStep &step) {
    uses.clear();
    const QString signature = DataSignature(dataFolder);
    fromCache = ReadCache(cacheFile, signature);
    if (!fromCache) {
        // ReadCache may have filled in some lines before it met a bad one; left there, they would
        // be counted twice after the build.
        uses.clear();
        if (!Build(loadedModel, step)) {
            uses.clear();
            return open = false;
        }
        // A failed write is not reported, as it only means building again next time.
        WriteCache(cacheFile, signature);
    }
    return open = true;
}

bool TUseIndex::Build(int32_t loadedModel, const TStep &step) {
    const QList<RModelEntry> models = ReadModels();
    bool going = true;
    for (qsizetype done = 0; done < models.size() && going; ++done) {
        // Asked before each model is loaded, so a stop takes effect between models. With three
        // models the calls are 0, 1 and 2 of 3, then 3 of 3 at the end.
        going = !step || step(static_cast<int>(done), static_cast<int>(models.size()));
        const int32_t model = models.at(done).Model;
        // The reads inside the walk work on the loaded model, so loading comes first. A model that
        // fails to load is passed over and adds no uses.
        if (going && LoadModel(model)) {
            WalkAssemblies([this, model](int32_t assembly, const QString &path) {
                const int32_t list = ReadAssemblyContent(assembly).PartsList;
                for (int32_t part : list != 0 ? SelectPartsList(list) : QList<int32_t>()) {
                    if (const std::optional<RPartRow> row = ReadPartRow(part)) {
                        uses[row->Number].append(
                            {model, assembly, part, path, row->Label.trimmed()});
                    }
                }
            });
        }
    }
    // Runs after a stop as well, since the loop has replaced the model the caller had loaded.
    LoadModel(loadedModel);
    // The closing call can still refuse, and Open then discards the whole index.
    return going &&
           (!step || step(static_cast<int>(models.size()), static_cast<int>(models.size())));
}

// Anything unexpected (another catalogue, changed files, a damaged line)
// means the cache is not used.
bool TUseIndex::ReadCache(const QString &cacheFile, const QString &signature) {
    QFile input(cacheFile);
    // The order matters: each ReadLine moves on through the file, so the header is taken before
    // the signature. A missing file has size 0 and fails at open.
    if (input.size() > kMaxCacheSize || !input.open(QIODevice::ReadOnly) ||
        ReadLine(input) != QString::fromUtf8(kCacheHeader) || ReadLine(input) != signature) {
        return false;
    }
    while (!input.atEnd()) {
        const std::optional<QString> line = ReadLine(input);
        // A line cut short gives no fields at all and so fails the count below.
        const QStringList fields = line ? line->split(u'\t') : QStringList();
        bool read[4] = {};
        if (fields.size() != kCacheFields) {
            return false;
        }
        const RPartUse use{fields.at(1).toInt(&read[0]), fields.at(2).toInt(&read[1]),
                           fields.at(3).toInt(&read[2]), fields.at(4), fields.at(5)};
        read[3] = !fields.at(0).isEmpty();
        // toInt gives 0 for bad text, so the flags and not the values decide. One bad line rejects
        // the whole cache.
        if (!(read[0] && read[1] && read[2] && read[3])) {
            return false;
        }
        uses[fields.at(0)].append(use);
    }
    return true;
}

void TUseIndex::WriteCache(const QString &cacheFile, const QString &signature) const {
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    QSaveFile output(cacheFile);
    if (!output.open(QIODevice::WriteOnly)) {
        return;
    }
    output.write(kCacheHeader + '\n' + signature.toUtf8() + '\n');
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        for (const RPartUse &use : it.value()) {
            const QStringList fields{CleanField(it.key()),          QString::number(use.Model),
                                     QString::number(use.Assembly), QString::number(use.Part),
                                     CleanField(use.AssemblyPath),  CleanField(use.Label)};
            output.write(fields.join(u'\t').toUtf8() + '\n');
        }
    }
    // QSaveFile remembers a failed write, so commit then keeps the previous cache instead of a
    // partial one.
    output.commit();
}

QList<RPartUse> TUseIndex::Uses(const QString &number) const {
    // The number has to match exactly, letter case and blanks included; an unknown one gives an
    // empty list.
    return uses.value(number);
}
