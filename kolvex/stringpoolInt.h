/*
 * The in-memory layout of a string pool, shared by the look-ups
 * (stringpool.cpp) and the file reader (STRFstringpool.cpp).
 *
 * The trie is a flat array of 12-byte slots addressed by 32-bit indexes, in
 * the order the file lists the entries. An entry's child block stands for
 * the bytes first .. first + count - 1; the children that hold an id or
 * have children of their own occupy consecutive slots in byte order, always
 * after their parent, so a pre-order walk moves forward through memory. The
 * other children, empty fillers, get no slot: a walk may step onto one (the
 * file has it) but no further. Parents, next siblings and characters are
 * not stored: walks keep their own path.
 *
 * `sub` of an entry with children says where they are:
 * - below POOL_SUB_SPARSE: no child is a filler; child i is slot sub + i;
 * - POOL_SUB_SPARSE + k: the children's bitmap, cut in (count + 31) / 32
 *   words from sparse[k] on: bit i % 32 of word i / 32 is set when child i
 *   has a slot. Each word keeps the slot of its first child with one, so
 *   child i is that slot plus the number of set bits below i in its word;
 * - POOL_SUB_FILLERS: every child is a filler, or the children were never
 *   read (their headers lie beyond the end of the file or a damaged spot);
 * - POOL_SUB_TAIL: the slot is a tail: an entry that begins a chain of
 *   entries with one child each and no id, ending at an entry with an id and
 *   no children, kept as one slot whose `ref` names the string at the
 *   chain's end; the chain's characters are that string's bytes (part
 *   numbers and part texts end in long chains).
 *
 * Texts live in one arena, in the order the file lists them. `strings` holds
 * one record per text in the same order (so ascending text offsets): a slot
 * refers to its string by position there, which keeps a walk's reads of ids,
 * tags and texts in file order too, and a position in the arena maps back to
 * its string by a binary search. sindex maps an id to its text offset. Ids
 * are unique and below 2^24 (the reader refuses others), which lets a slot
 * keep its string reference and total in 24 bits.
 */
#ifndef KOLVEX_STRINGPOOLINT_H
#define KOLVEX_STRINGPOOLINT_H

#include "memcheck.h"
#include "stringpool.h"

#include <bit>
#include <stddef.h>
#include <stdint.h>

/* Values of pool_slot.sub besides a child's slot index (see above). */
enum : uint32_t {
    POOL_SUB_SPARSE = 0x80000000u,  /* plus the children's first word in `sparse` */
    POOL_SUB_TAIL = 0xFFFFFFFEu,    /* the slot is a tail */
    POOL_SUB_FILLERS = 0xFFFFFFFFu, /* no child has a slot */
};

enum : uint32_t {
    POOL_MAX_STRING = 102399, /* longest string, in bytes */
    POOL_ID_BITS = 24,        /* ids, string references and totals are below 2^24 */
    POOL_TEXT_PAD = 32, /* zero bytes after the last text: the search loads 16 bytes at a time */
};

struct pool_slot {
    uint32_t ref : POOL_ID_BITS;   /* string ending here (position in `strings`), 0 = none;
                                      a tail's: the chain's end */
    uint32_t first : 8;            /* byte value of the first child */
    uint32_t sub;                  /* where the children are, when count > 0 */
    uint32_t total : POOL_ID_BITS; /* ids in the subtree, this entry included */
    uint32_t count : 8;            /* number of children; first + count <= 256 */
};
static_assert(sizeof(pool_slot) == 12, "slots are packed");

/* 32 children of a block with fillers. */
struct pool_sparse_word {
    uint32_t slot; /* of the first of these children with a slot, or of the next one after */
    uint32_t bits; /* bit j set: the word's child j has a slot */
};

/* One string of the pool. */
struct pool_string_info {
    uint32_t offset; /* of its text in the arena */
    int32_t id;
    int32_t tag;
};

