/*
 * Finding the pieces of a pool file (STRFpieces.h) in its inflated bytes as
 * they come, so that they can be read while the rest is still inflating.
 * The walk only follows the headers' structure: it records no string.
 *
 * A piece is a run of children of one entry whose blocks together hold at
 * least `piece` bytes, each at most `most`; a child with a larger block ends
 * the run before it and is itself cut into pieces. Blocks below an entry
 * whose own block stays within `most` bytes are never cut, so pieces do not
 * nest or overlap. A run is found once its parent's block is known to be
 * cut, which can be after the pieces of a later sibling: they are not found
 * in the order of their bytes.
 */
#ifndef KOLVEX_POOLSPLIT_H
#define KOLVEX_POOLSPLIT_H

#include "STRFpieces.h"

#include <deque>
#include <stddef.h>
#include <stdint.h>

struct split_input {
    const uint8_t *data; /* the file's inflated bytes, with STRF's magic */
    /* Waits for at least `want` bytes and returns how many there are: fewer
       only once no more will come, and then zero bytes follow them. */
    size_t (*wait)(void *source, size_t want);
    void *source;
};

struct split_sizes {
    size_t piece; /* bytes a run of children reaches before it is a piece */
    size_t most;  /* bytes of a child's block beyond which it is cut itself */
};

/* Appends each piece found to `pieces` and calls found(context, piece) as
   soon as its bytes and the 32 after them can be read; `limit` tells how
   many bytes may be read for it. Returns true when the root's block was
   walked to its end; false when the bytes end first or a header is damaged
   (the file is then read in one pass). */
bool pool_split(const split_input &in, const split_sizes &sizes, std::deque<pool_piece> *pieces,
                void (*found)(void *context, pool_piece *piece, size_t limit), void *context);

#endif
