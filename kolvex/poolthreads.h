/*
 * Reading a large pool file on several threads: one inflates the whole file
 * into memory (gunzip_open_whole), the calling thread finds its pieces as the
 * bytes come (poolsplit.h) and the others read each piece as it is found
 * (STRFpieces.h). Once the file is inflated and intact, the calling thread
 * reads the rest, taking the pieces in, and the pieces are copied into the
 * pool side by side. The pool is the one a single pass over the bytes makes;
 * when the pieces cannot give it, that single pass is made.
 */
#ifndef KOLVEX_POOLTHREADS_H
#define KOLVEX_POOLTHREADS_H

#include "stringpool.h"

#include <stddef.h>
#include <stdint.h>

enum : uint32_t {
    POOL_THREADS_MIN = 8u << 20,  /* inflated bytes below which one pass is faster */
    POOL_PIECE_SIZE = 256u << 10, /* bytes of a piece */
};

/* Threads that read the pieces of a large pool: the processors left by the
   decoder and the walk, at most four, which keep up with the decoder; none
   with fewer than four processors. Each large pool counts them alone: in a
   catalogue only ndata.bin and a model's own pool are that large, and the
   two are never read at the same time. */
unsigned pool_reader_threads(void);

/* Reads the pool file at `path`, expected to inflate to `size_hint` bytes,
   into `s`. Returns 0 or -1 as data_read_pool does; 1 when the file is no
   intact gzip file, which the gzip reader must read; 2 when this way does not
   apply (a small file, fewer than four processors, a file that inflates to more than
   the hint) and the file is to be read as it inflates. */
int32_t pool_read_threads(string_pool *s, const char *path, uint64_t size_hint);

/* The bytes of a pool file as they come (see split_input), padded with
   POOL_MEMORY_PAD zero bytes. */
struct pool_bytes {
    const uint8_t *data;
    size_t (*wait)(void *source, size_t want);
    /* Called once every byte is there: 0 when they are to be read, else what
       is put in *closed. */
    int32_t (*close)(void *source);
    void *source;
};

/* The `*size` bytes at `data`, all there and whole (the tests', the fuzzer's
   and the benchmarks' source); `size` must outlive the reads. */
pool_bytes pool_bytes_in_memory(const uint8_t *data, size_t *size);

/* Reads the pool from `in` into `s` with pieces of about `piece` bytes found
   as the bytes come and read on `threads` threads (none: here, one after the
   other), or in one pass when the pieces cannot give it; `*pieces` (null
   allowed) tells how many pieces gave it, 0 for one pass. Returns what
   pool_read_memory returns, or 0 with the pool untouched when `*closed` is
   not 0. */
int32_t pool_read_split(string_pool *s, const pool_bytes &in, size_t piece, unsigned threads,
                        uint64_t size_hint, int32_t *closed, uint32_t *pieces);

#endif
