/*
 * The decoder thread reads the compressed file in pieces, inflates its
 * members one after the other into a ring of SLOTS blocks and hands each full
 * block to the reader; it waits while every block is full or being read, so
 * the memory stays at a few small blocks whatever the file's size. The blocks
 * are kept too small for the C library to map each on its own: freeing such
 * a mapping would make it keep later large blocks in its heap, where they
 * stay resident. Both decoders check each member's CRC-32 and ISIZE, as the
 * gzip reader does. Once the reader has stopped, blocks are reused unread:
 * the decoder still goes to the end of the file to tell whether it was
 * intact.
 */
#include "gunzip.h"

#include "datafiles.h"

#include <condition_variable>
#include <mutex>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <system_error>
#include <thread>

#if defined(KOLVEX_INFLATE_ISAL)
#include <isa-l/igzip_lib.h>
#else
#include <zlib.h>
#endif

namespace {

enum : uint32_t {
    SLOTS = 16,                   /* blocks of the ring */
    SLOT_SIZE = 64u << 10,        /* bytes of a block, and of a piece of compressed input */
    MEMBER_START = 4,             /* bytes that tell how a member begins */
    THREAD_MIN_SIZE = 256u << 10, /* smaller files read faster than a thread starts */
    HEADER_FLAGS = 0x1F,          /* FTEXT, FHCRC, FEXTRA, FNAME, FCOMMENT */
};

enum stream_state { RUNNING, INTACT, DAMAGED };

} // namespace

struct gunzip_stream {
    FILE *file;        /* decoder: the compressed file */
    uint8_t *input;    /* decoder: SLOT_SIZE bytes read from it */
    uint32_t in_start; /* decoder: first unused byte of input */
    uint32_t in_end;   /* decoder: end of the bytes read */
    bool in_eof;       /* decoder: the file has no more bytes */
    std::thread decoder;
    std::mutex lock;
    std::condition_variable changed;
    uint8_t *ring[SLOTS];    /* blocks of SLOT_SIZE bytes */
    uint32_t lengths[SLOTS]; /* bytes in each full block */
    uint32_t ready;          /* full blocks the reader has not given back; guarded */
    stream_state state;      /* guarded */
    bool closing;            /* the reader has stopped; guarded */
    uint32_t head;           /* reader: block being read, when holding */
    uint32_t read_pos;       /* reader: next byte in it */
    bool holding;            /* reader: holds block head */
    uint32_t tail;           /* decoder: block being filled */
    uint32_t written;        /* decoder: bytes in it */
};

namespace {

/* Hands the block being filled to the reader and waits for a free one; after
   the reader has stopped, the block is only emptied. */
void publish(gunzip_stream *s) {
    std::unique_lock<std::mutex> guard(s->lock);
    if (!s->closing) {
        s->lengths[s->tail] = s->written;
        s->tail = (s->tail + 1) % SLOTS;
        s->ready++;
        s->changed.notify_all();
        s->changed.wait(guard, [s] { return s->ready < SLOTS || s->closing; });
    }
    s->written = 0;
}

/* Room for the decoder's next output, at least one byte. */
uint8_t *out_room(gunzip_stream *s, uint32_t *room) {
    if (s->written == SLOT_SIZE) {
        publish(s);
    }
    *room = SLOT_SIZE - s->written;
    return s->ring[s->tail] + s->written;
}

/* Moves the unused input to the front and reads behind it. */
void refill(gunzip_stream *s) {
    uint32_t kept = s->in_end - s->in_start;
    memmove(s->input, s->input + s->in_start, kept);
    size_t got = s->in_eof ? 0 : fread(s->input + kept, 1, SLOT_SIZE - kept, s->file);
    s->in_eof = s->in_eof || got < SLOT_SIZE - kept;
    s->in_start = 0;
    s->in_end = kept + (uint32_t)got;
}

/* The unused input, read when none is left; false at the end of the file. */
bool input_left(gunzip_stream *s, uint8_t **next, uint32_t *n) {
    if (s->in_start == s->in_end) {
        refill(s);
    }
    *next = s->input + s->in_start;
    *n = s->in_end - s->in_start;
    return *n > 0;
}

void input_used(gunzip_stream *s, const uint8_t *next) {
    s->in_start = (uint32_t)(next - s->input);
}

#if defined(KOLVEX_INFLATE_ISAL)

/* Inflates the member at the input; false when it is damaged or cut short. */
bool inflate_member(gunzip_stream *s) {
    inflate_state *st = (inflate_state *)malloc(sizeof *st);
    if (!st) {
        return false;
    }
    isal_inflate_init(st);
    st->crc_flag = ISAL_GZIP;
    bool intact = false;
    for (;;) {
        uint32_t room;
        bool more = input_left(s, &st->next_in, &st->avail_in);
        st->next_out = out_room(s, &room);
        st->avail_out = room;
        int rc = isal_inflate(st);
        input_used(s, st->next_in);
        s->written += room - st->avail_out;
        if (rc != ISAL_DECOMP_OK) {
            break;
        }
        if (st->block_state == ISAL_BLOCK_FINISH) {
            intact = true;
            break;
        }
        if (!more && st->avail_out != 0) {
            break; /* the file ends inside the member */
        }
    }
    free(st);
    return intact;
}

const char decoder_name[] = "isa-l";

#else

bool inflate_member(gunzip_stream *s) {
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) {
        return false;
    }
    bool intact = false;
    for (;;) {
        uint32_t room, n;
        uint8_t *next;
        bool more = input_left(s, &next, &n);
        z.next_in = next;
        z.avail_in = n;
        z.next_out = out_room(s, &room);
        z.avail_out = room;
        int rc = inflate(&z, Z_NO_FLUSH);
        input_used(s, z.next_in);
        s->written += room - z.avail_out;
        if (rc == Z_STREAM_END) {
            intact = true;
            break;
        }
        if ((rc != Z_OK && rc != Z_BUF_ERROR) || (!more && z.avail_out != 0)) {
            break;
        }
    }
    inflateEnd(&z);
    return intact;
}

