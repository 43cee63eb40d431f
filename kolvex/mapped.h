/*
 * Memory taken from the system directly, zero at first: the whole inflated
 * file of a pool read on several threads, and the arena its pieces are read
 * into (arena.h). Freeing a large block the C library mapped itself makes it
 * raise the size from which it maps blocks; later large blocks then come
 * from its heap, where they stay resident after they are freed. Also large
 * pages for a pool's own large arrays, which the C library holds.
 */
#ifndef KOLVEX_MAPPED_H
#define KOLVEX_MAPPED_H

#include <stddef.h>

/* A zeroed block of `n` bytes; null when none can be had. `whole` when all of
   it is to be written, which large pages make cheaper where the system gives
   them on request; a block written here and there keeps small ones. */
void *mapped_alloc(size_t n, bool whole);

/* Gives back a block of mapped_alloc (null allowed). */
void mapped_free(void *p);

/* Asks for large pages under the `n` bytes at `p`, a block of the C
   library's that is to be written from its start: a page fault per 2 MB
   instead of per 4 KB. Blocks smaller than a few large pages are left as
   they are. */
void mapped_advise_whole(void *p, size_t n);

#endif
