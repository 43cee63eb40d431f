#include "largepages.h"

#include <stdint.h>

#if !defined(_WIN32)
#include <sys/mman.h>
#endif

namespace {

enum : size_t {
    LARGE_PAGE = size_t{2} << 20, /* of the systems that give them on request */
    ADVISED_MIN = 2 * LARGE_PAGE, /* smaller blocks gain too little from them */
};

} // namespace

void large_pages_advise(void *p, size_t n) {
#if defined(MADV_HUGEPAGE)
    if (n < ADVISED_MIN) {
        return;
    }
    const uintptr_t page = 4096;
    uintptr_t from = (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
    uintptr_t to = (reinterpret_cast<uintptr_t>(p) + n) & ~(page - 1);
    if (to > from) {
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
    }
#else
    (void)p;
    (void)n;
#endif
}
