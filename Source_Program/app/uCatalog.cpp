#include "uCatalog.h"

#include "cp1251codec.h"
#include "uBase.h"

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <set>
#include <tuple>

namespace {

// A callout record: x and y (little-endian int32), then a 12-byte label
// ended by a zero byte or by the end of the field.
constexpr int kCalloutSize = 20;
constexpr int kLabelOffset = 8;
constexpr int kLabelField = 12;

QString EngineText(const char *text) {
    return FromCp1251(text);
}

RCallout DecodeCallout(const char *record, int index) {
    RCallout callout;
    callout.Index = index;
    callout.X = qFromLittleEndian<qint32>(record);
    callout.Y = qFromLittleEndian<qint32>(record + 4);
    const char *label = record + kLabelOffset;
    const int length = static_cast<int>(qstrnlen(label, kLabelField));
    callout.Label = FromCp1251(QByteArray(label, length)).left(kMaxLabelLength);
    return callout;
}

// The callout records of a picture whose block the engine has just read
// whole: count records then lie inside the picture file.
QList<RCallout> ReadCallouts(base_ops *base, int32_t picture, int32_t count) {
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

} // namespace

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
        std::array<int32_t, 4> values{};
        const bool hasChildren = base->assembly_child_count(id) != 0;
        base->assembly_values(id, values.data());
        items.append({id, EngineText(base->assembly_string(values[0])), hasChildren});
    }
    return items;
}

RAssemblyContent ReadAssemblyContent(int32_t id) {
    base_ops *base = Base();
    std::array<int32_t, 4> values{}; // left as zeros for an id that names no assembly
    if (base != nullptr) {
        base->assembly_values(id, values.data());
    }
    return {values[2], values[3]};
}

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
    std::array<int32_t, 4> values{}; // text, number, spare, label
    if (base == nullptr || base->part_values(part, values.data()) != 1) {
        return std::nullopt;
    }
    RPartRow row;
    row.Part = part;
    row.Label = EngineText(base->part_string(values[3]));
    row.HasInfo = base->info_exists(values[1]) == 1;
    row.Number = EngineText(base->ndata_string(values[1]));
    SplitPartText(EngineText(base->part_string(values[0])), row.Name, row.Remark);
    return row;
}

std::optional<RPictureContent> ReadPicture(int32_t picture, bool marksWanted) {
    base_ops *base = Base();
    int32_t length = 0;
    int32_t count = 0;
    if (base == nullptr || base->picture_info(picture, nullptr, nullptr, &length, &count) != 0 ||
        length < 0 || length > BasePictureFileSize()) {
        return std::nullopt;
    }
    QByteArray bytes(length, '\0');
    if (base->picture_data(picture, bytes.data(), length) != length) {
        return std::nullopt;
    }
    RPictureContent content;
    if (!content.Image.loadFromData(bytes, "PNG")) {
        return std::nullopt;
    }
    if (marksWanted) {
        content.Callouts = ReadCallouts(base, picture, count);
    }
    return content;
}

QList<RCallout> DistinctCallouts(const QList<RCallout> &callouts) {
    QList<RCallout> distinct;
    std::set<std::tuple<QString, int32_t, int32_t>> made;
    for (const RCallout &callout : callouts) {
        if (made.insert({callout.Label, callout.X, callout.Y}).second) {
            distinct.append(callout);
        }
    }
    return distinct;
}
