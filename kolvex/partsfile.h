/*
 * A model's parts file "ddata/%08i.bin" (uncompressed, every number a
 * little-endian int32), open while the model is loaded:
 *
 *   OFFSET   SIZE     FIELD
 *   0        131,072  parts index: 16,384 entries of 8 bytes; entry k for
 *                     parts list k (entry 0 unused)
 *   131,072  16 * n   part records; part n (from 1) at 131,072 + (n - 1) * 16
 *
 * Parts index entry:
 *
 *   OFFSET  SIZE  FIELD
 *   0       4     first: record number (from 0) of the list's first part
 *   4       4     count: parts in the list; 0 = empty
 *
 * So list k holds the parts first + 1 to first + count.
 *
 * Part record (handed out as its four values):
 *
 *   OFFSET  SIZE  FIELD
 *   0       4     text: model pool id of the part's text
 *   4       4     number: ndata pool id of the part number
 *   8       4     spare
 *   12      4     label: model pool id of the position label
 *
 * Index entries beyond the end of a shorter file are 0. A list range is cut
 * to the records the file holds, so list walks never leave the file.
 */
#ifndef KOLVEX_PARTSFILE_H
#define KOLVEX_PARTSFILE_H

#include <stdint.h>
#include <stdio.h>

enum {
    PARTS_LIST_MAX = 16383,       /* parts-list numbers run from 1 to this */
    PARTS_WINDOW = 64 * 1024,     /* bytes of the file cached for record reads */
    PARTS_JUMP_WINDOW = 4 * 1024, /* bytes read for a record away from the window */
};

struct parts_range {
    int32_t first; /* as in the file, cut to the records held */
    int32_t count; /* 0 for an empty list */
};

struct parts_file {
    FILE *file;                            /* null when no model is loaded */
    int64_t position;                      /* read position: after the last byte read */
    parts_range index[PARTS_LIST_MAX + 1]; /* entry k for list k; zeros when closed */
    int32_t by_first[PARTS_LIST_MAX];      /* the non-empty lists, ascending by first */
    int32_t by_first_count;                /* lists in by_first; 0 when closed */
    int disjoint;                          /* 1: no part is in two lists, so by_first
                                              finds a part's one list */
    unsigned char *window;                 /* PARTS_WINDOW cached bytes; null when closed */
    int64_t window_start;                  /* file offset of window[0] */
    int32_t window_length;                 /* bytes held in window */
};

/* A closed parts file. */
void parts_init(parts_file *pf);

/* Opens `path` (closing the file held before), reads its index and keeps it
   open. Returns 0; -1 when it cannot be opened, after writing the path and
   the system's reason to the standard error stream. */
int32_t parts_open(parts_file *pf, const char *path);

/* Closes the file; every list becomes empty. */
void parts_close(parts_file *pf);

/* First part of `list`; 0 for a list outside 1-16383, an empty one, or no
   open file. */
int32_t parts_first(const parts_file *pf, int32_t list);

/* The part after `part` while it is still in `list`; 0 after the list's last
   part and for a list outside 1-16383. */
int32_t parts_next(const parts_file *pf, int32_t list, int32_t part);

/* Reads the record of `part` into out4 and returns 1; 0 for a part below 1 or
   a record that cannot be read whole (out4 untouched). Moves the read
   position after the bytes read. */
int32_t part_values(parts_file *pf, int32_t part, int32_t *out4);

/* The lowest list (1-16383) that holds `part`; 0 if none does. */
int32_t part_list(const parts_file *pf, int32_t part);

/* The first record from the read position on (from the first record when
   `from_start`) whose text equals `text` and number equals `number` (-1
   matches anything); returns its part number and leaves the read position
   after it. 0 when the file ends first. */
int32_t part_find(parts_file *pf, int from_start, int32_t text, int32_t number);

#endif
