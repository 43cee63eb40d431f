/*
 * The picture file "pics.bin" (uncompressed, every number a little-endian
 * int32), open from InitBase to FreeBase:
 *
 *   OFFSET              SIZE                 FIELD
 *   0                   4                    magic: 0x5E33F64A (bytes 4A F6 33 5E)
 *   4                   327,680              index: 16,384 entries of 20 bytes;
 *                                            picture p at 4 + (p - 1) * 20
 *   entry offset        count * 20 + length  block: the callout records, then
 *                                            the image bytes (a PNG image)
 *
 * Index entry:
 *
 *   OFFSET  SIZE  FIELD
 *   0       4     offset: file offset of the picture's block
 *   4       4     count: callout records at the start of the block
 *   8       4     length: image bytes after the callout records
 *   12      4     extra1: handed out as it is
 *   16      4     extra2: handed out as it is
 *
 * Callout record (handed out as raw bytes):
 *
 *   OFFSET  SIZE  FIELD
 *   0       4     x: horizontal position on the picture, in pixels
 *   4       4     y: vertical position, in pixels
 *   8       12    label: code page 1251 text, ended by a zero byte or the
 *                 end of the field
 *
 * An entry of zeros is an empty picture. Blocks are read only on request and
 * only when the entry places them wholly inside the file.
 */
#ifndef KOLVEX_PICTURES_H
#define KOLVEX_PICTURES_H

#include <stdint.h>
#include <stdio.h>

enum {
    PICTURE_MAX = 16384, /* picture numbers run from 1 to this */
    CALLOUT_SIZE = 20,   /* bytes per callout record */
};

struct picture_entry {
    int32_t offset;
    int32_t count;
    int32_t length;
    int32_t extra1;
    int32_t extra2;
};

struct picture_file {
    FILE *file;                       /* "pics.bin"; null when closed */
    int64_t size;                     /* the file's size in bytes */
    picture_entry index[PICTURE_MAX]; /* entry p - 1 for picture p; zeros when closed */
};

/* A closed picture file. */
void pictures_init(picture_file *pf);

/* Opens `path`, reads the magic and the whole index, and keeps the file open.
   Returns 0; -1 when the file is missing, shorter than its index or has the
   wrong magic (it is then closed again). */
int32_t pictures_open(picture_file *pf, const char *path);

/* Closes the file; the index becomes zeros. */
void pictures_close(picture_file *pf);

/* Writes the entry of picture p into each output that is not null and returns
   0; -1 for p outside 1-16384 (nothing written). Damaged entries are handed
   out as they are. */
int32_t picture_info(const picture_file *pf, int32_t p, int32_t *extra1, int32_t *extra2,
                     int32_t *length, int32_t *count);

/* Reads the image bytes of picture p into `buffer` and returns their length;
   -1 for p outside 1-16384, a `size` below the length, an entry that places
   them outside the file, or a failed read. */
int32_t picture_data(picture_file *pf, int32_t p, void *buffer, int32_t size);

/* Reads the callout records of picture p into `buffer` (count * 20 bytes)
   and returns count; -1 for p outside 1-16384, an entry that places them
   outside the file, or a failed read. */
int32_t picture_callouts(picture_file *pf, int32_t p, void *buffer);

#endif
