#include "partsfile.h"

#include "datafiles.h"
#include "memcheck.h"

#include <algorithm>
#include <errno.h>
#include <stdlib.h>
#include <string.h>

enum {
    ENTRY_SIZE = 8,
    INDEX_SIZE = (PARTS_LIST_MAX + 1) * ENTRY_SIZE,
    RECORD_SIZE = 16,
};

void parts_init(parts_file *pf) {
    memset(pf, 0, sizeof *pf);
}

void parts_close(parts_file *pf) {
    if (pf->file) {
        fclose(pf->file);
    }
    free(pf->window);
    parts_init(pf);
}

/* Copies up to `n` bytes (n at most PARTS_JUMP_WINDOW) at `offset` into
   `out` through the window; returns the bytes copied, fewer at the end of the
   file. The read position moves after them. A read that goes on where the
   window ends fills the whole window, as a pass over the records does; one
   that jumps elsewhere reads a small piece: listing thousands of search
   results reads records all over the file, and a whole window for each made
   that take ten times as long. */
static int32_t read_bytes(parts_file *pf, int64_t offset, unsigned char *out, int32_t n) {
    int64_t end = pf->window_start + pf->window_length;
    if (offset < pf->window_start || offset + n > end) {
        int32_t size =
            offset >= pf->window_start && offset <= end ? PARTS_WINDOW : PARTS_JUMP_WINDOW;
        pf->window_start = offset;
        pf->window_length = (int32_t)file_read_at(pf->file, offset, pf->window, size);
        end = offset + pf->window_length;
    }
    int32_t copied = (int32_t)std::min<int64_t>(n, std::max<int64_t>(end - offset, 0));
    memcpy(out, pf->window + (offset - pf->window_start), (size_t)copied);
    pf->position = offset + copied;
    return copied;
}

/* Reads the index in one piece; entries the file does not hold whole stay 0.
   The read position moves after the bytes read. */
static void read_index(parts_file *pf) {
    unsigned char *bytes = (unsigned char *)malloc(INDEX_SIZE);
    KV_CHECK_ALLOC(bytes, "kolvex");
    int64_t got = file_read_at(pf->file, 0, bytes, INDEX_SIZE);
    for (int32_t k = 0; k < got / ENTRY_SIZE; k++) {
        pf->index[k] = {le32(bytes + k * ENTRY_SIZE), le32(bytes + k * ENTRY_SIZE + 4)};
    }
    free(bytes);
    pf->position = got;
}

/* Cuts every list to the records that the file holds and whose part numbers
   fit in 32 bits; a list with none left becomes empty. */
static void cut_lists(parts_file *pf, int64_t records) {
    int64_t limit = std::min<int64_t>(records, INT32_MAX);
    for (int32_t k = 0; k <= PARTS_LIST_MAX; k++) {
        parts_range *e = &pf->index[k];
        int64_t lo = std::max<int64_t>(e->first, 0);
        int64_t hi = std::min<int64_t>((int64_t)e->first + e->count, limit);
        *e = hi > lo ? parts_range{(int32_t)lo, (int32_t)(hi - lo)} : parts_range{0, 0};
    }
}

/* Sorts the non-empty lists by their first part and notes whether any two
   share a part, which only a damaged or unusual file does. */
static void sort_lists(parts_file *pf) {
    int32_t n = 0;
    for (int32_t k = 1; k <= PARTS_LIST_MAX; k++) {
        if (pf->index[k].count > 0) {
            pf->by_first[n++] = k;
        }
    }
    const parts_range *index = pf->index;
    std::sort(pf->by_first, pf->by_first + n,
              [index](int32_t a, int32_t b) { return index[a].first < index[b].first; });
    pf->by_first_count = n;
    pf->disjoint = 1;
    for (int32_t i = 1; i < n; i++) {
        const parts_range *before = &index[pf->by_first[i - 1]];
        if ((int64_t)before->first + before->count > index[pf->by_first[i]].first) {
            pf->disjoint = 0;
        }
    }
}

