/*
 * Turns the engine's raw records into the structures the program shows, following chains of ids
 * that end with 0 and decoding texts from code page 1251. The readers fetch the table from Base()
 * and give an empty result without one, except PartRowOf and FoundPartRowOf, which expect an open
 * catalogue. A search takes two stages: the prefix and substring readers find number or text ids,
 * and PartsWithValues then finds the parts that carry them. Picture lengths and callout counts are
 * checked against the picture file's size before they size a buffer.
 */
#include "uCatalog.h"

#include "cp1251codec.h"
#include "uBase.h"
#include "uLimits.h"
#include "uPictureDecode.h"

#include <QByteArray>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A callout record: x and y (little-endian int32), then a 12-byte label
// ended by a zero byte or by the end of the field.
constexpr int kCalloutSize = 20;
constexpr int kLabelOffset = 8;
constexpr int kLabelField = 12;

QString EngineText(const char *text) {
    return FromCp1251(text);
}

QString AssemblyCaption(base_ops *base, int32_t id) {
    std::array<int32_t, 4> values{}; // [0]: the text of the name; zeros for no assembly
    base->assembly_values(id, values.data());
    return EngineText(base->assembly_string(values[0]));
}

// Bytes 0 to 3 hold x, 4 to 7 y and 8 to 19 the label; both coordinates go through ClampCoordinate
// before they are stored.
RCallout DecodeCallout(const char *record, int index) {
    RCallout callout;
    callout.Index = index;
    callout.X = ClampCoordinate(qFromLittleEndian<qint32>(record));
    callout.Y = ClampCoordinate(qFromLittleEndian<qint32>(record + 4));
    const char *label = record + kLabelOffset;
    // A label that fills all 12 bytes has no zero; the bounded length keeps the read out of the
    // next record.
    const int length = static_cast<int>(qstrnlen(label, kLabelField));
    callout.Label = FromCp1251(QByteArray(label, length)).left(kMaxLabelLength);
    return callout;
}

// The callout records of a picture whose block the engine has just read
// whole: count records then lie inside the picture file.
QList<RCallout> ReadCallouts(base_ops *base, int32_t picture, int32_t count) {
    // A picture file of 2000 bytes holds at most 100 records, so a count of 101 is refused before
    // memory is set aside for it.
    if (count <= 0 || count > BasePictureFileSize() / kCalloutSize) {
        return {};
    }
    QByteArray records(static_cast<qsizetype>(count) * kCalloutSize, '\0');
    const int32_t read = base->picture_callouts(picture, records.data());
    QList<RCallout> callouts;
    for (int32_t i = 0; i < std::min(read, count); ++i) {
        callouts.append(DecodeCallout(records.constData() + qsizetype(i) * kCalloutSize, i));
    }
    return callouts;
}

// The engine writes found texts into buffers of this size.
constexpr int32_t kTextBuffer = 10001;

// Part records read between two progress calls: often enough for a window
// to stay responsive, seldom enough that its events do not cost more than
// the search.
constexpr int kRecordsPerStep = 4096;

void Step(const TProgress &progress) {
    if (progress) {
        progress();
    }
}

// Closes what the engine opened, whichever way the search ends.
template <class T, void (*base_ops::*Close)(T *)> struct TEngineCloser {
    // The table is fetched again at closing time, so the catalogue must stay open while a handle
    // lives, also during progress calls. A null handle does not get here, as unique_ptr skips its
    // deleter for null.
    void operator()(T *handle) const { (Base()->*Close)(handle); }
};
using TPrefixIterator =
    std::unique_ptr<prefix_iterator, TEngineCloser<prefix_iterator, &base_ops::ndata_iter_close>>;
using TSubstringSearch =
    std::unique_ptr<substring_search, TEngineCloser<substring_search, &base_ops::substring_close>>;

} // namespace

bool CatalogueOpen() {
    return Base() != nullptr;
}

bool LoadModel(int32_t model) {
    base_ops *base = Base();
    return base != nullptr && base->model_load(model) == 1;
}

QList<RAssemblyItem> ReadChildAssemblies(int32_t parent) {
    QList<RAssemblyItem> items;
    base_ops *base = Base();
    if (base == nullptr) {
        return items;
    }
    for (int32_t id = base->assembly_first_child(parent); id != 0; id = base->assembly_next(id)) {
        const bool hasChildren = base->assembly_child_count(id) != 0;
        items.append({id, AssemblyCaption(base, id), hasChildren});
    }
    return items;
}

QString ReadAssemblyCaption(int32_t id) {
    base_ops *base = Base();
    return base != nullptr && id != 0 ? AssemblyCaption(base, id) : QString();
}

