/*
 * Reading one pool file on several threads. A piece is the child blocks of a
 * run of sibling entries (STRFstringpool.h): they lie one after the other in
 * the file, and their slots, strings and texts one after the other in the
 * pool a single pass makes. Each piece is read on its own into arrays of its
 * own (pool_read_piece); the rest of the file is then read as usual, taking
 * each piece in at its place (pool_place_pieces), and the pieces' arrays are
 * copied there (pool_copy_piece), so that the pool is the one a single pass
 * makes. Anything unexpected (damage, a piece that does not end where it
 * should, an id used twice) makes these return false: the caller
 * then reads the bytes in one pass (pool_read_memory), which answers for
 * damaged files as it always did.
 *
 * The bytes are the whole inflated file, followed by POOL_MEMORY_PAD zero
 * bytes.
 */
#ifndef KOLVEX_STRFPIECES_H
#define KOLVEX_STRFPIECES_H

#include "stringpoolInt.h"

#include <stddef.h>
#include <stdint.h>
#include <string>

enum : uint32_t {
    POOL_MEMORY_PAD = 32,
    POOL_IDS_WORDS = (1u << POOL_ID_BITS) / 64, /* of a bitmap of every id */
};

struct pool_piece {
    /* Where it is, from the split. */
    size_t heads_at;     /* offset of the header of child `from` */
    std::string prefix;  /* the parent's string */
    uint8_t first;       /* byte of the parent's child 0 */
    uint32_t from, to;   /* the children whose blocks it holds: indexes from .. to - 1 */
    size_t start, end;   /* its bytes */
    uint64_t slots;      /* that its headers get besides its heads */
    uint64_t sparse;     /* words of the bitmaps of its blocks with fillers */
    uint64_t strings;    /* of them with an id */
    uint64_t text_bytes; /* of their strings, with the zeros */
    uint64_t *ids;       /* the file's bitmap of ids used (POOL_IDS_WORDS words, zero at
                            first), shared by its pieces and the pass that takes them in */

    /* What it holds, from pool_read_piece: slots (first one per child in the
       run that has a block, standing for it), sparse words, strings from
       strings[1] on and texts from offset 1, as in a pool. */
    string_pool part;
    uint32_t heads;
    uint32_t own; /* slots besides the heads */
    bool read;    /* read from start to end without damage */

    /* Where it goes, from pool_place_pieces. */
    uint32_t slot_base, sparse_base, string_base, text_base;
};

/* pool_read_source over `size` bytes in memory. */
int32_t pool_read_memory(string_pool *s, const uint8_t *data, size_t size, uint64_t size_hint);

/* Reads the piece from the file's bytes (`size` of them at `data`). */
void pool_read_piece(pool_piece *piece, const uint8_t *data, size_t size);

/* Puts the `n` pieces, which are read, in the order of their bytes, then
   reads the file into the pool `s` but for them, making room for them, and
   enters the strings read in the id index; false when the file is damaged or
   a piece is not where it should be. */
bool pool_place_pieces(string_pool *s, const uint8_t *data, size_t size, pool_piece **pieces,
                       uint32_t n, uint64_t *ids);

/* Copies a placed piece into its room in `s`, enters its strings in the id
   index and frees its arrays; the pieces can be copied at the same time. */
void pool_copy_piece(string_pool *s, pool_piece *piece);

/* Completes the pool once every piece is copied; false when the pool is too
   close to its limits to tell a single pass's answer. */
bool pool_finish_pieces(string_pool *s);

/* Frees what the piece holds. */
void pool_piece_free(pool_piece *piece);

#endif