int32_t parts_open(parts_file *pf, const char *path) {
    parts_close(pf);
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, "%s: %s\n", path, strerror(errno));
        return -1;
    }
    setvbuf(f, NULL, _IONBF, 0);
    pf->file = f;
    pf->window = (unsigned char *)malloc(PARTS_WINDOW);
    KV_CHECK_ALLOC(pf->window, "kolvex");
    read_index(pf);
    int64_t size = file_size(f);
    cut_lists(pf, size > INDEX_SIZE ? (size - INDEX_SIZE) / RECORD_SIZE : 0);
    sort_lists(pf);
    return 0;
}

/* The index entry of `list`, or null for a number outside 1-16383. */
static const parts_range *list_of(const parts_file *pf, int32_t list) {
    return list >= 1 && list <= PARTS_LIST_MAX ? &pf->index[list] : NULL;
}

/* Whether the list's range holds part number `part` (its parts are first + 1
   to first + count). */
static int holds(const parts_range *e, int64_t part) {
    return e->first < part && part <= (int64_t)e->first + e->count;
}

int32_t parts_first(const parts_file *pf, int32_t list) {
    const parts_range *e = list_of(pf, list);
    return e && e->count > 0 ? e->first + 1 : 0;
}

int32_t parts_next(const parts_file *pf, int32_t list, int32_t part) {
    const parts_range *e = list_of(pf, list);
    int64_t next = (int64_t)part + 1;
    if (!e || !holds(e, next)) {
        return 0;
    }
    return (int32_t)next;
}

/* Decodes a part record into out4. */
static void decode_record(const unsigned char *record, int32_t *out4) {
    for (int i = 0; i < 4; i++) {
        out4[i] = le32(record + 4 * i);
    }
}

int32_t part_values(parts_file *pf, int32_t part, int32_t *out4) {
    if (part < 1 || !pf->file) {
        return 0;
    }
    unsigned char record[RECORD_SIZE];
    int64_t offset = INDEX_SIZE + (int64_t)(part - 1) * RECORD_SIZE;
    if (read_bytes(pf, offset, record, RECORD_SIZE) < RECORD_SIZE) {
        return 0;
    }
    decode_record(record, out4);
    return 1;
}

/* The list whose range holds `part` when no two ranges overlap: the last
   list, in order of first part, that starts before it. */
static int32_t disjoint_part_list(const parts_file *pf, int32_t part) {
    const parts_range *index = pf->index;
    const int32_t *end = pf->by_first + pf->by_first_count;
    const int32_t *after = std::upper_bound(
        pf->by_first, end, part, [index](int32_t p, int32_t k) { return p <= index[k].first; });
    if (after == pf->by_first) {
        return 0;
    }
    return holds(&index[after[-1]], part) ? after[-1] : 0;
}

/* Searching the sorted lists costs a few steps instead of a pass over the
   whole index, which listing thousands of search results makes felt. */
int32_t part_list(const parts_file *pf, int32_t part) {
    if (pf->disjoint) {
        return disjoint_part_list(pf, part);
    }
    for (int32_t k = 1; k <= PARTS_LIST_MAX; k++) {
        if (holds(&pf->index[k], part)) {
            return k;
        }
    }
    return 0;
}

int32_t part_find(parts_file *pf, int from_start, int32_t text, int32_t number) {
    if (!pf->file) {
        return 0;
    }
    int64_t offset = std::max<int64_t>(from_start ? 0 : pf->position, INDEX_SIZE);
    unsigned char record[RECORD_SIZE];
    int32_t values[4];
    while ((offset - INDEX_SIZE) / RECORD_SIZE < INT32_MAX &&
           read_bytes(pf, offset, record, RECORD_SIZE) == RECORD_SIZE) {
        offset += RECORD_SIZE;
        decode_record(record, values);
        if ((text == -1 || values[0] == text) && (number == -1 || values[1] == number)) {
            return (int32_t)((offset - INDEX_SIZE) / RECORD_SIZE);
        }
    }
    return 0;
}