RAssemblyContent ReadAssemblyContent(int32_t id) {
    base_ops *base = Base();
    std::array<int32_t, 4> values{}; // left as zeros for an id that names no assembly
    if (base != nullptr) {
        base->assembly_values(id, values.data());
    }
    return {values[2], values[3]};
}

// Bolt, tab, M8, line feed, zinc gives the name Bolt and the remark zinc. Without a tab or line
// feed indexOf returns -1, so mid(0) keeps the whole text: a plain Bolt is all remark and no name.
void SplitPartText(const QString &text, QString &name, QString &remark) {
    const qsizetype tab = text.indexOf(u'\t');
    name = tab < 0 ? QString() : text.left(tab);
    remark = text.mid(tab + 1);
    remark = remark.mid(remark.indexOf(u'\n') + 1);
}

QList<int32_t> SelectPartsList(int32_t list) {
    QList<int32_t> parts;
    base_ops *base = Base();
    if (base == nullptr) {
        return parts;
    }
    // Sets the engine's current list, which parts_first and parts_next then walk, so it has to
    // come before them.
    base->parts_select(list);
    std::array<int32_t, 4> values{};
    for (int32_t part = base->parts_first(); part != 0; part = base->parts_next(part)) {
        if (base->part_values(part, values.data()) != 1) {
            break;
        }
        parts.append(part);
    }
    return parts;
}

std::optional<RPartRow> ReadPartRow(int32_t part) {
    base_ops *base = Base();
    TPartValues values{};
    if (base == nullptr || base->part_values(part, values.data()) != 1) {
        return std::nullopt;
    }
    return PartRowOf(part, values);
}

// Starts from the search row and adds the two look-ups a search leaves out. Base() is used
// unchecked: the values must come from a record of the catalogue that is still open.
RPartRow PartRowOf(int32_t part, const TPartValues &values) {
    base_ops *base = Base();
    RPartRow row = FoundPartRowOf(part, values);
    row.Label = EngineText(base->part_string(values[3]));
    row.HasInfo = base->info_exists(values[1]) == 1;
    return row;
}

RPartRow FoundPartRowOf(int32_t part, const TPartValues &values) {
    base_ops *base = Base();
    RPartRow row;
    row.Part = part;
    row.Number = EngineText(base->ndata_string(values[1]));
    row.NumberId = values[1];
    SplitPartText(EngineText(base->part_string(values[0])), row.Name, row.Remark);
    return row;
}

std::optional<RPictureContent> ReadPicture(int32_t picture, bool marksWanted) {
    base_ops *base = Base();
    int32_t length = 0;
    int32_t count = 0;
    // picture_info reports success with 0, unlike part_values and model_load, which give 1. The
    // length is compared with the file size before it sizes a buffer.
    if (base == nullptr || base->picture_info(picture, nullptr, nullptr, &length, &count) != 0 ||
        length < 0 || length > BasePictureFileSize()) {
        return std::nullopt;
    }
    QByteArray bytes(length, '\0');
    // A short read counts as failure, and ReadCallouts below relies on this: it takes the block as
    // read whole.
    if (base->picture_data(picture, bytes.data(), length) != length) {
        return std::nullopt;
    }
    RPictureContent content;
    RDecodedPicture decoded = DecodePicture(bytes, "PNG");
    content.Image = std::move(decoded.Image);
    content.Failure = std::move(decoded.Failure);
    if (marksWanted) {
        content.Callouts = ReadCallouts(base, picture, count);
    }
    return content;
}

QList<RCallout> DistinctCallouts(const QList<RCallout> &callouts) {
    QList<RCallout> distinct;
    std::set<std::tuple<QString, int32_t, int32_t>> made;
    for (const RCallout &callout : callouts) {
        // insert reports false for a repeat: label 5 twice at (10, 20) makes one mark, while 5 at
        // (10, 21) gets its own.
        if (made.insert({callout.Label, callout.X, callout.Y}).second) {
            distinct.append(callout);
        }
    }
    return distinct;
}

int32_t CountNumbersWithPrefix(const QString &prefix) {
    base_ops *base = Base();
    return base != nullptr ? base->ndata_prefix_count(ToCp1251(prefix).constData()) : 0;
}

QList<int32_t> ReadNumbersWithPrefix(const QString &prefix, const TProgress &progress) {
    QList<int32_t> ids;
    base_ops *base = Base();
    const QByteArray bytes = ToCp1251(prefix);
    // Declared after bytes, so the iterator is closed before the prefix it was opened with is
    // freed.
    const TPrefixIterator it{base != nullptr ? base->ndata_iter_open(bytes.constData()) : nullptr};
    if (it == nullptr) {
        return ids;
    }
    QList<QByteArray> numbers; // the iterator may yield one number more than once
    std::vector<char> rest(kTextBuffer, '\0');
    for (;;) {
        Step(progress);
        const int32_t id = base->ndata_iter_next(it.get(), rest.data(), kTextBuffer);
        if (id == 0) {
            break;
        }
        // The engine hands back only what follows the prefix: for prefix AB and rest 12 the number
        // compared is AB12. The first id met for a number is the one kept.
        const QByteArray number = bytes + QByteArray(rest.data());
        if (!numbers.contains(number)) {
            numbers.append(number);
            ids.append(id);
        }
    }
    return ids;
}

