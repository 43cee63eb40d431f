// Info records (slots 33-36), through the public table.
#include "engine_fixture.h"

#include <vector>

namespace kvtest {
namespace {

using Records = std::vector<std::vector<int32_t>>;

// The records of `id` by info_first, info_values and info_next.
Records records(const base_ops *ops, int32_t id) {
    // An id without records gives an empty list, because info_first then returns null.
    Records got;
    for (const info_record *r = ops->info_first(id); r; r = ops->info_next(0, r)) {
        // Five slots: the record's own id comes first, then its four values.
        int32_t v[5] = {};
        EXPECT_EQ(ops->info_values(r, v), 1);
        got.emplace_back(v, v + 5);
    }
    return got;
}

TEST_F(EngineTest, InfoRecordsComeInFileOrder) {
    openSample();
    // The sample stores ids 2, 3, 2, so info_next has to step over the record of 3 to reach the
    // second one of 2.
    EXPECT_EQ(records(ops, 2), (Records{{2, 1, 2, 3, 4}, {2, 5, 6, 7, 8}}));
    EXPECT_EQ(records(ops, 3), (Records{{3, 9, 9, 9, 9}}));
    const struct {
        int32_t id, exists;
    } cases[] = {{2, 1}, {3, 1}, {1, 0}, {0, 0}, {5, 0}, {6, 0}, {-1, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ops->info_exists(c.id), c.exists) << c.id;
    }
    EXPECT_EQ(ops->info_next(0, nullptr), nullptr);
    // The -1 filling shows that a null record leaves the output untouched.
    int32_t v[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(ops->info_values(nullptr, v), 0);
    EXPECT_EQ(v[0], -1);
}

TEST_F(EngineTest, InfoFileTailAndForeignNumbers) {
    write(sampleCatalogue()); // ndata ids 1-5
    catalog::ByteWriter w;
    // The part numbers end at 5, so 6 is the first id past them. The loop index goes into the
    // second field and marks the position: the two records of 4 come back with 0 and 5.
    const int32_t numbers[] = {4, 6, -1, 0, 2000000000, 4};
    for (int32_t i = 0; i < 6; i++) {
        w.i32(numbers[i]);
        for (int32_t v : {i, 0, 0, 9}) {
            w.i32(v);
        }
    }
    w.bytes("tail!"); // 5 bytes short of a record
    // Replaces the ninfo.bin that write produced, so it must come after write and before open. The
    // file is 6 * 20 + 5 = 125 bytes long, and the last 5 are ignored.
    catalog::writeFile(dir.path() / "ninfo.bin", w.data());
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(records(ops, 4), (Records{{4, 0, 0, 0, 9}, {4, 5, 0, 0, 9}}));
    // 0 is no part number of the sample, yet its record is kept, unlike those of 6, -1 and
    // 2000000000.
    EXPECT_EQ(records(ops, 0), (Records{{0, 3, 0, 0, 9}}));
    for (int32_t id : {6, -1, 2000000000}) {
        EXPECT_EQ(ops->info_exists(id), 0) << id;
    }
}

TEST_F(EngineTest, ShortInfoFileHoldsItsWholeRecords) {
    write(sampleCatalogue());
    catalog::ByteWriter w;
    w.bytes(catalog::infoBytes({{1, {1, 1, 1, 1}}, {1, {2, 2, 2, 2}}}));
    w.bytes("12345"); // 45 bytes in all
    catalog::writeFile(dir.path() / "ninfo.bin", w.data());
    ASSERT_NE(open(), nullptr);
    // 45 bytes hold two records of 20, and the 5 left over add no third.
    EXPECT_EQ(records(ops, 1), (Records{{1, 1, 1, 1, 1}, {1, 2, 2, 2, 2}}));
}

} // namespace
} // namespace kvtest
