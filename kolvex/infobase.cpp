/*
 * Loads fixed-size records from a file into one array sorted by number and answers look-ups on it
 * by binary search. infobase_read_all replaces the contents of the base: it reads in chunks, drops
 * negative numbers and sorts only when the file was not in order already. infobase_limit can then
 * cut off the high numbers. The look-ups rely on that order, since info_first finds the start of a
 * group and info_next steps through neighbours until the number changes.
 */
#include "infobase.h"

#include "datafiles.h"
#include "memcheck.h"

#include <algorithm>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
    RECORD_SIZE = 20,
    CHUNK_RECORDS = 1024, /* records per read */
    DIGIT_BITS = 12,      /* of a number, sorted in one pass */
    BUCKETS = 1 << DIGIT_BITS,
};

void infobase_init(info_base *ib) {
    memset(ib, 0, sizeof *ib);
}

void infobase_free(info_base *ib) {
    free(ib->norms);
    infobase_init(ib);
}

/* Appends the records of `chunk` whose number is not negative; `highest`
   becomes the highest number kept. */
static void keep_records(info_base *ib, const unsigned char *chunk, int64_t records,
                         int32_t *highest) {
    for (int64_t i = 0; i < records; i++) {
        const unsigned char *r = chunk + i * RECORD_SIZE;
        int32_t number = le32(r);
        if (number < 0) {
            continue;
        }
        *highest = std::max(*highest, number);
        // No bounds check is needed: norms has room for every whole record the file size allows,
        // and skipped records only leave slots unused at the end.
        ib->norms[ib->count++] = {number, {le32(r + 4), le32(r + 8), le32(r + 12), le32(r + 16)}};
    }
}

static bool by_number(const info_record &a, const info_record &b) {
    return a.number < b.number;
}

/* Groups the records by number (0 to `highest`), each group in file order:
   a least significant digit first radix sort, DIGIT_BITS bits a pass. */
static void sort_by_number(info_base *ib, int32_t highest) {
    info_record *spare = (info_record *)malloc((size_t)ib->count * sizeof *spare);
    KV_CHECK_ALLOC(spare, "kolvex");
    info_record *from = ib->norms, *to = spare;
    // The first pass always runs; more follow while `highest` has digits left. With highest 5000
    // the shifts are 0 and 12, as 5000 >> 24 is 0. The test against 32 keeps the shift within the
    // width of the number.
    for (int shift = 0; shift == 0 || (shift < 32 && (highest >> shift) > 0); shift += DIGIT_BITS) {
        int32_t start[BUCKETS + 1] = {0};
        for (int32_t i = 0; i < ib->count; i++) {
            // Counts go one slot up, so that the sums below turn start[d] into the first position
            // of digit d. Digits 1, 0, 1 give start[0] = 0 and start[1] = 1.
            start[((from[i].number >> shift) & (BUCKETS - 1)) + 1]++;
        }
        for (int32_t b = 0; b < BUCKETS; b++) {
            start[b + 1] += start[b];
        }
        // Going forward keeps equal digits in their earlier order, which later passes and the file
        // order within a group depend on.
        for (int32_t i = 0; i < ib->count; i++) {
            to[start[(from[i].number >> shift) & (BUCKETS - 1)]++] = from[i];
        }
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the spare array.
    if (from != ib->norms) {
        memcpy(ib->norms, from, (size_t)ib->count * sizeof *from);
    }
    free(spare);
}

void infobase_read_all(info_base *ib, const char *path) {
    infobase_free(ib);
    FILE *f = fopen(path, "rb");
    if (!f) {
        return;
    }
    /* One array for every record the file can hold: its size bounds it. */
    int64_t total = file_size(f) / RECORD_SIZE;
    if (total > INT32_MAX) {
        total = INT32_MAX;
    }
    int32_t highest = 0;
    if (total > 0 && (uint64_t)total <= SIZE_MAX / sizeof(info_record)) {
        info_record *norms = (info_record *)malloc((size_t)total * sizeof *norms);
        KV_CHECK_ALLOC(norms, "kolvex");
        ib->norms = norms;
        unsigned char chunk[CHUNK_RECORDS * RECORD_SIZE];
        for (int64_t done = 0; done < total;) {
            int64_t want = std::min<int64_t>(CHUNK_RECORDS, total - done);
            int64_t got = file_read_at(f, done * RECORD_SIZE, chunk, want * RECORD_SIZE);
            keep_records(ib, chunk, got / RECORD_SIZE, &highest);
            done += want;
            // A short read ends the loop; its whole records were kept above.
            if (got < want * RECORD_SIZE) {
                break;
            }
        }
    }
    fclose(f);
    if (!std::is_sorted(ib->norms, ib->norms + ib->count, by_number)) {
        sort_by_number(ib, highest);
    }
}

void infobase_limit(info_base *ib, int32_t highest) {
    const info_record *end =
        std::upper_bound(ib->norms, ib->norms + ib->count, highest,
                         [](int32_t number, const info_record &r) { return number < r.number; });
    // Only the count shrinks; the array keeps its size and address.
    ib->count = (int32_t)(end - ib->norms);
}

const info_record *info_first(const info_base *ib, int32_t id) {
    const info_record *begin = ib->norms, *end = begin + ib->count;
    const info_record *rec = std::lower_bound(
        begin, end, id, [](const info_record &r, int32_t want) { return r.number < want; });
    // The search stops at the first number not below `id`, which may be a higher one or the end.
    return rec != end && rec->number == id ? rec : NULL;
}

int32_t info_exists(const info_base *ib, int32_t id) {
    return info_first(ib, id) ? 1 : 0;
}

const info_record *info_next(const info_base *ib, const info_record *rec) {
    if (!rec) {
        return NULL;
    }
    const info_record *next = rec + 1;
    return next < ib->norms + ib->count && next->number == rec->number ? next : NULL;
}

int32_t info_values(const info_record *rec, int32_t *out5) {
    if (!rec) {
        return 0;
    }
    out5[0] = rec->number;
    memcpy(out5 + 1, rec->values, sizeof rec->values);
    return 1;
}