std::optional<QList<int32_t>> ReadTextsContaining(const QString &piece, const TProgress &progress) {
    base_ops *base = Base();
    const QByteArray pattern = ToCp1251(piece);
    const TSubstringSearch search{base != nullptr ? base->substring_open(pattern.constData())
                                                  : nullptr};
    if (search == nullptr) {
        return std::nullopt;
    }
    std::vector<char> found(kTextBuffer, '\0');
    QList<int32_t> texts;
    for (;;) {
        Step(progress);
        const int32_t id = base->substring_next(search.get(), found.data(), kTextBuffer);
        if (id == 0) {
            break;
        }
        texts.append(id);
    }
    return texts;
}

void ReadPartRecords(const TProgress &progress,
                     const std::function<void(int32_t, const TPartValues &)> &take) {
    base_ops *base = Base();
    if (base == nullptr) {
        return;
    }
    TPartValues values{};
    int sinceStep = 0;
    for (int32_t h = base->part_find_first(-1, -1); h != 0; h = base->part_find_next(h, -1, -1)) {
        // With 10000 records found the progress runs twice, at the 4096th and the 8192nd;
        // unreadable ones count too.
        if (++sinceStep == kRecordsPerStep) {
            sinceStep = 0;
            Step(progress);
        }
        // Reading the part leaves the read position just after it, where
        // the next find goes on.
        if (base->part_values(h, values.data()) == 1) {
            // take gets a reference to an array that the next record overwrites, so it must copy
            // what it keeps.
            take(h, values);
        }
    }
}

// One pass over the parts file serves every id: searching the file once per
// id, as the engine's find calls do, costs a whole pass per id and makes a
// search for thousands of matching names take minutes.
// A bit per wanted id spares the hash look-up for nearly every record.
QList<int32_t> PartsWithValues(EPartValue value, const QList<int32_t> &wanted,
                               const TProgress &progress, QList<TPartValues> *records) {
    base_ops *base = Base();
    if (base == nullptr || wanted.isEmpty()) {
        return {};
    }
    QHash<int32_t, qsizetype> slot;
    std::vector<bool> isWanted;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const int32_t id = wanted.at(i);
        // A repeated id keeps its last position: for 7, 3, 7 the slots are 2 for id 7 and 1 for id
        // 3, so the parts of 3 come first and those of 7 are listed once.
        slot.insert(id, i);
        if (id >= 0 && static_cast<size_t>(id) >= isWanted.size()) {
            isWanted.resize(static_cast<size_t>(id) + 1);
        }
        if (id >= 0) {
            isWanted[static_cast<size_t>(id)] = true;
        }
    }
    // Negative ids have no bit and are passed on to the hash, which decides.
    const auto maybeWanted = [&isWanted](int32_t id) {
        return id < 0 ||
               (static_cast<size_t>(id) < isWanted.size() && isWanted[static_cast<size_t>(id)]);
    };
    // Matches arrive in file order but are wanted in id order. For ids 30, 12 and parts 1, 2, 3
    // with values 12, 30, 12, the slots hold 2 and then 1, 3, giving 2, 1, 3.
    QList<QList<std::pair<int32_t, TPartValues>>> bySlot(wanted.size());
    ReadPartRecords(progress, [&](int32_t part, const TPartValues &values) {
        const int32_t id = values[static_cast<size_t>(value)];
        const auto found = maybeWanted(id) ? slot.constFind(id) : slot.cend();
        if (found != slot.cend()) {
            bySlot[*found].append({part, values});
        }
    });
    QList<int32_t> parts;
    for (const auto &same : std::as_const(bySlot)) {
        for (const auto &[part, record] : same) {
            parts.append(part);
            if (records != nullptr) {
                // Appended in step with parts; whatever the list held before stays in front.
                records->append(record);
            }
        }
    }
    return parts;
}

int32_t ReadPartAssembly(int32_t part) {
    base_ops *base = Base();
    // Goes from the part to its list, then from the list to its assembly; a list of 0 stops before
    // the second look-up.
    const int32_t list = base != nullptr ? base->part_list(part) : 0;
    return list != 0 ? base->assembly_by_list(list) : 0;
}

int32_t ReadAssemblyParent(int32_t id) {
    base_ops *base = Base();
    return base != nullptr ? base->assembly_parent(id) : 0;
}
