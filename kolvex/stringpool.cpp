/*
 * String pools in memory: look-up by id, prefix walks (count and iterator)
 * and the case-insensitive substring search. The layout is described in
 * stringpoolInt.h; the file reader is in STRFstringpool.cpp.
 */
#include "stringpool.h"

#include "cp1251.h"
#include "memcheck.h"
#include "stringpoolInt.h"

#include <algorithm>
#include <bit>
#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define POOL_SSE2 1
#endif

namespace {

/* Where a prefix walk ends. */
enum pos_kind {
    POS_ENTRY,  /* at the entry of slot `slot` */
    POS_CHAIN,  /* inside the tail of slot `slot`, at the entry whose string has `depth` bytes */
    POS_FILLER, /* at a filler that was never read: no id, no children */
};

struct pool_pos {
    uint32_t slot;
    uint32_t depth; /* length of the entry's string */
    pos_kind kind;
};

pos_kind kind_of(const string_pool *s, uint32_t slot) {
    return s->slots[slot].sub == POOL_SUB_TAIL ? POS_CHAIN : POS_ENTRY;
}

/* The text of the string a slot refers to (a tail's: the chain end's). */
const char *slot_text(const string_pool *s, const pool_slot *e) {
    return s->texts + pool_ref(s, e->ref)->offset;
}

/* Slot of child i (below count) of an entry with children that is no tail;
   POOL_SUB_FILLERS for a filler. */
uint32_t child_slot(const string_pool *s, const pool_slot *e, uint32_t i) {
    if (e->sub == POOL_SUB_FILLERS) {
        return POOL_SUB_FILLERS;
    }
    if (e->sub < POOL_SUB_SPARSE) {
        return e->sub + i;
    }
    const pool_sparse_word &w = s->sparse[e->sub - POOL_SUB_SPARSE + i / 32];
    uint32_t bit = 1u << (i % 32);
    if ((w.bits & bit) == 0) {
        return POOL_SUB_FILLERS;
    }
    return w.slot + static_cast<uint32_t>(std::popcount(w.bits & (bit - 1)));
}

/* Moves one byte down; false when there is no child for byte b. */
bool step(const string_pool *s, pool_pos *pos, uint8_t b) {
    if (pos->kind == POS_FILLER) {
        return false;
    }
    const pool_slot *e = &s->slots[pos->slot];
    if (pos->kind == POS_CHAIN) {
        /* the entry at depth d has one child, the string's byte d (none at its end) */
        if (static_cast<uint8_t>(slot_text(s, e)[pos->depth]) != b) {
            return false;
        }
        pos->depth++;
        return true;
    }
    if (b < e->first || b - e->first >= e->count) {
        return false;
    }
    pos->depth++;
    uint32_t child = child_slot(s, e, b - e->first);
    if (child == POOL_SUB_FILLERS) {
        pos->kind = POS_FILLER;
    } else {
        pos->slot = child;
        pos->kind = kind_of(s, child);
    }
    return true;
}

/* Walks from the root along the bytes of `prefix`. */
bool walk(const string_pool *s, const char *prefix, pool_pos *pos) {
    if (!s->slots || !prefix) {
        return false;
    }
    *pos = pool_pos{0, 0, kind_of(s, 0)};
    for (const char *p = prefix; *p; p++) {
        if (!step(s, pos, static_cast<uint8_t>(*p))) {
            return false;
        }
    }
    return true;
}

/* Reference of the string of the entry a walk ended at; 0 for none. */
uint32_t entry_ref(const string_pool *s, const pool_pos &pos) {
    const pool_slot *e = &s->slots[pos.slot];
    switch (pos.kind) {
    case POS_ENTRY:
        return e->ref;
    case POS_CHAIN: /* only the chain's last entry has an id */
        return slot_text(s, e)[pos.depth] == 0 ? e->ref : 0;
    case POS_FILLER:
        break;
    }
    return 0;
}

bool tag_matches(int32_t tag, int32_t mask) {
    return mask == -1 || (tag & mask) != 0;
}

/* Writes n bytes of `a`, then m bytes of `b` and a zero into out, cut to
   out_size bytes in all. */
void write_out(char *out, int32_t out_size, const char *a, size_t n, const char *b = "",
               size_t m = 0) {
    if (!out || out_size <= 0) {
        return;
    }
    size_t room = static_cast<size_t>(out_size) - 1;
    if (n > room) {
        n = room;
    }
    if (m > room - n) {
        m = room - n;
    }
    if (n > 0) {
        memcpy(out, a, n);
    }
    if (m > 0) {
        memcpy(out + n, b, m);
    }
    out[n + m] = 0;
}

/* The string whose text holds arena offset `off`: the last one starting at
   or before it, looked for among the references from `from` on. */
uint32_t ref_at(const string_pool *s, uint32_t off, uint32_t from) {
    const pool_string_info *begin = s->strings + from;
    const pool_string_info *end = s->strings + s->nstrings + 1;
    const pool_string_info *after = std::upper_bound(
        begin, end, off, [](uint32_t o, const pool_string_info &i) { return o < i.offset; });
    return static_cast<uint32_t>(after - s->strings) - 1;
}

} // namespace