const char decoder_name[] = "zlib";

#endif

/* True when the input begins with a member header that both decoders read
   alike: the magic, deflate, and no flag beyond the known ones. */
bool member_starts(gunzip_stream *s) {
    if (s->in_end - s->in_start < MEMBER_START) {
        refill(s);
    }
    const uint8_t *p = s->input + s->in_start;
    return s->in_end - s->in_start >= MEMBER_START && p[0] == 0x1F && p[1] == 0x8B && p[2] == 8 &&
           (p[3] & ~HEADER_FLAGS) == 0;
}

/* Inflates every member of the file; false unless all of them are intact
   and nothing follows the last. */
bool inflate_members(gunzip_stream *s) {
    do {
        if (!member_starts(s) || !inflate_member(s)) {
            return false;
        }
        if (s->in_start == s->in_end) {
            refill(s);
        }
    } while (s->in_start < s->in_end);
    return true;
}

/* The decoder thread's work. */
void decode(gunzip_stream *s) {
    bool intact = inflate_members(s);
    if (intact && s->written > 0) {
        publish(s);
    }
    std::lock_guard<std::mutex> guard(s->lock);
    s->state = intact ? INTACT : DAMAGED;
    s->changed.notify_all();
}

/* Takes the next full block for the reader; false at the end of the stream
   or after a failure. */
bool take_block(gunzip_stream *s) {
    std::unique_lock<std::mutex> guard(s->lock);
    if (s->holding) {
        s->head = (s->head + 1) % SLOTS;
        s->ready--;
        s->holding = false;
        s->changed.notify_all();
    }
    s->changed.wait(guard, [s] { return s->ready > 0 || s->state != RUNNING; });
    if (s->state == DAMAGED || s->ready == 0) {
        return false;
    }
    s->holding = true;
    s->read_pos = 0;
    return true;
}

/* Frees the stream's blocks and closes its file. */
void release(gunzip_stream *s) {
    for (uint8_t *block : s->ring) {
        free(block);
    }
    free(s->input);
    if (s->file) {
        fclose(s->file);
    }
    delete s;
}

} // namespace

gunzip_stream *gunzip_open(const char *path) {
    gunzip_stream *s = new (std::nothrow) gunzip_stream();
    if (!s) {
        return NULL;
    }
    bool ready = (s->file = fopen(path, "rb")) != NULL && file_size(s->file) >= THREAD_MIN_SIZE &&
                 fseek(s->file, 0, SEEK_SET) == 0 &&
                 (s->input = (uint8_t *)malloc(SLOT_SIZE)) != NULL;
    for (uint8_t *&block : s->ring) {
        ready = ready && (block = (uint8_t *)malloc(SLOT_SIZE)) != NULL;
    }
    if (ready && member_starts(s)) {
        try {
            s->decoder = std::thread(decode, s);
            return s;
        } catch (const std::system_error &) {
        }
    }
    release(s);
    return NULL;
}

int gunzip_read(void *stream, void *buffer, unsigned n) {
    gunzip_stream *s = (gunzip_stream *)stream;
    uint8_t *out = (uint8_t *)buffer;
    unsigned got = 0;
    while (got < n) {
        if (!s->holding || s->read_pos == s->lengths[s->head]) {
            if (!take_block(s)) {
                break;
            }
            continue;
        }
        uint32_t left = s->lengths[s->head] - s->read_pos;
        uint32_t step = n - got < left ? n - got : left;
        memcpy(out + got, s->ring[s->head] + s->read_pos, step);
        s->read_pos += step;
        got += step;
    }
    return (int)got;
}

int32_t gunzip_close(gunzip_stream *s) {
    if (!s) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> guard(s->lock);
        s->closing = true;
        s->changed.notify_all();
    }
    s->decoder.join();
    int32_t result = s->state == INTACT ? 0 : -1;
    release(s);
    return result;
}

const char *gunzip_decoder(void) {
    return decoder_name;
}
