/*
 * Reads a pool file into a string_pool. The gzip stream is decompressed in
 * large chunks into one buffer and parsed straight from it; the trie is built
 * without recursion: an explicit stack holds the entries whose children are
 * still to be visited, since strings (and so the trie's depth) reach 102,399
 * bytes and a damaged file may claim more. Chains of one-child entries, the
 * bulk of a pool file, take a short loop of their own.
 */
#include "STRFstringpool.h"

#include "datafiles.h"
#include "largepages.h"
#include "memcheck.h"
#include "stringpoolInt.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum : uint32_t {
    HEADER_MAX = 10, /* bytes of the longest entry header */
    READ_PAD = 16,   /* zero bytes kept after the buffered ones */
    NO_ZERO = 0xFFFFFFFFu,
    NO_CHAIN = 0xFFFFFFFFu,
};

struct entry_header {
    int32_t id;
    int32_t tag;
    uint8_t first;
    uint8_t count;
    uint32_t ref; /* the string recorded for it; 0 for none */
};

/* An entry whose children are being visited. */
struct read_frame {
    pool_cursor next;    /* the next child to look at */
    uint32_t depth;      /* length of the entry's string */
    uint32_t slot;       /* the entry's */
    uint32_t children;   /* the slot of its first child with one */
    uint32_t chain_head; /* NO_CHAIN, or the slot whose chain of links ends at the entry */
};

struct pool_reader {
    data_source read; /* gives the decompressed bytes of the file */
    void *source;
    uint8_t *buf;       /* HEADER_MAX bytes kept from the last chunk, a chunk of
                           POOL_READ_CHUNK, READ_PAD zero bytes */
    const uint8_t *p;   /* next unread byte */
    const uint8_t *end; /* end of the buffered bytes; zeros follow */
    bool eof;           /* the stream gives nothing more: its end, a read error or damage */
    bool failed;        /* the read returns -1 */
    char *prefix;       /* string of the entry being read, POOL_MAX_STRING bytes */
    uint32_t zero_at;   /* lowest position of a zero byte in the prefix, or NO_ZERO */
    uint64_t *seen;     /* bit per id: used already */
    size_t seen_words;
    read_frame *stack; /* entries with children left to visit */
    uint32_t top;      /* frames in use */
    uint32_t stack_cap;
};

/* Nothing more is read; headers from here on are zero. */
void reader_fail(pool_reader *r) {
    r->failed = true;
    r->eof = true;
    r->p = r->end;
}

/* Moves the unread bytes (fewer than HEADER_MAX) before the chunk and
   decompresses the next chunk behind them. Always whole chunks, so that the
   stream is cut the same way whatever the parse needs. */
void refill(pool_reader *r) {
    size_t kept = static_cast<size_t>(r->end - r->p);
    uint8_t *chunk = r->buf + HEADER_MAX;
    memmove(chunk - kept, r->p, kept);
    int n = r->read(r->source, chunk, POOL_READ_CHUNK);
    if (n <= 0) {
        r->eof = true;
        r->failed = r->failed || n < 0;
        n = 0;
    }
    r->p = chunk - kept;
    r->end = chunk + n;
    memset(chunk + n, 0, READ_PAD);
}

/* Buffers at least HEADER_MAX bytes unless the stream ends first. */
inline void fill(pool_reader *r) {
    if (r->end - r->p < HEADER_MAX && !r->eof) {
        refill(r);
    }
}

/* True when at least one more byte can be read. */
inline bool reader_more(pool_reader *r) {
    fill(r);
    return r->p < r->end;
}

/* The next header; bytes past the end of the stream read as zero. */
inline entry_header read_header(pool_reader *r) {
    fill(r);
    const uint8_t *p = r->p;
    entry_header h{le32(p), 0, 0, 0, 0};
    if (h.id != 0) {
        h.tag = le32(p + 4);
        p += 4;
    }
    h.first = p[4];
    h.count = p[5];
    r->p = p + 6 < r->end ? p + 6 : r->end;
    return h;
}

/* Puts byte c at position pos of the prefix, the bytes after it leaving the
   string. */
