/*
 * Reads a pool file into a string_pool. The gzip stream is decompressed in
 * large chunks and the trie is built without recursion: an explicit stack
 * holds the entries whose children are still to be visited, since strings
 * (and so the trie's depth) reach 102,399 bytes and a damaged file may
 * claim more.
 */
#include "STRFstringpool.h"

#include "memcheck.h"
#include "stringpoolInt.h"

#include <stdlib.h>
#include <string.h>

namespace {

struct entry_header {
    int32_t id;
    int32_t tag;
    uint8_t first;
    uint8_t count;
};

/* An entry whose children are being visited. */
struct read_frame {
    uint32_t slot;  /* the entry */
    uint32_t depth; /* length of its string */
    uint32_t next;  /* the next child to visit */
};

struct pool_reader {
    gzFile in;
    uint8_t *buf;      /* decompressed bytes, POOL_READ_CHUNK */
    uint32_t pos;      /* next unread byte in buf */
    uint32_t len;      /* bytes in buf */
    bool ended;        /* nothing more is read: end of stream, read error or damage */
    bool failed;       /* the read returns -1 */
    char *prefix;      /* string of the entry being read, POOL_MAX_STRING bytes */
    read_frame *stack; /* entries with children left to visit */
    uint32_t top;      /* frames in use */
    uint32_t stack_cap;
};

void reader_fail(pool_reader *r) {
    r->failed = true;
    r->ended = true;
}

/* True when at least one more byte can be read. */
bool reader_more(pool_reader *r) {
    if (r->ended)
        return false;
    if (r->pos < r->len)
        return true;
    int n = gzread(r->in, r->buf, POOL_READ_CHUNK);
    if (n <= 0) {
        r->ended = true;
        r->failed = r->failed || n < 0;
        return false;
    }
    r->pos = 0;
    r->len = static_cast<uint32_t>(n);
    return true;
}

/* Copies the next n bytes into dst; bytes past the end are zero. */
void read_bytes(pool_reader *r, uint8_t *dst, uint32_t n) {
    if (!r->ended && r->len - r->pos >= n) {
        memcpy(dst, r->buf + r->pos, n);
        r->pos += n;
        return;
    }
    for (uint32_t i = 0; i < n; i++)
        dst[i] = reader_more(r) ? r->buf[r->pos++] : 0;
}

int32_t le32(const uint8_t *b) {
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 |
                                static_cast<uint32_t>(b[3]) << 24);
}

entry_header read_header(pool_reader *r) {
    entry_header h{};
    if (!r->ended && r->len - r->pos >= 10) { /* the whole header is buffered */
        const uint8_t *p = r->buf + r->pos;
        h.id = le32(p);
        if (h.id != 0) {
            h.tag = le32(p + 4);
            p += 4;
        }
        h.first = p[4];
        h.count = p[5];
        r->pos += h.id != 0 ? 10 : 6;
        return h;
    }
    uint8_t b[4];
    read_bytes(r, b, 4);
    h.id = le32(b);
    if (h.id != 0) {
        read_bytes(r, b, 4);
        h.tag = le32(b);
    }
    read_bytes(r, b, 2);
    h.first = b[0];
    h.count = b[1];
    return h;
}

/* Grows sindex and tindex so that `id` fits. New entries are zero: the
   arrays are fresh zeroed blocks, so slots that are never written cost
   address space only. */
void reserve_id(string_pool *s, int32_t id) {
    if (id < s->capacity)
        return;
    int64_t want = (static_cast<int64_t>(id) + 1024) / 1024 * 1024;
    int64_t doubled = static_cast<int64_t>(s->capacity) * 2;
    int64_t most = (static_cast<int64_t>(POOL_ID_LIMIT) + 1024) / 1024 * 1024;
    int64_t cap = want > doubled ? want : (doubled < most ? doubled : most);
    size_t old = static_cast<size_t>(s->capacity);

    uint32_t *old_sindex = s->sindex;
    s->sindex = static_cast<uint32_t *>(calloc(static_cast<size_t>(cap), sizeof *s->sindex));
    KV_CHECK_ALLOC(s->sindex, "stringpool");
    if (old)
        memcpy(s->sindex, old_sindex, old * sizeof *s->sindex);
    free(old_sindex);

    int32_t *old_tindex = s->tindex;
    s->tindex = static_cast<int32_t *>(calloc(static_cast<size_t>(cap), sizeof *s->tindex));
    KV_CHECK_ALLOC(s->tindex, "stringpool");
    if (old)
        memcpy(s->tindex, old_tindex, old * sizeof *s->tindex);
    free(old_tindex);

    s->capacity = static_cast<int32_t>(cap);
}

