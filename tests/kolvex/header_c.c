/* The public header compiled as C: the layout C sees, for the C++ side of
   the test to compare. */
#include "kolvex.h"

#include <stddef.h>

size_t kolvex_c_table_size(void) {
    return sizeof(base_ops);
}

size_t kolvex_c_offset_of_last_slot(void) {
    return offsetof(base_ops, nsdata_string);
}

base_ops *kolvex_c_open(const char *dir) {
    return InitBase(dir, 0);
}

void kolvex_c_close(base_ops *table) {
    FreeBase(table);
}