inline void set_byte(pool_reader *r, uint32_t pos, uint8_t c) {
    r->prefix[pos] = static_cast<char>(c);
    if (c == 0) {
        if (pos < r->zero_at) {
            r->zero_at = pos;
        }
    } else if (r->zero_at >= pos) {
        r->zero_at = NO_ZERO;
    }
}

/* Makes the bitmap of ids seen hold at least `words` words; new words are
   zero. */
void grow_seen(pool_reader *r, size_t words) {
    size_t most = POOL_ID_LIMIT / 64 + 1;
    size_t cap = r->seen_words * 2 > words ? r->seen_words * 2 : words;
    cap = cap < most ? cap : most;
    uint64_t *seen = static_cast<uint64_t *>(calloc(cap, sizeof *seen));
    KV_CHECK_ALLOC(seen, "stringpool");
    if (r->seen) {
        memcpy(seen, r->seen, r->seen_words * sizeof *seen);
    }
    free(r->seen);
    r->seen = seen;
    r->seen_words = cap;
}

/* Marks `id` (1 to POOL_ID_LIMIT) as used; false when it was used already.
   A bitmap small enough to stay in cache, unlike sindex, which is filled in
   one pass after the read. */
inline bool mark_id(pool_reader *r, uint32_t id) {
    size_t word = id / 64;
    if (word >= r->seen_words) {
        grow_seen(r, word + 1);
    }
    uint64_t bit = uint64_t{1} << (id % 64);
    if (r->seen[word] & bit) {
        return false;
    }
    r->seen[word] |= bit;
    return true;
}

/* Appends the first `len` bytes of the prefix as a text. Returns its offset,
   or 0 when the texts would exceed POOL_TEXT_LIMIT. */
inline uint32_t store_text(string_pool *s, const char *prefix, uint32_t len) {
    if (static_cast<uint64_t>(s->text_size) + len + 1 > POOL_TEXT_LIMIT) {
        return 0;
    }
    pool_room(&s->texts, &s->text_cap, static_cast<size_t>(s->text_size) + len + 1);
    uint32_t off = s->text_size;
    memcpy(s->texts + off, prefix, len);
    s->texts[off + len] = 0;
    s->text_size += len + 1;
    return off;
}

/* Records the string of header `h` (id above 0), the first `depth` bytes of
   the prefix. Returns its reference, or 0 when the header is damaged. */
uint32_t record_string(pool_reader *r, string_pool *s, const entry_header &h, uint32_t depth) {
    if (static_cast<uint32_t>(h.id) > POOL_ID_LIMIT || r->zero_at < depth) {
        return 0;
    }
    if (!mark_id(r, static_cast<uint32_t>(h.id))) {
        return 0;
    }
    uint32_t off = store_text(s, r->prefix, depth);
    if (off == 0) {
        return 0;
    }
    if (h.id > s->count) {
        s->count = h.id;
    }
    pool_room(&s->strings, &s->string_cap, static_cast<size_t>(s->nstrings) + 2);
    s->strings[++s->nstrings] = pool_string_info{off, h.id, h.tag};
    return s->nstrings;
}

/* Checks a header just read and records its string. Returns the header (a
   negative id turned into 0), or a zero header when it is damaged: the read
   then stops there. */
inline entry_header accept_header(pool_reader *r, string_pool *s, entry_header h, uint32_t depth) {
    if (h.id < 0) {
        h.id = 0;
    }
    if (h.first + h.count > 256 || (h.id > 0 && (h.ref = record_string(r, s, h, depth)) == 0)) {
        reader_fail(r);
        return entry_header{};
    }
    return h;
}

inline entry_header next_header(pool_reader *r, string_pool *s, uint32_t depth) {
    return accept_header(r, s, read_header(r), depth);
}

/* Stores a slot whole, as the three words it is (bit-fields fill a word from
   its low bits): ref and first, sub, total and count. A slot assigned field
   by field is read first, and reading a page never written costs a second
   fault; one made on the stack and copied is read back in wider loads than
   the stores that made it, which wait for them to land. */