/* Appends the first `len` bytes of the prefix as a text. Returns its offset,
   or 0 when the texts would exceed POOL_TEXT_LIMIT. */
uint32_t store_text(string_pool *s, const char *prefix, uint32_t len) {
    if (static_cast<uint64_t>(s->text_size) + len + 1 > POOL_TEXT_LIMIT)
        return 0;
    s->texts = static_cast<char *>(pool_grow(s->texts, &s->text_cap, s->text_size + len + 1, 1));
    KV_CHECK_ALLOC(s->texts, "stringpool");
    uint32_t off = s->text_size;
    memcpy(s->texts + off, prefix, len);
    s->texts[off + len] = 0;
    s->text_size += len + 1;
    return off;
}

/* Records the string of an entry whose header `h` was just read and whose
   string is the first `depth` bytes of the prefix. False when the header is
   damaged. */
bool record_string(pool_reader *r, string_pool *s, const entry_header &h, uint32_t depth) {
    if (h.id <= 0)
        return true;
    if (static_cast<uint32_t>(h.id) > POOL_ID_LIMIT || memchr(r->prefix, 0, depth))
        return false;
    reserve_id(s, h.id);
    if (s->sindex[h.id] != 0)
        return false;
    uint32_t off = store_text(s, r->prefix, depth);
    if (off == 0)
        return false;
    s->sindex[h.id] = off;
    s->tindex[h.id] = h.tag;
    if (h.id > s->count)
        s->count = h.id;
    return true;
}

/* Checks a header just read and records its string. Returns the header (a
   negative id turned into 0), or a zero header when it is damaged: the read
   then stops there. */
entry_header accept_header(pool_reader *r, string_pool *s, entry_header h, uint32_t depth) {
    if (h.id < 0)
        h.id = 0;
    if (h.first + h.count > 256 || !record_string(r, s, h, depth)) {
        reader_fail(r);
        return entry_header{};
    }
    return h;
}

entry_header next_header(pool_reader *r, string_pool *s, uint32_t depth) {
    return accept_header(r, s, read_header(r), depth);
}

void put_header(pool_slot *e, const entry_header &h) {
    e->id = static_cast<uint32_t>(h.id);
    e->first = h.first;
    e->count = h.count;
    e->sub = 0;
    e->total = 0;
}

/* Appends n zeroed slots and returns the first. */
uint32_t add_slots(string_pool *s, uint32_t n) {
    s->slots = static_cast<pool_slot *>(
        pool_grow(s->slots, &s->slot_cap, static_cast<size_t>(s->nslots) + n, sizeof(pool_slot)));
    KV_CHECK_ALLOC(s->slots, "stringpool");
    uint32_t first = s->nslots;
    memset(s->slots + first, 0, n * sizeof(pool_slot));
    s->nslots += n;
    return first;
}

void push_frame(pool_reader *r, uint32_t slot, uint32_t depth) {
    r->stack = static_cast<read_frame *>(
        pool_grow(r->stack, &r->stack_cap, r->top + 1, sizeof(read_frame)));
    KV_CHECK_ALLOC(r->stack, "stringpool");
    r->stack[r->top++] = read_frame{slot, depth, 0};
}

void visit(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth);

/* Reads the headers of the children of `slot` (string length `depth`) and
   leaves the entry on the stack so that the children are visited in order. */
void read_children(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    uint32_t count = s->slots[slot].count;
    if (s->nslots + count > POOL_SLOT_LIMIT) {
        reader_fail(r);
        s->slots[slot].sub = POOL_SUB_FILLERS;
        return;
    }
    uint32_t sub = add_slots(s, count);
    s->slots[slot].sub = sub;
    uint8_t first = s->slots[slot].first;
    for (uint32_t i = 0; i < count; i++) {
        r->prefix[depth] = static_cast<char>(first + i);
        put_header(&s->slots[sub + i], next_header(r, s, depth + 1));
    }
    push_frame(r, slot, depth);
}

/* `slot` has one child and no id: reads the chain of such entries below it.
   A chain that ends at a string with no children becomes a tail; any other
   chain gets one slot per entry, and its last entry is visited as usual. */