void *pool_grow(void *p, uint32_t *cap, size_t need, size_t size) {
    if (need <= *cap) {
        return p;
    }
    size_t n = static_cast<size_t>(*cap) * 2;
    if (n < need) {
        n = need;
    }
    if (n < 64) {
        n = 64;
    }
    if (n > UINT32_MAX) {
        n = UINT32_MAX;
    }
    void *q = realloc(p, n * size);
    if (q) {
        *cap = static_cast<uint32_t>(n);
    }
    return q;
}

string_pool *pool_new(void) {
    string_pool *s = static_cast<string_pool *>(calloc(1, sizeof(string_pool)));
    KV_CHECK_ALLOC(s, "stringpool");
    return s;
}

void pool_empty(string_pool *s) {
    free(s->slots);
    free(s->sparse);
    free(s->texts);
    free(s->strings);
    free(s->sindex);
    uint32_t generation = s->generation + 1;
    *s = string_pool{};
    s->generation = generation;
}

void pool_take(string_pool *s, string_pool *from) {
    pool_empty(s);
    uint32_t generation = s->generation;
    *s = *from;
    s->generation = generation;
    generation = from->generation + 1;
    *from = string_pool{};
    from->generation = generation;
}

void pool_free(string_pool *s) {
    if (!s) {
        return;
    }
    pool_empty(s);
    free(s);
}

int32_t pool_count(const string_pool *s) {
    return s->count;
}

const char *pool_string(const string_pool *s, int32_t id) {
    if (id == 0) {
        return "";
    }
    if (id < 0 || id > s->count || s->sindex[id] == 0) {
        return nullptr;
    }
    return pool_text(s, id);
}

int32_t pool_tag(const string_pool *s, int32_t id) {
    if (id <= 0 || id > s->count || s->sindex[id] == 0) {
        return 0;
    }
    return pool_ref(s, ref_at(s, s->sindex[id], 1))->tag;
}

int32_t pool_prefix_count(const string_pool *s, const char *prefix) {
    pool_pos pos;
    if (!walk(s, prefix, &pos) || pos.kind == POS_FILLER) {
        return 0;
    }
    if (pos.kind == POS_CHAIN) {
        return 1;
    }
    return static_cast<int32_t>(s->slots[pos.slot].total);
}

/*
 * Prefix iterator: a pre-order walk of the prefix entry's subtree, forward
 * through the slots. `path` holds, from the level below the prefix entry down
 * to the current entry, each level's cursor over its siblings; `rest` the
 * bytes they add to the prefix. Fillers have no slots, so the walk never
 * meets them. A tail is one step: the entries of its chain carry no
 * id, so the walk goes straight to its end. When the prefix ends inside a
 * tail, the subtree is that chain alone.
 */
struct prefix_iterator {
    const string_pool *pool;
    uint32_t generation; /* the pool's when opened; the iteration ends if it changes */
    int32_t mask;        /* tag mask; -1 takes every tag */
    pool_pos start;      /* the prefix's entry */
    bool begun;          /* the prefix entry itself has been considered */
    bool finished;
    pool_cursor *path;
    char *rest;
    uint32_t levels; /* entries on path; 0 while at the prefix entry */
    uint32_t path_cap;
    uint32_t rest_cap;
};

