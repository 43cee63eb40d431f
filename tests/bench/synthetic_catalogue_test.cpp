// The benchmarks' synthetic catalogue spreads the part records over the
// parts lists without gaps or overlaps, at both sizes.
#include "synthetic_catalogue.h"

#include <gtest/gtest.h>

namespace {

TEST(SyntheticCatalogue, ListsTileTheRecordsInOrder) {
    for (const synthetic::Size &size : {synthetic::Size::small(), synthetic::Size::full()}) {
        SCOPED_TRACE(size.partsLists);
        int32_t end = 0;
        for (int32_t list = 1; list <= size.partsLists; ++list) {
            const catalog::PartsRange range =
                synthetic::listRecords(list, size.partsLists, size.partRecords);
            ASSERT_EQ(range.first, end) << list;
            ASSERT_GT(range.count, 0) << list;
            end = range.first + range.count;
        }
        EXPECT_EQ(end, size.partRecords);
    }
}

} // namespace
