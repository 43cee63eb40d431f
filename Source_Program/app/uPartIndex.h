#pragma once

// The loaded model's part records kept in memory, ordered by number and by
// text, so that a search looks its ids up instead of reading the whole parts
// file again (two engine calls per record, a million records in a large
// model). One pass over the file builds it, on the model's first search.

#include "uCatalog.h"

#include <QList>

#include <cstdint>
#include <vector>

class TPartIndex final {
public:
    // Reads every part record of the loaded model (numbered model); nothing
    // when the index is of that model already. The progress runs between
    // steps of the pass.
    void Build(int32_t model, const TProgress &progress);
    int32_t Model() const { return model; }
    // The records held.
    int Size() const { return static_cast<int>(records.size()); }

    // What PartsWithValues answers: the parts whose value is one of the
    // wanted ids, in the order of the ids and, for one id, in record order,
    // with their records when asked.
    QList<int32_t> PartsWith(EPartValue value, const QList<int32_t> &wanted,
                             QList<TPartValues> *records) const;

    // A part and its record.
    struct RRecord {
        int32_t Part = 0;
        TPartValues Values{};
    };
    // The records in file order; valid until the next Build of another model.
    const std::vector<RRecord> &Records() const { return records; }

private:
    // Positions in records in the order of the value, file order for one value.
    const std::vector<uint32_t> &OrderOf(EPartValue value) const;

    std::vector<RRecord> records; // file order
    std::vector<uint32_t> byText;
    std::vector<uint32_t> byNumber;
    int32_t model = -1; // none built
};