void read_chain(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    entry_header h{0, 0, static_cast<uint8_t>(s->slots[slot].first), 1};
    uint32_t end = depth; /* string length of the chain's last entry read */
    while (h.id == 0 && h.count == 1 && end < POOL_MAX_STRING && reader_more(r)) {
        r->prefix[end] = static_cast<char>(h.first);
        end++;
        h = next_header(r, s, end);
    }
    uint32_t links = end - depth; /* entries read below `slot` */
    if (h.id > 0 && h.count == 0) {
        s->slots[slot].id = static_cast<uint32_t>(h.id);
        s->slots[slot].sub = POOL_SUB_TAIL;
        s->slots[slot].total = 1;
        return;
    }
    /* Not held to POOL_SLOT_LIMIT: the chain's last string is recorded already,
       and the trie must hold it. The next children's headers stop the read. */
    uint32_t sub = add_slots(s, links);
    s->slots[slot].sub = sub;
    for (uint32_t j = 0; j + 1 < links; j++) {
        pool_slot *e = &s->slots[sub + j];
        e->first = static_cast<uint8_t>(r->prefix[depth + j + 1]);
        e->count = 1;
        e->sub = sub + j + 1;
    }
    put_header(&s->slots[sub + links - 1], h);
    visit(r, s, sub + links - 1, end);
}

/* Reads what lies below an entry whose header is in `slot` and whose string
   is the first `depth` bytes of the prefix. */
void visit(pool_reader *r, string_pool *s, uint32_t slot, uint32_t depth) {
    pool_slot *e = &s->slots[slot];
    if (e->count == 0)
        return;
    if (depth == POOL_MAX_STRING) {
        reader_fail(r);
        e->sub = POOL_SUB_FILLERS;
    } else if (!reader_more(r)) {
        e->sub = POOL_SUB_FILLERS;
    } else if (e->id == 0 && e->count == 1) {
        read_chain(r, s, slot, depth);
    } else {
        read_children(r, s, slot, depth);
    }
}

void read_trie(pool_reader *r, string_pool *s) {
    add_slots(s, 1);
    put_header(&s->slots[0], next_header(r, s, 0));
    visit(r, s, 0, 0);
    while (r->top > 0) {
        read_frame *f = &r->stack[r->top - 1];
        const pool_slot *e = &s->slots[f->slot];
        if (f->next == e->count) {
            r->top--;
            continue;
        }
        uint32_t child = e->sub + f->next;
        uint32_t depth = f->depth;
        r->prefix[depth] = static_cast<char>(e->first + f->next);
        f->next++;
        visit(r, s, child, depth + 1);
    }
}

/* Every child lies after its parent, so one pass from the end sums the
   subtrees bottom-up. */
void sum_totals(string_pool *s) {
    for (uint32_t i = s->nslots; i-- > 0;) {
        pool_slot *e = &s->slots[i];
        if (e->sub == POOL_SUB_TAIL)
            continue;
        uint32_t total = e->id != 0;
        if (e->count > 0 && e->sub != POOL_SUB_FILLERS)
            for (uint32_t c = 0; c < e->count; c++)
                total += s->slots[e->sub + c].total;
        e->total = total;
    }
}

/* Shrinks a block to n elements of `size` bytes; keeps it when that fails. */
void *fit(void *p, uint32_t *cap, uint32_t n, size_t size) {
    void *q = realloc(p, n * size);
    if (!q)
        return p;
    *cap = n;
    return q;
}

/* Adds the zero padding the search relies on and gives back unused room. */
void finish(string_pool *s) {
    uint32_t padded = s->text_size + POOL_TEXT_PAD;
    s->texts = static_cast<char *>(pool_grow(s->texts, &s->text_cap, padded, 1));
    KV_CHECK_ALLOC(s->texts, "stringpool");
    memset(s->texts + s->text_size, 0, POOL_TEXT_PAD);
    s->texts = static_cast<char *>(fit(s->texts, &s->text_cap, padded, 1));
    s->slots = static_cast<pool_slot *>(fit(s->slots, &s->slot_cap, s->nslots, sizeof(pool_slot)));
}

} // namespace

int32_t pool_read(string_pool *s, gzFile in) {
    pool_reader r{};
    r.in = in;
    r.buf = static_cast<uint8_t *>(malloc(POOL_READ_CHUNK));
    KV_CHECK_ALLOC(r.buf, "stringpool");

    uint8_t magic[4];
    read_bytes(&r, magic, 4);
    if (memcmp(magic, "STRF", 4) != 0) {
        free(r.buf);
        return -2;
    }
    pool_empty(s);
    r.prefix = static_cast<char *>(malloc(POOL_MAX_STRING));
    KV_CHECK_ALLOC(r.prefix, "stringpool");
    s->text_size = 1; /* offset 0: "no string" */
    s->texts = static_cast<char *>(pool_grow(nullptr, &s->text_cap, 1, 1));
    KV_CHECK_ALLOC(s->texts, "stringpool");
    s->texts[0] = 0;

    read_trie(&r, s);
    sum_totals(s);
    finish(s);

    free(r.stack);
    free(r.prefix);
    free(r.buf);
    return r.failed ? -1 : 0;
}