inline void store_slot(pool_slot *to, uint32_t ref, uint32_t first, uint32_t sub, uint32_t total,
                       uint32_t count) {
    const uint32_t low = ref | first << 24;
    const uint32_t high = total | count << 24;
    char *p = reinterpret_cast<char *>(to);
    memcpy(p, &low, sizeof low);
    memcpy(p + 4, &sub, sizeof sub);
    memcpy(p + 8, &high, sizeof high);
}

/* Stores the slot of the entry with header `h`, its children not yet read. */
inline void store_header_slot(pool_slot *to, const entry_header &h) {
    store_slot(to, h.ref, h.first, 0, h.ref != 0, h.count);
}

/* Appends n slots (contents left to the caller) and returns the first. */
inline uint32_t add_slots(string_pool *s, uint32_t n) {
    pool_room(&s->slots, &s->slot_cap, static_cast<size_t>(s->nslots) + n);
    uint32_t first = s->nslots;
    s->nslots += n;
    return first;
}

/* Leaves the entry of `slot` on the stack, its children to be visited from
   cursor `c` on. */
void push_frame(pool_reader *r, const pool_cursor &c, uint32_t slot, uint32_t depth) {
    pool_room(&r->stack, &r->stack_cap, static_cast<size_t>(r->top) + 1);
    r->stack[r->top++] = read_frame{c, depth, slot, c.slot, NO_CHAIN};
}

/* Gives a chain's head and its links, the slots from the head's sub to
   `last` - 1, the total of the chain's last entry: none of them has an id of
   its own. */
void chain_totals(string_pool *s, uint32_t head, uint32_t last) {
    uint32_t total = s->slots[last].total;
    for (uint32_t j = s->slots[head].sub; j < last; j++) {
        s->slots[j].total = total;
    }
    s->slots[head].total = total;
}

/* Sums the subtree of a frame's entry, once every child's is summed; children
   that are leaves or tails have theirs already. */
void frame_totals(string_pool *s, const read_frame &f) {
    pool_slot *e = &s->slots[f.slot];
    uint32_t total = e->ref != 0;
    for (uint32_t k = f.children; k < f.next.end; k++) {
        total += s->slots[k].total;
    }
    e->total = total;
    if (f.chain_head != NO_CHAIN) {
        chain_totals(s, f.chain_head, f.slot);
    }
}

inline bool is_filler(const entry_header &h) {
    return h.ref == 0 && h.count == 0;
}

/* The children of a block read so far: which have a slot, 32 to a word, and
   how many in each word (counted as they come: without the processor's own
   instruction, which the build does not assume, a popcount is a call). */
struct child_bits {
    uint32_t bitmap[8];
    uint8_t counts[8];
};

/* Records the bitmap of a block of `count` children whose slots start at
   `sub`, and returns its first word in `sparse`. The parent's sub,
   POOL_SUB_SPARSE plus that word, stays below POOL_SUB_TAIL: a block takes at
   most 8 words and has a child slot of its own, and there are at most
   POOL_SLOT_LIMIT slots. */
uint32_t add_sparse(string_pool *s, uint32_t sub, const child_bits &bits, uint32_t count) {
    uint32_t words = (count + 31) / 32;
    pool_room(&s->sparse, &s->sparse_cap, static_cast<size_t>(s->nsparse) + words);
    uint32_t k = s->nsparse;
    for (uint32_t w = 0; w < words; w++) {
        s->sparse[k + w] = pool_sparse_word{sub, bits.bitmap[w]};
        sub += bits.counts[w];
    }
    s->nsparse += words;
    return k;
}

void visit(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth);

/* Steps over the fillers (no id, no children) buffered from child i of
   `count` on, and returns the first child after them. The bytes are read
   through locals: the reader's fields would be stored and loaded again for
   each header, as any store to the pool's arrays could change them. */
inline uint32_t skip_fillers(pool_reader *r, uint32_t i, uint32_t count) {
    const uint8_t *p = r->p;
    const uint8_t *end = r->end;
    while (i < count && end - p >= HEADER_MAX && le32(p) == 0 && p[5] == 0) {
        p += 6;
        i++;
    }
    r->p = p;
    return i;
}

