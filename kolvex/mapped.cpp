#include "mapped.h"

#include <stdint.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace {

/* Bytes before each block: the mapping's size, kept aligned as malloc's. */
enum : size_t { HEADER = 16 };

void *map_bytes(size_t n, bool whole) {
#if defined(_WIN32)
    (void)whole;
    return VirtualAlloc(NULL, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
    void *p = mmap(NULL, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        return NULL;
    }
#if defined(MADV_HUGEPAGE)
    if (whole) { /* a fault per 2 MB instead of per 4 KB */
        madvise(p, n, MADV_HUGEPAGE);
    }
#else
    (void)whole;
#endif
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
