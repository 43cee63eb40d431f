/*
 * Cuts blocks from one mapping by advancing a shared atomic counter, so threads get disjoint
 * blocks without a lock. A size stored before each block tells a resize how much to copy, and an
 * address check tells arena blocks from the C library's.
 */
#include "arena.h"

#include "mapped.h"

#include <atomic>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace {

/* Bytes before each block of the arena: its size, kept aligned as malloc's. */
enum : size_t { HEADER = 16 };

} // namespace

struct pool_arena {
    char *base;
    size_t size;
    std::atomic<size_t> used;
};

namespace {

bool owns(const pool_arena *a, const void *p) {
    const char *c = static_cast<const char *>(p);
    return a && c >= a->base && c < a->base + a->size;
}

size_t block_size(const void *p) {
    size_t n;
    memcpy(&n, static_cast<const char *>(p) - HEADER, sizeof n);
    return n;
}

} // namespace

pool_arena *arena_new(size_t bytes, bool whole) {
    char *base = static_cast<char *>(mapped_alloc(bytes, whole));
    if (!base) {
        return NULL;
    }
    pool_arena *a = new pool_arena;
    a->base = base;
    a->size = bytes;
    a->used = 0;
    return a;
}

void arena_delete(pool_arena *a) {
    if (a) {
        mapped_free(a->base);
        delete a;
    }
}

void *arena_alloc(pool_arena *a, size_t n) {
    // Header plus n, rounded up to 16: n = 20 takes 48 bytes. Sizes that would wrap become
    // SIZE_MAX and miss the arena.
    size_t need = n < SIZE_MAX - 2 * HEADER ? (n + 2 * HEADER - 1) / HEADER * HEADER : SIZE_MAX;
    if (a && need <= a->size) {
        size_t at = a->used.fetch_add(need, std::memory_order_relaxed);
        // A claim that does not fit is not taken back, so later, smaller blocks may go to calloc
        // too.
        if (at <= a->size - need) {
            char *block = a->base + at + HEADER;
            memcpy(block - HEADER, &n, sizeof n);
            return block; /* never handed out before: zero */
        }
    }
    return calloc(1, n);
}

void *arena_realloc(pool_arena *a, void *p, size_t n) {
    if (!owns(a, p)) {
        return p || !a ? realloc(p, n) : arena_alloc(a, n);
    }
    size_t old = block_size(p);
    // The header keeps the size first asked for, so shrinking and regrowing within it stays in
    // place.
    if (n <= old) {
        return p;
    }
    void *q = arena_alloc(a, n);
    if (q) {
        memcpy(q, p, old);
    }
    return q;
}

void arena_free(pool_arena *a, void *p) {
    if (!owns(a, p)) {
        free(p);
    }
}
