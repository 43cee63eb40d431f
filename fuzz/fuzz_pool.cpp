// Fuzzes the string pool reader and every look-up on what it read. First
// byte: bit 0 keeps the input's own magic (else "STRF" is put in front), bit 1
// gzips the rest, bit 2 then cuts the gzip stream in half. The answers are
// checked against each other: an iterator yields exactly the prefix count,
// each remainder completes its string, each search hit holds the pattern,
// and the engine's data file reader gives the pool the gzip reader gives.
#include "catalog_writer.h"
#include "cp1251.h"
#include "datafiles.h"
#include "stringpool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int stepBudget = 2000;
constexpr int32_t bufferSize = 10001;

void check(bool ok) {
    if (!ok) {
        abort();
    }
}

// The in-memory file the inputs are written to.
int poolFile() {
    static const int fd = memfd_create("pool", 0);
    return fd;
}

// Reads `bytes` through the gzip reader from an in-memory file.
int32_t readPool(string_pool *s, const std::string &bytes) {
    const int fd = poolFile();
    check(fd >= 0 && ftruncate(fd, 0) == 0);
    check(pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()));
    check(lseek(fd, 0, SEEK_SET) == 0);
    gzFile in = gzdopen(dup(fd), "rb");
    check(in != nullptr);
    int32_t rc = pool_read(s, in);
    gzclose(in);
    return rc;
}

void iterate(const string_pool *s, const std::string &prefix, int32_t mask) {
    prefix_iterator *it = pool_iter_open(s, prefix.c_str(), mask);
    if (!it) {
        return;
    }
    static char out[bufferSize];
    int32_t yielded = 0;
    int steps = 0;
    while (int32_t id = pool_iter_next(it, out, bufferSize)) {
        const char *text = pool_string(s, id);
        check(text != nullptr);
        check(prefix + out == std::string(text).substr(0, prefix.size() + bufferSize - 1));
        check(mask == -1 || (pool_tag(s, id) & mask) != 0);
        yielded++;
        if (++steps == stepBudget) {
            break;
        }
    }
    if (mask == -1 && steps < stepBudget) {
        check(yielded == pool_prefix_count(s, prefix.c_str()));
    }
    pool_iter_close(it);
}

std::string folded(std::string s) {
    for (char &c : s) {
        c = static_cast<char>(cp1251.lower[static_cast<uint8_t>(c)]);
    }
    return s;
}

void search(const string_pool *s, const std::string &pattern, int32_t mask) {
    substring_search *ss = pool_search_open(s, pattern.c_str(), mask);
    check(ss != nullptr);
    static char out[bufferSize];
    int32_t last = 0;
    for (int steps = 0; steps < stepBudget; steps++) {
        int32_t id = pool_search_next(ss, out, bufferSize);
        if (id == 0) {
            break;
        }
        check(id > last);
        last = id;
        const char *text = pool_string(s, id);
        check(text != nullptr && *text != 0);
        check(folded(text).find(folded(pattern)) != std::string::npos);
        check(mask == -1 || (pool_tag(s, id) & mask) != 0);
    }
    pool_search_close(ss);
}

} // namespace

// The same file read as the engine reads a data file (inflated on a decoder
// thread when the gzip stream is intact, else through the gzip reader) gives
// the same pool and the same result.
void checkDataReader(const string_pool *s, int32_t rc) {
    string_pool *t = pool_new();
    const std::string path = "/proc/self/fd/" + std::to_string(poolFile());
    check(data_read_pool(t, path.c_str()) == (rc < 0 ? -1 : 0));
    check(pool_count(t) == pool_count(s));
    for (int32_t id = 1; id <= pool_count(s) && id < 4096; id++) {
        const char *a = pool_string(s, id);
        const char *b = pool_string(t, id);
        check((a == nullptr) == (b == nullptr) && (!a || strcmp(a, b) == 0));
        check(pool_tag(s, id) == pool_tag(t, id));
    }
    pool_free(t);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    std::string bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    if (!(flags & 1)) {
        bytes = "STRF" + bytes;
    }
    if (flags & 2) {
        bytes = catalog::gzip(bytes);
        if (flags & 4) {
            bytes.resize(bytes.size() / 2);
        }
    }

    string_pool *s = pool_new();
    checkDataReader(s, readPool(s, bytes));
    std::vector<std::string> texts;
    const int32_t count = pool_count(s);
    check(pool_string(s, 0) && !pool_string(s, -1) && !pool_string(s, count + 1));
    for (int32_t id = 1; id <= count && id < 4096 && texts.size() < 16; id++) {
        pool_tag(s, id);
        if (const char *text = pool_string(s, id)) {
            texts.push_back(text);
        }
    }
    texts.push_back("");
    for (size_t i = 0; i < texts.size(); i++) {
        const std::string &text = texts[i];
        for (size_t n = 0; n <= text.size() && n < 4; n++) {
            const std::string prefix = text.substr(0, text.size() - n);
            iterate(s, prefix, -1);
            iterate(s, prefix, flags >> 3);
            if (i < 8) /* a search visits every id up to the highest */
                search(s, prefix.substr(prefix.size() / 2), n == 0 ? -1 : 2);
        }
    }
    search(s, folded(bytes.substr(bytes.size() / 2, 3).c_str()), -1);
    pool_free(s);
    return 0;
}
