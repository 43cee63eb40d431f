#include "uPartIndex.h"

#include "uBase.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace {

// The positions of the records, stable-sorted by the value: a radix sort in
// two passes of 16 bits, as a comparison sort of a million records took
// about a hundred milliseconds.
std::vector<uint32_t> SortedBy(const std::vector<TPartIndex::RRecord> &records, EPartValue value) {
    const auto field = static_cast<size_t>(value);
    // The sign bit flipped orders negative values first.
    std::vector<uint32_t> keys(records.size());
    std::transform(records.begin(), records.end(), keys.begin(), [field](const auto &r) {
        return static_cast<uint32_t>(r.Values[field]) ^ 0x80000000U;
    });
    std::vector<uint32_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0U);
    std::vector<uint32_t> sorted(keys.size());
    for (const int shift : {0, 16}) {
        std::vector<uint32_t> start(0x10001, 0);
        for (const uint32_t key : keys) {
            ++start[((key >> shift) & 0xFFFFU) + 1];
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const uint32_t position : order) {
            sorted[start[(keys[position] >> shift) & 0xFFFFU]++] = position;
        }
        order.swap(sorted);
    }
    return order;
}

} // namespace

void TPartIndex::Build(int32_t number, const TProgress &progress) {
    if (model == number || Base() == nullptr) {
        return;
    }
    // Built aside: the progress may let another search use the index meanwhile.
    std::vector<RRecord> read;
    ReadPartRecords(progress, [&read](int32_t part, const TPartValues &values) {
        read.push_back({part, values});
    });
    byText = SortedBy(read, EPartValue::Text);
    byNumber = SortedBy(read, EPartValue::Number);
    records = std::move(read);
    model = number;
}

const std::vector<uint32_t> &TPartIndex::OrderOf(EPartValue value) const {
    return value == EPartValue::Text ? byText : byNumber;
}

QList<int32_t> TPartIndex::PartsWith(EPartValue value, const QList<int32_t> &wanted,
                                     QList<TPartValues> *found) const {
    const std::vector<uint32_t> &order = OrderOf(value);
    const auto field = static_cast<size_t>(value);
    // An id wanted twice lists its parts once, at its last place.
    QHash<int32_t, qsizetype> last;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        last.insert(wanted.at(i), i);
    }
    QList<int32_t> parts;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const int32_t id = wanted.at(i);
        if (last.value(id) != i) {
            continue;
        }
        auto at = std::lower_bound(order.begin(), order.end(), id, [&](uint32_t p, int32_t key) {
            return records[p].Values[field] < key;
        });
        for (; at != order.end() && records[*at].Values[field] == id; ++at) {
            parts.append(records[*at].Part);
            if (found != nullptr) {
                found->append(records[*at].Values);
            }
        }
    }
    return parts;
}
