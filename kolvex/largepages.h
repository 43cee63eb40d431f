/*
 * Large pages for a pool's large arrays, which the C library holds and the
 * reader writes from their start: a page fault per 2 MB instead of per 4 KB.
 */
#ifndef KOLVEX_LARGEPAGES_H
#define KOLVEX_LARGEPAGES_H

#include <stddef.h>

/* Asks for large pages under the `n` bytes at `p`, where the system gives
   them on request. Blocks smaller than a few large pages are left as they
   are. */
void large_pages_advise(void *p, size_t n);

#endif