/* Puts the byte of link `h` (no id, one child) at position `end` of the
   prefix, then those of the links buffered after it, and reads the header
   that follows them into `h`; returns the string length reached. A link
   whose byte would reach POOL_MAX_STRING is left in `h`. */
uint32_t read_links(pool_reader *r, string_pool *s, uint32_t end, entry_header *h) {
    const uint8_t *p = r->p;
    const uint8_t *stop = r->end;
    char *prefix = r->prefix;
    const uint32_t from = end;
    uint32_t zero = NO_ZERO; /* the first zero byte put */
    uint8_t c = h->first;
    bool at_limit = false;
    for (;;) {
        prefix[end] = static_cast<char>(c);
        if (c == 0 && zero == NO_ZERO) {
            zero = end;
        }
        end++;
        if (stop - p < HEADER_MAX || le32(p) != 0 || p[5] != 1) {
            break;
        }
        c = p[4];
        p += 6;
        if (end == POOL_MAX_STRING) {
            at_limit = true;
            break;
        }
    }
    if (r->zero_at >= from) { /* what set_byte gives for each byte in turn */
        r->zero_at = zero;
    }
    r->p = p;
    if (at_limit) {
        h->first = c;
    } else {
        *h = next_header(r, s, end);
    }
    return end;
}

/* Reads the headers of the children of `slot` (string length `depth`) and
   leaves the entry on the stack so that the children are visited in order. */
void read_children(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    uint32_t count = s->slots[slot].count;
    if (s->nslots + count > POOL_SLOT_LIMIT) {
        reader_fail(r);
        s->slots[slot].sub = POOL_SUB_FILLERS;
        return;
    }
    pool_room(&s->slots, &s->slot_cap, static_cast<size_t>(s->nslots) + count);
    uint32_t sub = s->nslots;
    uint8_t first = static_cast<uint8_t>(s->slots[slot].first);
    child_bits bits{};
    uint32_t n = 0; /* children with a slot */
    for (uint32_t i = skip_fillers(r, 0, count); i < count; i = skip_fillers(r, i + 1, count)) {
        set_byte(r, depth, static_cast<uint8_t>(first + i));
        entry_header h = next_header(r, s, depth + 1);
        if (is_filler(h)) {
            continue;
        }
        bits.bitmap[i / 32] |= 1u << (i % 32);
        bits.counts[i / 32]++;
        store_header_slot(&s->slots[sub + n++], h);
    }
    s->nslots += n;
    if (n == 0) {
        s->slots[slot].sub = POOL_SUB_FILLERS;
        return;
    }
    pool_cursor c{sub, sub + n, POOL_DENSE, first, 0};
    if (n == count) {
        s->slots[slot].sub = sub;
    } else {
        c.words = add_sparse(s, sub, bits, count);
        c.index = static_cast<uint8_t>(pool_next_present(s->sparse + c.words, 0));
        s->slots[slot].sub = POOL_SUB_SPARSE + c.words;
    }
    push_frame(r, c, slot, depth);
}

/* `slot` has one child and no id: reads the chain of such entries below it.
   A chain that ends at a string with no children becomes a tail; any other
   chain gets one slot per entry, and its last entry is visited as usual. */
