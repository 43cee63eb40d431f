#include "datafiles.h"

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
    if (in)
        gzbuffer(in, GZ_BUFFER_SIZE);
    return in;
}

int32_t data_read_pool(string_pool *s, const char *path) {
    gzFile in = data_gzopen(path);
    if (!in)
        return -1;
    int32_t r = pool_read(s, in);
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
    if (kv_fseek(f, 0, SEEK_END) != 0)
        return -1;
    return (int64_t)kv_ftell(f);
}

int64_t file_read_at(FILE *f, int64_t offset, void *buffer, int64_t n) {
    if (offset < 0 || n <= 0 || kv_fseek(f, offset, SEEK_SET) != 0)
        return 0;
    return (int64_t)fread(buffer, 1, (size_t)n, f);
}