namespace {

/* Goes down to the first child of `e`, which has children. */
void descend(prefix_iterator *ss, const pool_slot *e) {
    uint32_t level = ss->levels++;
    pool_room(&ss->path, &ss->path_cap, ss->levels);
    pool_room(&ss->rest, &ss->rest_cap, ss->levels);
    ss->path[level] = pool_children(ss->pool, e);
    ss->rest[level] = static_cast<char>(ss->path[level].first + ss->path[level].index);
}

/* Next entry in pre-order below an explicit prefix entry; false at the end. */
bool advance_entry(prefix_iterator *ss) {
    const pool_slot *slots = ss->pool->slots;
    const pool_slot *e = &slots[ss->levels ? ss->path[ss->levels - 1].slot : ss->start.slot];
    if (e->count > 0 && e->sub < POOL_SUB_TAIL) {
        descend(ss, e);
        return true;
    }
    while (ss->levels > 0) {
        pool_cursor *l = &ss->path[ss->levels - 1];
        pool_next_child(ss->pool, l);
        if (l->slot < l->end) {
            ss->rest[ss->levels - 1] = static_cast<char>(l->first + l->index);
            return true;
        }
        ss->levels--;
    }
    return false;
}

/* Reference of the current entry's string; 0 for none. */
uint32_t current_ref(const prefix_iterator *ss) {
    if (ss->levels == 0) {
        return entry_ref(ss->pool, ss->start);
    }
    if (ss->start.kind == POS_CHAIN) { /* advanced to the chain's end */
        return ss->pool->slots[ss->start.slot].ref;
    }
    return ss->pool->slots[ss->path[ss->levels - 1].slot].ref;
}

/* The prefix ends inside a chain: its one further entry with an id is the
   chain's end. */
bool advance_chain(prefix_iterator *ss) {
    if (ss->levels > 0) {
        return false;
    }
    ss->levels = 1;
    return slot_text(ss->pool, &ss->pool->slots[ss->start.slot])[ss->start.depth] != 0;
}

bool advance(prefix_iterator *ss) {
    switch (ss->start.kind) {
    case POS_ENTRY:
        return advance_entry(ss);
    case POS_CHAIN:
        return advance_chain(ss);
    case POS_FILLER:
        break;
    }
    return false;
}

/* Writes the current entry's string after the prefix into out. */
void write_rest(const prefix_iterator *ss, uint32_t ref, char *out, int32_t out_size) {
    const string_pool *s = ss->pool;
    const char *text = s->texts + pool_ref(s, ref)->offset;
    if (ss->start.kind == POS_CHAIN) {
        const char *tail = text + ss->start.depth;
        write_out(out, out_size, tail, ss->levels ? strlen(tail) : 0);
        return;
    }
    const char *tail = "";
    if (ss->levels > 0 && s->slots[ss->path[ss->levels - 1].slot].sub == POOL_SUB_TAIL) {
        tail = text + ss->start.depth + ss->levels;
    }
    write_out(out, out_size, ss->rest, ss->levels, tail, strlen(tail));
}

} // namespace

prefix_iterator *pool_iter_open(const string_pool *s, const char *prefix, int32_t mask) {
    pool_pos pos;
    if (!walk(s, prefix, &pos)) {
        return nullptr;
    }
    prefix_iterator *ss = static_cast<prefix_iterator *>(calloc(1, sizeof(prefix_iterator)));
    KV_CHECK_ALLOC(ss, "stringpool");
    ss->pool = s;
    ss->generation = s->generation;
    ss->mask = mask;
    ss->start = pos;
    return ss;
}

