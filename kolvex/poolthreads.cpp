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
#include <vector>

namespace {

enum : uint32_t {
    MOST_THREADS = 4,   /* readers of pieces */
    MIN_PROCESSORS = 4, /* with fewer, the walk and the readers would share one with
                           the decoder: the file is read as it inflates */
    SLACK = 64u << 10,  /* room beyond the hint, so that a right hint never fills it */
    ARENA_FACTOR = 8,   /* bytes of the pieces' arena per inflated byte */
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
    uint64_t *ids;     /* the bitmap of ids used, shared by the pieces */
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
    piece->ids = t->ids;
    t->jobs.push_back(piece_job{piece, t->data, limit, NULL});
    t->workers->post(read_piece, &t->jobs.back());
}

/* Reads the bytes with the pieces read already; false when one pass must
   read them. */
bool read_with_pieces(string_pool *s, threads_read *t, size_t size) {
    std::vector<pool_piece *> pieces;
    for (pool_piece &piece : t->pieces) {
        pieces.push_back(&piece);
    }
    uint32_t n = static_cast<uint32_t>(pieces.size());
    if (!pool_place_pieces(s, t->data, size, pieces.data(), n, t->ids)) {
        return false;
    }
    t->jobs.clear();
    for (pool_piece *piece : pieces) {
        t->jobs.push_back(piece_job{piece, t->data, 0, s});
        t->workers->post(copy_piece, &t->jobs.back());
    }
    t->workers->wait();
    return pool_finish_pieces(s);
}

int32_t close_inflated(void *stream) {
    return gunzip_close(static_cast<gunzip_stream *>(stream));
}

size_t wait_in_memory(void *size, size_t) {
    return *static_cast<size_t *>(size);
}

int32_t close_in_memory(void *) {
    return 0;
}

} // namespace

pool_bytes pool_bytes_in_memory(const uint8_t *data, size_t *size) {
    return pool_bytes{data, wait_in_memory, close_in_memory, size};
}

int32_t pool_read_split(string_pool *s, const pool_bytes &in, size_t piece, unsigned threads,
                        uint64_t size_hint, int32_t *closed, uint32_t *pieces) {
    work_queue workers(threads);
    /* Room for every piece's arrays, which fill the arena from its start. */
    pool_arena *arena = arena_new(static_cast<size_t>(size_hint) * ARENA_FACTOR, true);
    uint64_t *ids = static_cast<uint64_t *>(mapped_alloc(POOL_IDS_WORDS * sizeof(uint64_t), false));
    threads_read t{&workers, arena, ids, in.data, {}, {}};
    split_input input{in.data, in.wait, in.source};
    /* Without the shared bitmap the pieces could not tell an id used twice. */
    bool walked =
        ids && pool_split(input, split_sizes{piece, 2 * piece}, &t.pieces, piece_found, &t);
    size_t size = in.wait(in.source, SIZE_MAX);
    *closed = in.close(in.source);
    workers.wait();
    bool read = *closed == 0 && walked && read_with_pieces(s, &t, size);
    if (pieces) {
        *pieces = read ? static_cast<uint32_t>(t.pieces.size()) : 0;
    }
    int32_t r = *closed != 0 || read ? 0 : pool_read_memory(s, in.data, size, size_hint);
    for (pool_piece &p : t.pieces) {
        pool_piece_free(&p);
    }
    arena_delete(arena);
    mapped_free(ids);
    return r;
}

unsigned pool_reader_threads(void) {
    unsigned cores = processors_available();
    if (cores < MIN_PROCESSORS) {
        return 0;
    }
    return cores - 2 < MOST_THREADS ? cores - 2 : MOST_THREADS;
}

int32_t pool_read_threads(string_pool *s, const char *path, uint64_t size_hint) {
    if (size_hint < POOL_THREADS_MIN || size_hint > POOL_HINT_LIMIT) {
        return 2; /* the common case, before asking the system for processors */
    }
    unsigned threads = pool_reader_threads();
    if (threads == 0) {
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
    string_pool *fresh = pool_new();
    int32_t closed;
    int32_t r = pool_read_split(fresh, pool_bytes{data, wait_inflated, close_inflated, in},
                                POOL_PIECE_SIZE, threads, size_hint, &closed, nullptr);
    mapped_free(data);
    if (closed == 0 && r != -2) { /* a wrong magic leaves the pool as it was */
        pool_take(s, fresh);
    }
    pool_free(fresh);
    if (closed != 0) {
        return closed == -2 ? 2 : 1; /* larger than the hint; not intact */
    }
    return r < 0 ? -1 : 0;
}