void read_chain(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    entry_header h{0, 0, static_cast<uint8_t>(s->slots[slot].first), 1, 0};
    uint32_t end = depth; /* string length of the chain's last entry read */
    while (h.ref == 0 && h.count == 1 && end < POOL_MAX_STRING && reader_more(r)) {
        end = read_links(r, s, end, &h);
    }
    uint32_t links = end - depth; /* entries read below `slot` */
    if (h.ref != 0 && h.count == 0) {
        pool_slot *e = &s->slots[slot];
        e->ref = h.ref;
        e->sub = POOL_SUB_TAIL;
        e->total = 1;
        return;
    }
    /* A chain that ends at a filler gets no slot for it. */
    bool filler = is_filler(h);
    if (filler && links == 1) {
        s->slots[slot].sub = POOL_SUB_FILLERS;
        return;
    }
    if (filler) {
        links--;
    }
    /* Not held to POOL_SLOT_LIMIT: the chain's last string is recorded already,
       and the trie must hold it. The next children's headers stop the read. */
    uint32_t sub = add_slots(s, links);
    s->slots[slot].sub = sub;
    for (uint32_t j = 0; j + 1 < links; j++) {
        uint8_t c = static_cast<uint8_t>(r->prefix[depth + j + 1]);
        store_slot(&s->slots[sub + j], 0, c, sub + j + 1, 0, 1);
    }
    pool_slot *last = &s->slots[sub + links - 1];
    if (filler) {
        uint8_t c = static_cast<uint8_t>(r->prefix[depth + links]);
        store_slot(last, 0, c, POOL_SUB_FILLERS, 0, 1);
        return;
    }
    store_header_slot(last, h);
    uint32_t top = r->top;
    visit(r, s, sub + links - 1, end);
    if (r->top > top) { /* the last entry's children: its frame sums the chain */
        r->stack[top].chain_head = slot;
    } else {
        chain_totals(s, slot, sub + links - 1);
    }
}

/* Reads what lies below an entry with children whose header is in `slot` and
   whose string is the first `depth` bytes of the prefix. */
void visit(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    pool_slot *e = &s->slots[slot];
    if (depth == POOL_MAX_STRING) {
        reader_fail(r);
        e->sub = POOL_SUB_FILLERS;
    } else if (!reader_more(r)) {
        e->sub = POOL_SUB_FILLERS;
    } else if (e->ref == 0 && e->count == 1) {
        read_chain(r, s, slot, depth);
    } else {
        read_children(r, s, slot, depth);
    }
}

/* Visits the children left on the stack, in order. */
void read_frames(pool_reader *r, string_pool *s) {
    while (r->top > 0) {
        read_frame *f = &r->stack[r->top - 1];
        pool_cursor *c = &f->next;
        while (c->slot < c->end && s->slots[c->slot].count == 0) { /* leaves: nothing below */
            pool_next_child(s, c);
        }
        if (c->slot == c->end) {
            frame_totals(s, *f);
            r->top--;
            continue;
        }
        uint32_t child = c->slot;
        uint32_t depth = f->depth;
        set_byte(r, depth, static_cast<uint8_t>(c->first + c->index));
        pool_next_child(s, c);
        visit(r, s, child, depth + 1); /* may move the stack */
    }
}

void read_trie(pool_reader *r, string_pool *s) {
    add_slots(s, 1);
    store_header_slot(&s->slots[0], next_header(r, s, 0));
    if (s->slots[0].count != 0) {
        visit(r, s, 0, 0);
    }
    read_frames(r, s);
}

/* Shrinks a block to n elements (none: frees it, as a pool without bitmap
   words would keep their reserved room); keeps it when that fails. */
template <typename T> void fit(T **p, uint32_t *cap, uint32_t n) {
    if (n == *cap) {
        return;
    }
    if (n == 0) {
        free(*p);
        *p = nullptr;
        *cap = 0;
        return;
    }
    void *q = realloc(*p, n * sizeof(T));
    if (!q) {
        return;
    }
    *p = static_cast<T *>(q);
    *cap = n;
}

/* Reserves `n` elements for an array of an emptied pool, when that much can
   be had (else it grows as it fills). It is filled from its start, so large
   pages save most of its page faults. */
template <typename T> void reserve(T **p, uint32_t *cap, uint64_t n) {
    size_t bytes = static_cast<size_t>(n) * sizeof(T);
    void *q = malloc(bytes);
    if (!q) {
        return;
    }
    large_pages_advise(q, bytes);
    *p = static_cast<T *>(q);
    *cap = static_cast<uint32_t>(n);
}

/* Sizes the arrays of an empty pool, and the reader's bitmap of ids, for a
   file of about `hint` bytes: a header of 6 or 10 bytes per slot (fewer for
   tails and fillers), a bitmap word per 64 bytes, a string per header with
   an id, and texts as large as the file (part names make up three quarters
   of a model's pool; grown, the texts were copied, and into small pages).
   Capped so that a lying hint reserves a bounded amount of address space,
   untouched until used. */
