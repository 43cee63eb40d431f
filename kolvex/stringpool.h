/*
 * String pools: every catalogue text stored once in a byte-wise prefix tree,
 * referred to by a positive 32-bit id. Four pools exist at a time (sdata,
 * ndata, nsdata and the loaded model's pool); they share this module.
 *
 * The file reader lives in STRFstringpool; look-ups, the prefix iterator and
 * the substring search live in stringpool.
 */
#ifndef KOLVEX_STRINGPOOL_H
#define KOLVEX_STRINGPOOL_H

#include "datafiles.h"

#include <stdint.h>
#include <zlib.h>

struct string_pool;
struct prefix_iterator;
struct substring_search;

/* A new empty pool; never null (exhaustion ends the process). */
string_pool *pool_new(void);

/* Empties and frees the pool. Null is allowed. */
void pool_free(string_pool *s);

/* Frees every entry and text; the pool becomes empty (highest id 0). */
void pool_empty(string_pool *s);

/* Reads a pool file from an open gzip stream (the stream stays open).
   Returns 0; -1 if a read failed or the file is damaged beyond what it can
   describe; -2 if the magic is not "STRF" (the pool then keeps its content). */
int32_t pool_read(string_pool *s, gzFile in);

/* pool_read for a stream expected to hold about `size_hint` bytes once
   decompressed (0 when unknown): the pool's arrays are reserved for that much
   up front. A wrong hint costs time or address space, never a wrong pool. */
int32_t pool_read_sized(string_pool *s, gzFile in, uint64_t size_hint);

/* pool_read_sized for the bytes that `read` gives from `source`. */
int32_t pool_read_source(string_pool *s, data_source read, void *source, uint64_t size_hint);

/* Empties `s` and moves the content of `from` into it; `from` is left empty.
   Texts of `from` stay valid, now as texts of `s`. */
void pool_take(string_pool *s, string_pool *from);

/* Highest id read; 0 for an empty pool. */
int32_t pool_count(const string_pool *s);

/* The string with `id`: the static empty text for id 0, null for an id below 0,
   above pool_count or without a string. Valid until the pool is emptied. */
const char *pool_string(const string_pool *s, int32_t id);

/* The tag of string `id`; 0 when there is no such string. */
int32_t pool_tag(const string_pool *s, int32_t id);

/* Number of strings that begin with `prefix`, whatever their tag. */
int32_t pool_prefix_count(const string_pool *s, const char *prefix);

/* Iterator over the strings beginning with `prefix` whose tag shares a bit with
   `mask` (-1 takes every tag), in ascending byte order, the prefix itself
   first. Null when no string path starts with the prefix. Close it before the
   pool is emptied. */
prefix_iterator *pool_iter_open(const string_pool *s, const char *prefix, int32_t mask);

/* Next id, or 0 when finished. Writes the bytes after the prefix into `out`,
   at most out_size bytes with the terminating zero (cut when longer). */
int32_t pool_iter_next(prefix_iterator *it, char *out, int32_t out_size);

void pool_iter_close(prefix_iterator *it);

/* Case-insensitive (code page 1251) substring search over the strings whose
   tag shares a bit with `mask` (-1 takes every string), in ascending id
   order. Never null. Close it before the pool is emptied. */
substring_search *pool_search_open(const string_pool *s, const char *pattern, int32_t mask);

/* Next matching id, or 0 when none is left. Copies the whole string into
   `out`, at most out_size bytes with the terminating zero. */
int32_t pool_search_next(substring_search *ss, char *out, int32_t out_size);

void pool_search_close(substring_search *ss);

#endif