int32_t pool_iter_next(prefix_iterator *ss, char *out, int32_t out_size) {
    if (!ss || ss->finished || ss->generation != ss->pool->generation) {
        return 0;
    }
    bool more = ss->begun ? advance(ss) : true;
    ss->begun = true;
    for (; more; more = advance(ss)) {
        uint32_t ref = current_ref(ss);
        if (ref == 0) {
            continue;
        }
        const pool_string_info *info = pool_ref(ss->pool, ref);
        if (tag_matches(info->tag, ss->mask)) {
            write_rest(ss, ref, out, out_size);
            return info->id;
        }
    }
    ss->finished = true;
    return 0;
}

void pool_iter_close(prefix_iterator *ss) {
    if (!ss) {
        return;
    }
    free(ss->path);
    free(ss->rest);
    free(ss);
}

/*
 * Substring search. The first call scans the whole text arena once and marks
 * the ids of the matching texts in a bitmap; every call then hands out the
 * next marked id from the cursor on, so the ids come in ascending order as
 * if each string were tested in turn. The scan finds the places where the
 * first two pattern bytes stand (in either case) 16 bytes at a time; from
 * each a Knuth-Morris-Pratt scan runs until it matches or falls back to no
 * partial match, where no match can start earlier, and the fast scan
 * resumes. The zero ending each text ends any partial match, so a match
 * never spans two texts.
 */
struct substring_search {
    const string_pool *pool;
    uint32_t generation; /* the pool's when opened; the search ends if it changes */
    int32_t mask;        /* tag mask; -1 takes every string */
    int32_t cursor;      /* next id to examine */
    uint8_t *pattern;    /* lower-case form of the pattern */
    int32_t length;
    int32_t *border;    /* border[i]: longest proper border of the first i pattern bytes */
    uint8_t lead[2][2]; /* both cases of the first two pattern bytes */
    uint64_t *found;    /* bit per id: the texts that contain the pattern; null before the scan */
    int32_t last;       /* highest id marked in found; 0 for none */
};

namespace {

void build_border(substring_search *ss) {
    const uint8_t *p = ss->pattern;
    ss->border[0] = 0;
    if (ss->length > 1) {
        ss->border[1] = 0;
    }
    int32_t k = 0;
    for (int32_t i = 1; i + 1 < ss->length; i++) {
        while (k > 0 && p[i] != p[k]) {
            k = ss->border[k];
        }
        if (p[i] == p[k]) {
            k++;
        }
        ss->border[i + 1] = k;
    }
}

/* First position from p on where the pattern's first two bytes (one byte
   for a one-byte pattern) stand, in either case; null when none. Reads up to
   16 bytes past `end`, which the arena's padding allows. */
const uint8_t *find_lead(const substring_search *ss, const uint8_t *p, const uint8_t *end) {
    const uint8_t(*c)[2] = ss->lead;
    bool two = ss->length > 1;
#ifdef POOL_SSE2
    const __m128i a0 = _mm_set1_epi8(static_cast<char>(c[0][0]));
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(c[0][1]));
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(c[1][0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(c[1][1]));
    for (; p + 16 <= end; p += 16) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i m = _mm_or_si128(_mm_cmpeq_epi8(x, a0), _mm_cmpeq_epi8(x, b0));
        if (two) {
            __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 1));
            m = _mm_and_si128(m, _mm_or_si128(_mm_cmpeq_epi8(y, a1), _mm_cmpeq_epi8(y, b1)));
        }
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
        if (bits) {
            return p + std::countr_zero(bits);
        }
    }
#endif
    for (; p < end; p++) {
        if ((p[0] == c[0][0] || p[0] == c[0][1]) && (!two || p[1] == c[1][0] || p[1] == c[1][1])) {
            return p;
        }
    }
    return nullptr;
}

/* Last byte of the first match at or after `from`; null when none. The
   empty pattern matches at the first byte of every non-empty text. */
const char *find_match(const substring_search *ss, const char *from, const char *end) {
    if (ss->length == 0) {
        while (from < end && *from == 0) {
            from++;
        }
        return from < end ? from : nullptr;
    }
    const uint8_t *p = reinterpret_cast<const uint8_t *>(from);
    const uint8_t *stop = reinterpret_cast<const uint8_t *>(end);
    while ((p = find_lead(ss, p, stop)) != nullptr) {
        int32_t k = 0;
        do {
            uint8_t c = cp1251.lower[*p];
            while (k > 0 && c != ss->pattern[k]) {
                k = ss->border[k];
            }
            if (c == ss->pattern[k]) {
                k++;
            }
            if (k == ss->length) {
                return reinterpret_cast<const char *>(p);
            }
            p++;
        } while (k > 0);
    }
    return nullptr;
}

