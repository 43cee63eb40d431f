#include "poolthreads.h"

#include "STRFpieces.h"
#include "STRFstringpool.h"
#include "arena.h"
#include "gunzip.h"
#include "mapped.h"
#include "parallel.h"
#include "poolsplit.h"

#include <deque>
#include <stdint.h>
#include <thread>
#include <vector>


namespace {

enum : uint32_t {
    MOST_THREADS = 4,           /* readers of pieces: they keep up with the decoder */
    PIECE_SIZE = 256u << 10,    /* bytes of a piece */
    SLACK = 64u << 10,          /* room beyond the hint, so that a right hint never fills it */
    ARENA_FACTOR = 8,           /* bytes of the pieces' arena per inflated byte */
};

size_t wait_inflated(void *stream, size_t want) {
    return gunzip_wait(static_cast<gunzip_stream *>(stream), want);
}

/* A piece to read, or to copy into the pool. */
struct piece_job {
    pool_piece *piece;
    const uint8_t *data;
    size_t limit;
    string_pool *pool;
};

struct threads_read {
    work_queue *workers;
    pool_arena *arena; /* of the pieces */
    const uint8_t *data;
    std::deque<pool_piece> pieces;
    std::deque<piece_job> jobs;
};

void read_piece(void *arg) {
    piece_job *job = static_cast<piece_job *>(arg);
    pool_read_piece(job->piece, job->data, job->limit);
}

void copy_piece(void *arg) {
    piece_job *job = static_cast<piece_job *>(arg);
    pool_copy_piece(job->pool, job->piece);
}

void piece_found(void *context, pool_piece *piece, size_t limit) {
    threads_read *t = static_cast<threads_read *>(context);
    piece->part.arena = t->arena;
    t->jobs.push_back(piece_job{piece, t->data, limit, NULL});
    t->workers->post(read_piece, &t->jobs.back());
}

/* Reads the inflated bytes with the pieces read already; false when one pass
   must read them. */
bool read_with_pieces(string_pool *s, threads_read *t, size_t size, uint64_t hint) {
    std::vector<pool_piece *> pieces;
    for (pool_piece &piece : t->pieces) {
        pieces.push_back(&piece);
    }
    uint32_t n = static_cast<uint32_t>(pieces.size());
    if (!pool_place_pieces(s, t->data, size, pieces.data(), n, hint)) {
        return false;
    }
    t->jobs.clear();
    for (pool_piece *piece : pieces) {
        t->jobs.push_back(piece_job{piece, t->data, 0, s});
        t->workers->post(copy_piece, &t->jobs.back());
    }
    t->workers->wait();
    return pool_finish_pieces(s, pieces.data(), n);
}

/* Inflates into `data` while the pieces are found and read, then reads the
   pool into `fresh`. Returns as pool_read_threads does. */
int32_t read_inflating(string_pool *fresh, gunzip_stream *in, uint8_t *data, uint64_t hint,
                       unsigned threads) {
    work_queue workers(threads);
    /* Room for every piece's arrays as they are first reserved, and more. */
    pool_arena *arena = arena_new(static_cast<size_t>(hint) * ARENA_FACTOR);
    threads_read t{&workers, arena, data, {}, {}};

    split_input input{data, wait_inflated, in};
    bool walked =
        pool_split(input, split_sizes{PIECE_SIZE, 2 * PIECE_SIZE}, &t.pieces, piece_found, &t);
    size_t size = gunzip_wait(in, SIZE_MAX);
    int32_t intact = gunzip_close(in);
    workers.wait();
    int32_t r = 0;
    if (intact == 0 && !(walked && read_with_pieces(fresh, &t, size, hint))) {
        r = pool_read_memory(fresh, data, size, hint);
    }
    for (pool_piece &piece : t.pieces) {
        pool_piece_free(&piece);
    }
    arena_delete(arena);
    return intact == -2 ? 2 : intact < 0 ? 1 : r;
}

} // namespace

int32_t pool_read_threads(string_pool *s, const char *path, uint64_t size_hint) {
    unsigned cores = std::thread::hardware_concurrency();
    if (size_hint < POOL_THREADS_MIN || size_hint > POOL_HINT_LIMIT || cores < 2) {
        return 2;
    }
    size_t capacity = static_cast<size_t>(size_hint) + SLACK;
    size_t bytes = capacity + POOL_MEMORY_PAD;
    /* Mapped, as the C library's own mapping of it would, once freed, keep
       later large blocks resident. */
    uint8_t *data = static_cast<uint8_t *>(mapped_alloc(bytes, true));

    if (!data) {
        return 2;
    }
    gunzip_stream *in = gunzip_open_whole(path, data, capacity);
    if (!in) {
        mapped_free(data);
        return 2;
    }
    unsigned threads = cores - 1 < MOST_THREADS ? cores - 1 : MOST_THREADS;
    string_pool *fresh = pool_new();
    int32_t r = read_inflating(fresh, in, data, size_hint, threads);
    mapped_free(data);
    if (r == 0 || r == -1) {
        pool_take(s, fresh);
    }
    pool_free(fresh);
    return r < 0 ? -1 : r;
}
