/*
 * Blocks for the pieces of a pool read on several threads (STRFpieces.h),
 * cut one after the other from a single mapping (mapped.h) that is given back
 * at once: thousands of blocks made and freed by several threads would
 * otherwise cost a mapping each or stay resident in the C library's heaps.
 * A block that no longer fits comes from the C library. With a null arena
 * every block does, so pools read on one thread use the same calls.
 */
#ifndef KOLVEX_ARENA_H
#define KOLVEX_ARENA_H

#include <stddef.h>

struct pool_arena;

/* An arena of `bytes`, `whole` when its blocks are to fill it from its
   start (see mapped_alloc); null when the mapping cannot be had. */
pool_arena *arena_new(size_t bytes, bool whole);

/* Gives the arena's mapping back (null allowed); its blocks go with it. */
void arena_delete(pool_arena *arena);

/* A zeroed block of `n` bytes; null when memory is exhausted. Safe to call
   from several threads. */
void *arena_alloc(pool_arena *arena, size_t n);

/* Resizes a block (null: a new one) keeping its bytes, as realloc does. */
void *arena_realloc(pool_arena *arena, void *p, size_t n);

/* Frees a block of the C library's; the arena's own stay until it goes. */
void arena_free(pool_arena *arena, void *p);

#endif