/* Marks the ids of the texts that contain the pattern: each match maps to
   its string through the text offsets, and the scan resumes at the next
   text. */
void scan_texts(substring_search *ss) {
    const string_pool *s = ss->pool;
    size_t words = static_cast<size_t>(s->count) / 64 + 1;
    ss->found = static_cast<uint64_t *>(calloc(words, sizeof(uint64_t)));
    KV_CHECK_ALLOC(ss->found, "stringpool");
    const char *end = s->texts + s->text_size;
    uint32_t ref = 1;
    for (const char *p = s->texts; (p = find_match(ss, p, end)) != nullptr;) {
        ref = ref_at(s, static_cast<uint32_t>(p - s->texts), ref);
        const pool_string_info *info = pool_ref(s, ref);
        if (tag_matches(info->tag, ss->mask)) {
            ss->found[info->id / 64] |= uint64_t{1} << (info->id % 64);
            if (info->id > ss->last) {
                ss->last = info->id;
            }
        }
        p = ref < s->nstrings ? s->texts + pool_ref(s, ref + 1)->offset : end;
    }
}

/* First marked id from `id` on; 0 when none is left. */
int32_t next_found(const substring_search *ss, int32_t id) {
    if (ss->last == 0 || id > ss->last) {
        return 0;
    }
    int32_t w = id / 64;
    uint64_t bits = ss->found[w] & (~uint64_t{0} << (id % 64));
    while (bits == 0) { /* a bit at or below `last` remains */
        bits = ss->found[++w];
    }
    return w * 64 + std::countr_zero(bits);
}

} // namespace

substring_search *pool_search_open(const string_pool *s, const char *pattern, int32_t mask) {
    substring_search *ss = static_cast<substring_search *>(calloc(1, sizeof(substring_search)));
    KV_CHECK_ALLOC(ss, "stringpool");
    ss->pool = s;
    ss->generation = s->generation;
    ss->mask = mask;
    size_t len = pattern ? strlen(pattern) : 0;
    if (!pattern || len > POOL_MAX_STRING) {
        ss->cursor = INT32_MAX; /* nothing can contain it */
        return ss;
    }
    ss->length = static_cast<int32_t>(len);
    ss->pattern = static_cast<uint8_t *>(malloc(len + 1));
    KV_CHECK_ALLOC(ss->pattern, "stringpool");
    ss->border = static_cast<int32_t *>(malloc((len + 1) * sizeof(int32_t)));
    KV_CHECK_ALLOC(ss->border, "stringpool");
    for (size_t i = 0; i <= len; i++) {
        ss->pattern[i] = cp1251.lower[static_cast<uint8_t>(pattern[i])];
    }
    build_border(ss);
    for (int i = 0; i < 2; i++) {
        ss->lead[i][0] = ss->pattern[i < ss->length ? i : 0];
        ss->lead[i][1] = cp1251.upper[ss->lead[i][0]];
    }
    return ss;
}

int32_t pool_search_next(substring_search *ss, char *out, int32_t out_size) {
    /* id 0 has no text, so an empty pool has nothing to scan */
    if (!ss || ss->generation != ss->pool->generation || ss->cursor > ss->pool->count ||
        ss->pool->count == 0) {
        return 0;
    }
    if (!ss->found) {
        scan_texts(ss);
    }
    int32_t id = next_found(ss, ss->cursor);
    if (id == 0) {
        ss->cursor = ss->pool->count + 1;
        return 0;
    }
    const char *text = pool_text(ss->pool, id);
    write_out(out, out_size, text, strlen(text));
    ss->cursor = id + 1;
    return id;
}

void pool_search_close(substring_search *ss) {
    if (!ss) {
        return;
    }
    free(ss->pattern);
    free(ss->border);
    free(ss->found);
    free(ss);
}
