#include "mapped.h"

#include <stdint.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

enum : size_t {
    HEADER = 16,                  /* bytes before each block: the mapping's size, kept
                                     aligned as malloc's */
    LARGE_PAGE = size_t{2} << 20, /* of the systems that give them on request */
    ADVISED_MIN = 2 * LARGE_PAGE, /* smaller blocks gain too little from them */
};

/* Asks for large pages under the whole pages of n bytes at p. */
void advise_large_pages(void *p, size_t n) {
#if defined(MADV_HUGEPAGE)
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

void *map_bytes(size_t n, bool whole) {
#if defined(_WIN32)
    (void)whole;
    return VirtualAlloc(NULL, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
    void *p = mmap(NULL, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return NULL;
    }
    if (whole) { /* a fault per 2 MB instead of per 4 KB */
        advise_large_pages(p, n);
    }
    return p;
#endif
}

void unmap_bytes(void *p, size_t n) {
#if defined(_WIN32)
    (void)n;
    VirtualFree(p, 0, MEM_RELEASE);
#else
    munmap(p, n);
#endif
}

size_t &mapping_size(void *block) {
    return *reinterpret_cast<size_t *>(static_cast<char *>(block) - HEADER);
}

} // namespace

void *mapped_alloc(size_t n, bool whole) {
    if (n > SIZE_MAX - HEADER) {
        return NULL;
    }
    char *p = static_cast<char *>(map_bytes(n + HEADER, whole));
    if (!p) {
        return NULL;
    }
    *reinterpret_cast<size_t *>(p) = n + HEADER;
    return p + HEADER;
}

void mapped_free(void *p) {
    if (p) {
        unmap_bytes(static_cast<char *>(p) - HEADER, mapping_size(p));
    }
}

void mapped_advise_whole(void *p, size_t n) {
    if (n >= ADVISED_MIN) {
        advise_large_pages(p, n);
    }
}
