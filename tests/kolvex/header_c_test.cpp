// The public header compiles as C and as C++ and both see one layout.
#include "kolvex.h"

#include <gtest/gtest.h>

#include <cstddef>

extern "C" {
size_t kolvex_c_table_size(void);
size_t kolvex_c_offset_of_last_slot(void);
base_ops *kolvex_c_open(const char *dir);
void kolvex_c_close(base_ops *table);
}

namespace {

TEST(KolvexHeader, CAndCppAgreeOnTheTable) {
    EXPECT_EQ(kolvex_c_table_size(), sizeof(base_ops));
    EXPECT_EQ(kolvex_c_offset_of_last_slot(), offsetof(base_ops, nsdata_string));
    // reserved, then 37 pointers in C layout.
    EXPECT_EQ(offsetof(base_ops, nsdata_string),
              offsetof(base_ops, model_first_child) + 36 * sizeof(void *));
}

TEST(KolvexHeader, EntryPointsLinkFromC) {
    EXPECT_EQ(kolvex_c_open("/nonexistent-kolvex-folder"), nullptr);
    kolvex_c_close(nullptr);
}

} // namespace