struct string_pool {
    pool_slot *slots;          /* slot 0 is the root; null until a file is read */
    uint32_t nslots;           /* slots in use */
    uint32_t slot_cap;         /* slots allocated */
    pool_sparse_word *sparse;  /* bitmaps of the child blocks with fillers */
    uint32_t nsparse;          /* words in use */
    uint32_t sparse_cap;       /* words allocated */
    char *texts;               /* every text with its zero, then POOL_TEXT_PAD zero bytes;
                                  offset 0 is a zero byte meaning "none" */
    uint32_t text_size;        /* bytes of texts in use, the padding not included */
    uint32_t text_cap;         /* bytes of texts allocated */
    pool_string_info *strings; /* strings[1..nstrings] in file order; strings[0] is unused */
    uint32_t nstrings;
    uint32_t string_cap; /* records allocated, strings[0] included */
    uint32_t *sindex;    /* text offset by id, 0 = no string; `capacity` entries */
    int32_t count;       /* highest id read; 0 for an empty pool */
    int32_t capacity;    /* entries in sindex; a multiple of 1024 */
    uint32_t generation; /* changes whenever the pool is emptied */
};

/* The text of a present string id (1 <= id <= count, sindex[id] != 0). */
inline const char *pool_text(const string_pool *s, int32_t id) {
    return s->texts + s->sindex[id];
}

/* The string a slot refers to (ref != 0). */
inline const pool_string_info *pool_ref(const string_pool *s, uint32_t ref) {
    return &s->strings[ref];
}

enum : uint32_t { POOL_DENSE = 0xFFFFFFFFu }; /* a cursor's block without fillers */

/* Steps through the children of an entry that have slots, in byte order. */
struct pool_cursor {
    uint32_t slot;  /* the current child's */
    uint32_t end;   /* the slot after the last child's */
    uint32_t words; /* the block's first word in `sparse`; POOL_DENSE when it has none */
    uint8_t first;  /* byte of child 0 */
    uint8_t index;  /* the current child's byte minus first */
};

/* Index of the first child from i on that has a slot, in the block whose
   words start at `words`; one must exist. */
inline uint32_t pool_next_present(const pool_sparse_word *words, uint32_t i) {
    uint32_t w = i / 32;
    uint32_t bits = words[w].bits & (~0u << (i % 32));
    while (bits == 0) {
        bits = words[++w].bits;
    }
    return w * 32 + static_cast<uint32_t>(std::countr_zero(bits));
}

/* Cursor at the first child of `e`, whose sub lies below POOL_SUB_TAIL. */
inline pool_cursor pool_children(const string_pool *s, const pool_slot *e) {
    pool_cursor c{e->sub, e->sub + e->count, POOL_DENSE, static_cast<uint8_t>(e->first), 0};
    if (e->sub < POOL_SUB_SPARSE) {
        return c;
    }
    c.words = e->sub - POOL_SUB_SPARSE;
    const pool_sparse_word *words = s->sparse + c.words;
    const pool_sparse_word &last = words[(e->count - 1u) / 32];
    c.slot = words[0].slot;
    c.end = last.slot + static_cast<uint32_t>(std::popcount(last.bits));
    c.index = static_cast<uint8_t>(pool_next_present(words, 0));
    return c;
}

/* Moves to the next child with a slot; slot == end past the last. */
inline void pool_next_child(const string_pool *s, pool_cursor *c) {
    if (++c->slot == c->end) {
        return;
    }
    if (c->words == POOL_DENSE) {
        c->index++;
    } else { /* a later bit is set: one per child slot left */
        c->index = static_cast<uint8_t>(pool_next_present(s->sparse + c->words, c->index + 1u));
    }
}

/* Makes room for `need` elements of `size` bytes in `*p`, doubling the
   capacity as it grows. Returns the (possibly moved) block, or null when
   memory is exhausted; the caller checks it with KV_CHECK_ALLOC. */
void *pool_grow(void *p, uint32_t *cap, size_t need, size_t size);

/* pool_grow for an array of T, checked: exhaustion ends the process. Cheap
   when the room is there already. */
template <typename T> inline void pool_room(T **p, uint32_t *cap, size_t need) {
    if (need > *cap) {
        *p = static_cast<T *>(pool_grow(*p, cap, need, sizeof(T)));
        KV_CHECK_ALLOC(*p, "stringpool");
    }
}

#endif
