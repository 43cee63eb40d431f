/*
 * The in-memory layout of a string pool, shared by the look-ups
 * (stringpool.cpp) and the file reader (STRFstringpool.cpp).
 *
 * The trie is a flat array of 12-byte slots addressed by 32-bit indexes, in
 * the order the file lists the entries. The children of an entry occupy
 * consecutive slots (child i stands for byte first + i), always after their
 * parent, so a reverse pass over the array sees every child before its
 * parent, and a pre-order walk moves forward through memory. Parents, next
 * siblings and characters are not stored: walks keep their own path.
 *
 * Two shapes are stored without a slot per entry:
 * - a tail: an entry that begins a chain of entries with one child each and
 *   no id, ending at an entry with an id and no children, is kept as one slot
 *   whose `ref` names the string at the chain's end; the chain's characters
 *   are that string's bytes (part numbers and part texts end in long chains);
 * - never-read children: the children of an entry whose child headers lie
 *   beyond the end of the file (or a damaged spot) are all empty fillers, so
 *   they get no slots.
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

#include <stddef.h>
#include <stdint.h>

/* Values of pool_slot.sub besides a child's slot index. */
enum : uint32_t {
    POOL_SUB_TAIL = 0xFFFFFFFEu,    /* the slot is a tail (see above) */
    POOL_SUB_FILLERS = 0xFFFFFFFFu, /* the children were never read: fillers without slots */
};

enum : uint32_t {
    POOL_MAX_STRING = 102399, /* longest string, in bytes */
    POOL_ID_BITS = 24,        /* ids, string references and totals are below 2^24 */
    POOL_TEXT_PAD = 32, /* zero bytes after the last text: the search loads 16 bytes at a time */
};

struct pool_slot {
    uint32_t ref : POOL_ID_BITS; /* string ending here (position in `strings`), 0 = none;
                                    a tail's: the chain's end */
    uint32_t first : 8;          /* byte value of the first child */
    uint32_t sub; /* first child's slot when count > 0, or POOL_SUB_TAIL / POOL_SUB_FILLERS */
    uint32_t total : POOL_ID_BITS; /* ids in the subtree, this entry included */
    uint32_t count : 8;            /* number of children; first + count <= 256 */
};
static_assert(sizeof(pool_slot) == 12, "slots are packed");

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