void reserve_room(pool_reader *r, string_pool *s, uint64_t hint) {
    if (hint > POOL_HINT_LIMIT) {
        hint = POOL_HINT_LIMIT;
    }
    reserve(&s->slots, &s->slot_cap, hint / 8 + 1);
    reserve(&s->sparse, &s->sparse_cap, hint / 64 + 1);
    reserve(&s->strings, &s->string_cap, hint / 16 + 2);
    reserve(&s->texts, &s->text_cap, hint + 1);
    grow_seen(r, static_cast<size_t>(hint / 16 / 64 + 1));
}

/* Fills sindex, for ids up to the highest read, from the strings read, in
   one pass. */
void build_sindex(string_pool *s) {
    if (s->count == 0) {
        return;
    }
    size_t cap = (static_cast<size_t>(s->count) + 1024) / 1024 * 1024;
    s->sindex = static_cast<uint32_t *>(calloc(cap, sizeof *s->sindex));
    KV_CHECK_ALLOC(s->sindex, "stringpool");
    large_pages_advise(s->sindex, cap * sizeof *s->sindex);
    s->capacity = static_cast<int32_t>(cap);
    for (uint32_t k = 1; k <= s->nstrings; k++) {
        s->sindex[s->strings[k].id] = s->strings[k].offset;
    }
}

/* Adds the zero padding the search relies on and gives back unused room. */
void finish(string_pool *s) {
    uint32_t padded = s->text_size + POOL_TEXT_PAD;
    pool_room(&s->texts, &s->text_cap, padded);
    memset(s->texts + s->text_size, 0, POOL_TEXT_PAD);
    fit(&s->texts, &s->text_cap, padded);
    fit(&s->slots, &s->slot_cap, s->nslots);
    fit(&s->sparse, &s->sparse_cap, s->nsparse);
    fit(&s->strings, &s->string_cap, s->nstrings + 1);
}

/* Empties the pool, sizes it for a file of about `hint` bytes, and readies
   the reader. */
void begin_read(pool_reader *r, string_pool *s, uint64_t hint) {
    pool_empty(s);
    reserve_room(r, s, hint);
    r->prefix = static_cast<char *>(malloc(POOL_MAX_STRING));
    KV_CHECK_ALLOC(r->prefix, "stringpool");
    r->zero_at = NO_ZERO;
    s->text_size = 1; /* offset 0: "no string" */
    pool_room(&s->texts, &s->text_cap, 1);
    s->texts[0] = 0;
    s->nstrings = 0;
    pool_room(&s->strings, &s->string_cap, 1);
    s->strings[0] = pool_string_info{};
}

void end_read(pool_reader *r) {
    free(r->seen);
    free(r->stack);
    free(r->prefix);
}

/* Reads the pool from the reader's bytes, whose magic has been checked. */
int32_t read_pool(pool_reader *r, string_pool *s, uint64_t size_hint) {
    r->p += 4;
    begin_read(r, s, size_hint);
    read_trie(r, s);
    end_read(r);
    build_sindex(s);
    finish(s);
    return r->failed ? -1 : 0;
}

bool has_magic(const pool_reader *r) {
    return r->end - r->p >= 4 && memcmp(r->p, "STRF", 4) == 0;
}

} // namespace

int32_t pool_read_source(string_pool *s, data_source read, void *source, uint64_t size_hint) {
    pool_reader r{};
    r.read = read;
    r.source = source;
    r.buf = static_cast<uint8_t *>(malloc(size_t{HEADER_MAX} + POOL_READ_CHUNK + READ_PAD));
    KV_CHECK_ALLOC(r.buf, "stringpool");
    r.p = r.end = r.buf + HEADER_MAX;
    fill(&r);
    int32_t rc = has_magic(&r) ? read_pool(&r, s, size_hint) : -2;
    free(r.buf);
    return rc;
}

int32_t pool_read_sized(string_pool *s, gzFile in, uint64_t size_hint) {
    return pool_read_source(s, data_gzread, in, size_hint);
}

int32_t pool_read(string_pool *s, gzFile in) {
    return pool_read_sized(s, in, 0);
}
