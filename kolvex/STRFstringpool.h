/*
 * Pool file ("STRF"), as read through the gzip reader; all numbers are
 * little-endian.
 *
 *   OFFSET  SIZE     FIELD        MEANING
 *   0       4        magic        the ASCII bytes "STRF"
 *   4       6 or 10  root header  entry header of the root (the empty string)
 *   ...     ...      body         the root's child block
 *
 * Entry header (6 bytes when id is 0, else 10):
 *
 *   SIZE  FIELD  MEANING
 *   4     id     int32, the string ending at this entry; 0 = none; below 0 ignored
 *   4     tag    int32, present only when id is not 0
 *   1     first  uint8, byte value of the first child
 *   1     count  uint8, number of children (bytes first .. first+count-1)
 *
 * Child block of an entry: its count child headers one after the other, then
 * the child block of child 0, of child 1, ... in that order.
 *
 * A file that ends early is read as far as it goes: headers past the end are
 * zero (no id, no children). Damage stops the read at the damaged header,
 * which then counts as not read, and the read returns -1:
 * - first + count above 256;
 * - an id above POOL_ID_LIMIT (the index would grow beyond any catalogue);
 * - an id that an earlier entry already used;
 * - an id whose string holds a zero byte (texts end at their zero);
 * - texts adding up to more than POOL_TEXT_LIMIT bytes, or a trie of more
 *   than POOL_SLOT_LIMIT slots.
 * Children whose strings would be longer than POOL_MAX_STRING bytes stop the
 * read the same way: their parent keeps its count, but its children stay
 * unread.
 */
#ifndef KOLVEX_STRFSTRINGPOOL_H
#define KOLVEX_STRFSTRINGPOOL_H

#include "stringpoolInt.h"

#include <stdint.h>

enum : uint32_t {
    POOL_ID_LIMIT = (1u << POOL_ID_BITS) - 1, /* highest id accepted */
    POOL_TEXT_LIMIT = 256u << 20,             /* bytes of all texts with their zeros */
    POOL_SLOT_LIMIT = 1u << 27,               /* trie slots (12 bytes each) */
    POOL_READ_CHUNK = 1u << 18,               /* bytes decompressed per gzread */
    POOL_HINT_LIMIT = 256u << 20,             /* size hints above this reserve as much as this */
};

#endif
