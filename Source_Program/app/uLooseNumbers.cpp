#include "uLooseNumbers.h"

#include "cp1251codec.h"
#include "uBase.h"

#include <QSet>

#include <algorithm>
#include <array>

namespace {

// The Cyrillic capitals that look like Latin ones, and those Latin ones.
constexpr char16_t kCyrillic[] = u"АВЕКМНОРСТХ";
constexpr char16_t kLatin[] = u"ABEKMHOPCTX";

bool IsLeftOut(QChar c) {
    return c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u'\t';
}

QChar Folded(QChar c) {
    const QChar upper = c.toUpper();
    const char16_t *at =
        std::char_traits<char16_t>::find(kCyrillic, std::size(kCyrillic) - 1, upper.unicode());
    return at != nullptr ? QChar(kLatin[at - kCyrillic]) : upper;
}

} // namespace

QString LooseNumber(const QString &text) {
    QString folded;
    folded.reserve(text.size());
    for (QChar c : text) {
        if (!IsLeftOut(c)) {
            folded += Folded(c);
        }
    }
    return folded;
}

// Every record of the model is read once for its number's id; each number
// is then read and folded once.
void TLooseNumberIndex::Build(int32_t number) {
    if (model == number) {
        return;
    }
    entries.clear();
    model = number;
    base_ops *base = Base();
    if (base == nullptr) {
        return;
    }
    QSet<int32_t> ids;
    std::array<int32_t, 4> values{};
    for (int32_t h = base->part_find_first(-1, -1); h != 0; h = base->part_find_next(h, -1, -1)) {
        if (base->part_values(h, values.data()) == 1) {
            ids.insert(values[1]);
        }
    }
    entries.reserve(ids.size());
    for (int32_t id : std::as_const(ids)) {
        const char *text = base->ndata_string(id);
        const QByteArray bytes = text != nullptr ? QByteArray(text) : QByteArray();
        entries.append({LooseNumber(FromCp1251(bytes)), bytes, id});
    }
    std::sort(entries.begin(), entries.end(),
              [](const REntry &a, const REntry &b) { return a.Folded < b.Folded; });
}

QList<int32_t> TLooseNumberIndex::NumbersStartingWith(const QString &text) const {
    const QString wanted = LooseNumber(text);
    auto at = std::lower_bound(entries.begin(), entries.end(), wanted,
                               [](const REntry &e, const QString &w) { return e.Folded < w; });
    QList<const REntry *> found;
    for (; at != entries.end() && at->Folded.startsWith(wanted); ++at) {
        found.append(&*at);
    }
    std::sort(found.begin(), found.end(),
              [](const REntry *a, const REntry *b) { return a->Bytes < b->Bytes; });
    QList<int32_t> numbers;
    for (const REntry *entry : found) {
        numbers.append(entry->Id);
    }
    return numbers;
}
