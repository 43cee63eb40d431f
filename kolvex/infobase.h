/*
 * Info records "ninfo.bin" (optional, uncompressed, every number a
 * little-endian int32): a sequence of 20-byte records up to the end of the
 * file; a shorter tail is ignored.
 *
 *   OFFSET  SIZE  FIELD
 *   0       4     number: ndata pool id of the part number it belongs to
 *   4       16    values: four int32, handed out as they are
 *
 * In memory the records whose number lies in 0 to the ndata pool's highest
 * id are kept in one array grouped by number (ascending), each group in file
 * order. A record handle is a pointer into that array.
 */
#ifndef KOLVEX_INFOBASE_H
#define KOLVEX_INFOBASE_H

#include <stdint.h>

/* One record: the number, then the four values (the five values handed out). */
struct info_record {
    int32_t number;
    int32_t values[4];
};

struct info_base {
    info_record *norms; /* records grouped by number; null when there are none */
    int32_t count;      /* records in norms */
};

/* An empty base: every list empty. */
void infobase_init(info_base *ib);

/* Frees the records; every handle handed out becomes invalid. */
void infobase_free(info_base *ib);

/* Reads the file at `path`, keeping the records numbered 0 or more. A
   missing file leaves every list empty. */
void infobase_read_all(info_base *ib, const char *path);

/* Drops the records numbered above `highest` (the ndata pool's highest id,
   known once that pool is read, which may be after the file). */
void infobase_limit(info_base *ib, int32_t highest);

/* 1 when `id` has at least one record, else 0. */
int32_t info_exists(const info_base *ib, int32_t id);

/* The first record of `id` in file order; null when it has none. Handles stay
   valid until infobase_free. */
const info_record *info_first(const info_base *ib, int32_t id);

/* The record after `rec` with the same number; null after the last one and
   for a null handle. */
const info_record *info_next(const info_base *ib, const info_record *rec);

/* Copies the number and the four values of `rec` into out5 and returns 1;
   0 for a null handle. */
int32_t info_values(const info_record *rec, int32_t *out5);

#endif
