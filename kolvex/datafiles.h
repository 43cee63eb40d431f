/*
 * The data directory's files: building their paths, opening the gzip-read
 * ones, and reading the uncompressed ones at a file offset.
 *
 * Every number in every data file is little-endian; le32 decodes one.
 */
#ifndef KOLVEX_DATAFILES_H
#define KOLVEX_DATAFILES_H

#include <stdint.h>
#include <stdio.h>
#include <zlib.h>

struct string_pool;

#if defined(__GNUC__)
#define KV_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define KV_PRINTF_FORMAT(f, a)
#endif

/* Size of every path buffer, the terminating zero included. */
enum { DATA_PATH_SIZE = 260 };

/* Writes the printf-style `format` into out[DATA_PATH_SIZE]. Returns 0, or -1
   when the path does not fit; such a path names a missing file. */
int32_t data_path(char *out, const char *format, ...) KV_PRINTF_FORMAT(2, 3);

/* A source of decompressed bytes: fills `buffer` with up to `n` bytes as
   gzread does and returns how many, 0 at the end, below 0 on a failure. */
typedef int (*data_source)(void *source, void *buffer, unsigned n);

/* data_source over an open gzFile. */
int data_gzread(void *source, void *buffer, unsigned n);

/* Opens `path` with the gzip reader (an uncompressed file reads unchanged),
   with a read buffer large enough to inflate in big chunks. Null when the file
   cannot be opened. The caller closes it with gzclose. */
gzFile data_gzopen(const char *path);

/* About how many bytes the gzip reader gives for the file at `path`: a gzip
   file's own record of its size (the trailer's ISIZE, the size modulo 2^32),
   held to what the compressed size can expand to, or a plain file's size.
   Only a hint for sizing buffers: a damaged or multi-member file may tell
   wrongly. 0 when the file cannot be read. */
uint64_t data_size_hint(const char *path);

/* Reads the string pool file at `path` into `s` (opened and closed here):
   inflated on a thread of its own while it is parsed (gunzip.h), or when it
   is no intact gzip file through the gzip reader.
   Returns 0; -1 when the file is missing, its magic is wrong or a read
   failed (the pool then holds what pool_read left in it). */
int32_t data_read_pool(string_pool *s, const char *path);

/* Size of an open file in bytes; -1 when it cannot be told. */
int64_t file_size(FILE *f);

/* Reads up to `n` bytes at `offset` into `buffer`. Returns the number of
   bytes read: fewer than `n` at the end of the file, 0 when the offset
   cannot be reached. Leaves the file positioned after the bytes read. */
int64_t file_read_at(FILE *f, int64_t offset, void *buffer, int64_t n);

/* The signed 32-bit little-endian number at `p`. */
static inline int32_t le32(const unsigned char *p) {
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

#endif
