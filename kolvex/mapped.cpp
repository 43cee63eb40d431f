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

void *map_bytes(size_t n) {
#if defined(_WIN32)
    return VirtualAlloc(NULL, n, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
#else
    void *p = mmap(NULL, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? NULL : p;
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

void *mapped_alloc(size_t n) {
    if (n > SIZE_MAX - HEADER) {
        return NULL;
    }
    char *p = static_cast<char *>(map_bytes(n + HEADER));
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
