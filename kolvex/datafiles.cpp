#include "datafiles.h"

#include "gunzip.h"
#include "stringpool.h"

#include <stdarg.h>

/* zlib's input buffer: the files are read in a few large pieces. */
enum { GZ_BUFFER_SIZE = 128 * 1024 };

int32_t data_path(char *out, const char *format, ...) {
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, DATA_PATH_SIZE, format, args);
    va_end(args);
    if (n < 0 || n >= DATA_PATH_SIZE) {
        out[0] = 0;
        return -1;
    }
    return 0;
}

gzFile data_gzopen(const char *path) {
    gzFile in = gzopen(path, "rb");
    if (in) {
        gzbuffer(in, GZ_BUFFER_SIZE);
    }
    return in;
}

/* Deflate expands a stream by at most about this factor. */
enum { GZ_MAX_RATIO = 1032 };

uint64_t data_size_hint(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) {
        return 0;
    }
    unsigned char head[2] = {0, 0}, isize[4];
    int64_t size = file_size(f);
    uint64_t hint = size > 0 ? (uint64_t)size : 0;
    if (file_read_at(f, 0, head, 2) == 2 && head[0] == 0x1F && head[1] == 0x8B &&
        file_read_at(f, size - 4, isize, 4) == 4) {
        uint64_t told = (uint32_t)le32(isize);
        hint = told < hint * GZ_MAX_RATIO ? told : hint * GZ_MAX_RATIO;
    }
    fclose(f);
    return hint;
}

int data_gzread(void *source, void *buffer, unsigned n) {
    return gzread((gzFile)source, buffer, n);
}

/* The pool inflated while it is parsed, into a pool of its own so that `s`
   stays as it is when the file turns out not to be intact. Returns what
   data_read_pool returns, or 1 when the gzip reader must read the file. */
static int32_t read_pool_inflating(string_pool *s, const char *path, uint64_t hint) {
    gunzip_stream *in = gunzip_open(path);
    if (!in) {
        return 1;
    }
    string_pool *fresh = pool_new();
    int32_t r = pool_read_source(fresh, gunzip_read, in, hint);
    int32_t intact = gunzip_close(in);
    if (intact == 0 && r != -2) { /* a wrong magic leaves the pool as it was */
        pool_take(s, fresh);
    }
    pool_free(fresh);
    if (intact < 0) {
        return 1;
    }
    return r < 0 ? -1 : 0;
}

int32_t data_read_pool(string_pool *s, const char *path) {
    uint64_t hint = data_size_hint(path);
    int32_t r = read_pool_inflating(s, path, hint);
    if (r != 1) {
        return r;
    }
    gzFile in = data_gzopen(path);
    if (!in) {
        return -1;
    }
    r = pool_read_sized(s, in, hint);
    gzclose(in);
    return r < 0 ? -1 : 0;
}

#if defined(_WIN32)
#define kv_fseek _fseeki64
#define kv_ftell _ftelli64
#else
#define kv_fseek fseeko
#define kv_ftell ftello
#endif

int64_t file_size(FILE *f) {
    if (kv_fseek(f, 0, SEEK_END) != 0) {
        return -1;
    }
    return (int64_t)kv_ftell(f);
}

int64_t file_read_at(FILE *f, int64_t offset, void *buffer, int64_t n) {
    if (offset < 0 || n <= 0 || kv_fseek(f, offset, SEEK_SET) != 0) {
        return 0;
    }
    return (int64_t)fread(buffer, 1, (size_t)n, f);
}
