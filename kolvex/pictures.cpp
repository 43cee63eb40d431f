/*
 * Opens the picture file, keeps its whole index in memory and reads image or callout bytes from
 * disk on request. pictures_init must come before the first open or close, since closing, which
 * opening does first, tests the file pointer. Lookups go through entry_of, and block reads then
 * pass read_block, which checks the range against the size taken at open.
 */
#include "pictures.h"

#include "datafiles.h"
#include "memcheck.h"

#include <stdlib.h>
#include <string.h>

enum {
    PICTURE_MAGIC = 0x5E33F64A,
    ENTRY_SIZE = 20,
    HEAD_SIZE = 4 + PICTURE_MAX * ENTRY_SIZE,
};

void pictures_init(picture_file *pf) {
    memset(pf, 0, sizeof *pf);
}

void pictures_close(picture_file *pf) {
    if (pf->file) {
        fclose(pf->file);
    }
    pictures_init(pf);
}

/* Decodes the index that follows the magic in `head`. */
static void decode_index(picture_file *pf, const unsigned char *head) {
    for (int32_t i = 0; i < PICTURE_MAX; i++) {
        const unsigned char *e = head + 4 + i * ENTRY_SIZE;
        pf->index[i] = {le32(e), le32(e + 4), le32(e + 8), le32(e + 12), le32(e + 16)};
    }
}

int32_t pictures_open(picture_file *pf, const char *path) {
    pictures_close(pf);
    FILE *f = fopen(path, "rb");
    if (!f) {
        return -1;
    }
    setvbuf(f, NULL, _IONBF, 0);
    unsigned char *head = (unsigned char *)malloc(HEAD_SIZE);
    KV_CHECK_ALLOC(head, "kolvex");
    int ok = file_read_at(f, 0, head, HEAD_SIZE) == HEAD_SIZE && le32(head) == PICTURE_MAGIC;
    if (ok) {
        decode_index(pf, head);
    }
    free(head);
    if (!ok) {
        fclose(f);
        return -1;
    }
    // Set only once the index is decoded, so a failed open leaves the struct closed, its index
    // zeros.
    pf->file = f;
    pf->size = file_size(f);
    return 0;
}

/* The entry of picture p, or null for a number outside 1-16384. */
static const picture_entry *entry_of(const picture_file *pf, int32_t p) {
    return p >= 1 && p <= PICTURE_MAX ? &pf->index[p - 1] : NULL;
}

/* Whether `n` bytes at `offset` lie wholly inside the open file. */
static int inside_file(const picture_file *pf, int64_t offset, int64_t n) {
    return pf->file && offset >= 0 && n >= 0 && offset + n <= pf->size;
}

/* Reads `n` bytes at `offset` into `buffer`; 0, or -1 when they are not all
   in the file. */
static int32_t read_block(picture_file *pf, int64_t offset, int64_t n, void *buffer) {
    // A negative count or length in a damaged entry gives a negative n and is refused here.
    if (!inside_file(pf, offset, n)) {
        return -1;
    }
    // An empty picture, all zeros, ends here with success and no read.
    if (n == 0) {
        return 0;
    }
    return file_read_at(pf->file, offset, buffer, n) == n ? 0 : -1;
}

int32_t picture_info(const picture_file *pf, int32_t p, int32_t *extra1, int32_t *extra2,
                     int32_t *length, int32_t *count) {
    const picture_entry *e = entry_of(pf, p);
    if (!e) {
        return -1;
    }
    if (extra1) {
        *extra1 = e->extra1;
    }
    if (extra2) {
        *extra2 = e->extra2;
    }
    if (length) {
        *length = e->length;
    }
    if (count) {
        *count = e->count;
    }
    return 0;
}

int32_t picture_data(picture_file *pf, int32_t p, void *buffer, int32_t size) {
    const picture_entry *e = entry_of(pf, p);
    if (!e || size < e->length || e->count < 0) {
        return -1;
    }
    // With offset 1000 and count 3 the image starts at 1000 + 3 * 20 = 1060; the 64-bit casts keep
    // a large count from overflowing.
    int64_t start = (int64_t)e->offset + (int64_t)e->count * CALLOUT_SIZE;
    // A negative offset is tested by itself, because adding the callout bytes could bring start
    // back into the file: -20 with count 2 gives 20.
    if (e->offset < 0 || read_block(pf, start, e->length, buffer) < 0) {
        return -1;
    }
    return e->length;
}

int32_t picture_callouts(picture_file *pf, int32_t p, void *buffer) {
    const picture_entry *e = entry_of(pf, p);
    if (!e || read_block(pf, e->offset, (int64_t)e->count * CALLOUT_SIZE, buffer) < 0) {
        return -1;
    }
    return e->count;
}
