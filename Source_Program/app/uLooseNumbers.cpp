#include "uLooseNumbers.h"

#include "cp1251codec.h"
#include "uBase.h"
#include "uPartIndex.h"

#include <algorithm>
#include <array>

namespace {

// What each code page 1251 byte folds to; 0: left out.
std::array<unsigned char, 256> MakeFolding() {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b) {
        table[b] = static_cast<unsigned char>(b);
    }
    for (unsigned char dropped : {' ', '-', '.', '/', '\t'}) {
        table[dropped] = 0;
    }
    for (int b = 'a'; b <= 'z'; ++b) {
        table[b] = static_cast<unsigned char>(b - 'a' + 'A');
    }
    for (int b = 0xE0; b <= 0xFF; ++b) { // Cyrillic small letters
        table[b] = static_cast<unsigned char>(b - 0x20);
    }
    table[0xB8] = 0xA8; // ё
    // А В Е К М Н О Р С Т Х, capital and (folded above) small.
    const unsigned char cyrillic[] = {0xC0, 0xC2, 0xC5, 0xCA, 0xCC, 0xCD,
                                      0xCE, 0xD0, 0xD1, 0xD2, 0xD5};
    const char latin[] = "ABEKMHOPCTX";
    for (size_t i = 0; i < std::size(cyrillic); ++i) {
        table[cyrillic[i]] = static_cast<unsigned char>(latin[i]);
        table[cyrillic[i] + 0x20] = static_cast<unsigned char>(latin[i]);
    }
    return table;
}

const std::array<unsigned char, 256> kFolding = MakeFolding();

// The bytes up to their ending zero, folded: through a buffer on the stack,
// since this runs for every number of a model.
std::string FoldBytes(const char *bytes) {
    std::string folded;
    char buffer[64];
    size_t used = 0;
    for (const char *at = bytes; at != nullptr && *at != 0; ++at) {
        if (const unsigned char c = kFolding[static_cast<unsigned char>(*at)]) {
            buffer[used++] = static_cast<char>(c);
            if (used == sizeof buffer) {
                folded.append(buffer, used);
                used = 0;
            }
        }
    }
    return folded.append(buffer, used);
}

std::string FoldText(const QString &text) {
    return FoldBytes(ToCp1251(text).constData());
}

constexpr size_t kKeyBytes = 16;

// Eight folded bytes from the offset, big-endian, zeros past the end.
uint64_t KeyPart(const std::string &folded, size_t offset) {
    uint64_t key = 0;
    for (size_t i = offset; i < offset + kKeyBytes / 2; ++i) {
        key = (key << 8) | (i < folded.size() ? static_cast<unsigned char>(folded[i]) : 0U);
    }
    return key;
}

} // namespace

QString LooseNumber(const QString &text) {
    const std::string folded = FoldText(text);
    return FromCp1251(QByteArray(folded.data(), static_cast<qsizetype>(folded.size())));
}

// Each number of the records is folded once, however many parts carry it,
// in the order of the ids: the engine's strings are then read one after the
// other, and the entries come nearly sorted.
void TLooseNumberIndex::Build(const TPartIndex &parts) {
    if (model == parts.Model()) {
        return;
    }
    entries.clear();
    model = parts.Model();
    base_ops *base = Base();
    if (base == nullptr) {
        return;
    }
    std::vector<bool> used;
    for (const TPartIndex::RRecord &record : parts.Records()) {
        const int32_t number = record.Values[static_cast<size_t>(EPartValue::Number)];
        if (number >= 0) {
            const auto id = static_cast<size_t>(number);
            if (id >= used.size()) {
                used.resize(std::max(id + 1, used.size() * 2));
            }
            used[id] = true;
        }
    }
    entries.reserve(static_cast<size_t>(std::count(used.begin(), used.end(), true)));
    for (size_t id = 0; id < used.size(); ++id) {
        if (used[id]) {
            const auto number = static_cast<int32_t>(id);
            std::string folded = FoldBytes(base->ndata_string(number));
            const uint64_t high = KeyPart(folded, 0);
            const uint64_t low = KeyPart(folded, kKeyBytes / 2);
            entries.push_back({high, low, std::move(folded), number});
        }
    }
    // Equal keys hold the same first bytes: the rest decides.
    std::sort(entries.begin(), entries.end(), [](const REntry &a, const REntry &b) {
        if (a.KeyHigh != b.KeyHigh) {
            return a.KeyHigh < b.KeyHigh;
        }
        return a.KeyLow != b.KeyLow ? a.KeyLow < b.KeyLow : a.Folded < b.Folded;
    });
}

// The engine keeps its numbers in ascending byte order: the few found are
// put in that order by their own bytes.
QList<int32_t> TLooseNumberIndex::NumbersStartingWith(const QString &text) const {
    const std::string wanted = FoldText(text);
    auto at = std::lower_bound(entries.begin(), entries.end(), wanted,
                               [](const REntry &e, const std::string &w) { return e.Folded < w; });
    std::vector<std::pair<std::string, int32_t>> found;
    base_ops *base = Base();
    for (; at != entries.end() && at->Folded.compare(0, wanted.size(), wanted) == 0; ++at) {
        const char *number = base != nullptr ? base->ndata_string(at->Id) : nullptr;
        found.emplace_back(number != nullptr ? number : "", at->Id);
    }
    std::sort(found.begin(), found.end()); // std::string compares bytes unsigned
    QList<int32_t> numbers;
    for (const auto &entry : found) {
        numbers.append(entry.second);
    }
    return numbers;
}
