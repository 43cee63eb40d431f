// A pool file read in pieces (one after the other here, side by side in the
// engine) is the pool one pass makes, byte for byte; damage, and anything else
// the pieces cannot give, leaves the file to that one pass.
#include "STRFpieces.h"
#include "STRFstringpool.h"
#include "catalog_writer.h"
#include "datafiles.h"
#include "poolsplit.h"
#include "poolthreads.h"
#include "stringpool.h"
#include "stringpoolInt.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using PoolPtr = std::unique_ptr<string_pool, decltype(&pool_free)>;

PoolPtr newPool() {
    return PoolPtr(pool_new(), &pool_free);
}

// Everything a pool holds, as bytes, to compare two pools whole.
std::string image(const string_pool *s) {
    std::string out;
    auto add = [&out](const char *name, const void *p, size_t n) {
        out += std::string(name) + " " + std::to_string(n) + ":";
        if (n > 0) {
            out.append(static_cast<const char *>(p), n);
        }
    };
    add("count", &s->count, sizeof s->count);
    add("slots", s->slots, s->nslots * sizeof *s->slots);
    add("sparse", s->sparse, s->nsparse * sizeof *s->sparse);
    add("texts", s->texts, s->text_size);
    add("strings", s->strings, (s->nstrings + 1) * sizeof *s->strings);
    add("sindex", s->sindex, static_cast<size_t>(s->capacity) * sizeof *s->sindex);
    return out;
}

// Where two images first differ, for the failure message.
std::string firstDifference(const std::string &a, const std::string &b) {
    const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (x == a.end() && y == b.end()) {
        return "none";
    }
    const size_t at = static_cast<size_t>(x - a.begin());
    const size_t field = a.rfind(':', at);
    const size_t name = field == std::string::npos ? 0 : a.rfind(' ', a.rfind(' ', field) - 1);
    return "at byte " + std::to_string(at) + " after \"" + a.substr(name + 1, 20) + "\"";
}

const uint8_t *bytesOf(const std::string &s) {
    return reinterpret_cast<const uint8_t *>(s.data());
}

// The file's bytes with the zero bytes the readers may look at past the end.
std::string padded(const std::string &bytes) {
    return bytes + std::string(POOL_MEMORY_PAD, '\0');
}

// The pool read in pieces of about `piece` bytes by `threads` threads (none:
// one after the other); `pieces` tells how many gave it, 0 when one pass
// read it.
PoolPtr readInPieces(const std::string &bytes, size_t piece, uint32_t *pieces, unsigned threads = 0,
                     int32_t expectedRc = 0) {
    const std::string data = padded(bytes);
    size_t size = bytes.size();
    PoolPtr pool = newPool();
    int32_t closed = 1;
    EXPECT_EQ(pool_read_split(pool.get(), pool_bytes_in_memory(bytesOf(data), &size), piece,
                              threads, size, &closed, pieces),
              expectedRc);
    EXPECT_EQ(closed, 0);
    return pool;
}

PoolPtr readInOnePass(const std::string &bytes, int32_t expectedRc = 0) {
    const std::string data = padded(bytes);
    PoolPtr pool = newPool();
    EXPECT_EQ(pool_read_memory(pool.get(), bytesOf(data), bytes.size(), bytes.size()), expectedRc);
    return pool;
}

// Random pools of the shapes catalogues have, written as the tools write them.
class Shapes {
public:
    explicit Shapes(uint32_t seed) : random_(seed) {}

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    std::string word(const std::string &alphabet, size_t most) {
        std::string s;
        for (size_t n = pick(most) + 1; n > 0; --n) {
            s += alphabet[pick(alphabet.size())];
        }
        return s;
    }

    // `n` texts made by `make`, with ids spread over a larger range.
    std::string pool(size_t n, const std::function<std::string()> &make, bool withEmpty = false) {
        catalog::PoolWriter w;
        int32_t id = 1;
        if (withEmpty) {
            w.add(id++, "", 3);
        }
        while (w.size() < n) {
            const std::string text = make();
            if (!text.empty() && !w.contains(text)) {
                w.add(id, text, static_cast<int32_t>(pick(4)));
                id += 1 + static_cast<int32_t>(pick(3));
            }
        }
        return w.bytes();
    }

    // A trie written header by header, with what the tools never write:
    // fillers, ids below 0, ids on entries with children.
    std::string raw(size_t entries) {
        catalog::ByteWriter w;
        w.bytes("STRF");
        nextId_ = 1;
        left_ = entries;
        node(w, 0);
        return w.data();
    }

private:
    void header(catalog::ByteWriter &w, int32_t id, uint8_t first, uint8_t count) {
        w.i32(id);
        if (id != 0) {
            w.i32(static_cast<int32_t>(pick(5)));
        }
        w.u8(first);
        w.u8(count);
    }

    // An entry and its block: its children's headers, then their blocks.
    void node(catalog::ByteWriter &w, size_t depth) {
        const size_t kind = left_ == 0 || depth > 30 ? 0 : pick(10);
        int32_t id = kind < 3 ? nextId_++ : kind == 3 ? -static_cast<int32_t>(1 + pick(9)) : 0;
        if (kind == 0) {
            header(w, id, 0, 0);
            return;
        }
        const uint8_t count = static_cast<uint8_t>(kind < 7 ? 1 + pick(3) : 1 + pick(40));
        const uint8_t first = static_cast<uint8_t>(1 + pick(255 - count));
        header(w, id, first, count);
        left_ = left_ > count ? left_ - count : 0;
        std::vector<catalog::ByteWriter> blocks(count);
        for (uint8_t i = 0; i < count; ++i) {
            if (pick(6) == 0) {
                header(w, 0, 0, 0); // a filler
            } else {
                childNode(w, blocks[i], depth + 1);
            }
        }
        for (const catalog::ByteWriter &b : blocks) {
            w.bytes(b.data());
        }
    }

    // A child's header into `w`, its block into `block`.
    void childNode(catalog::ByteWriter &w, catalog::ByteWriter &block, size_t depth) {
        catalog::ByteWriter whole;
        node(whole, depth);
        const std::string &bytes = whole.data();
        const size_t headerSize = bytes.compare(0, 4, std::string(4, '\0')) == 0 ? 6 : 10;
        w.bytes(std::string_view(bytes).substr(0, headerSize));
        block.bytes(std::string_view(bytes).substr(headerSize));
    }

    std::mt19937 random_;
    int32_t nextId_ = 1;
    size_t left_ = 0;
};

TEST(PoolPieces, PiecesGiveThePoolOnePassMakes) {
    Shapes shapes(20261221);
    const std::string digits = "0123456789";
    auto partNumber = [&] {
        return shapes.word(digits, 2) + "." + shapes.word(digits, 2) + "." +
               shapes.word(digits, 1) + "." + shapes.word(digits, 3);
    };
    auto nested = [&] { return shapes.word("ab", 12); };
    auto longText = [&] { return std::string(shapes.pick(3000), 'k') + shapes.word("xyz", 40); };
    auto wide = [&] { return shapes.word(std::string("\x01\x7f\xc0\xff", 4) + digits, 3); };
    const std::vector<std::pair<const char *, std::string>> files = {
        {"part numbers", shapes.pool(3000, partNumber)},
        {"ids along the way", shapes.pool(1500, nested, true)},
        {"long chains", shapes.pool(60, longText)},
        {"wide blocks", shapes.pool(1200, wide)},
        {"hand-made shapes", shapes.raw(6000)},
        {"hand-made shapes, small", shapes.raw(300)},
    };
    for (const auto &[name, bytes] : files) {
        const std::string once = image(readInOnePass(bytes).get());
        for (size_t piece : {8, 40, 300, 4000, 1 << 20}) {
            for (unsigned threads : {0, 3}) {
                uint32_t pieces = 0;
                PoolPtr pool = readInPieces(bytes, piece, &pieces, threads);
                const std::string got = image(pool.get());
                EXPECT_TRUE(got == once) << name << ", pieces of " << piece << ", " << threads
                                         << " threads: " << firstDifference(got, once);
                if (piece == 8) {
                    EXPECT_GT(pieces, 1u) << name << ": the file is cut";
                }
            }
        }
    }
}

// A hand-made file: the root's children a, b, ... with one child each of
// the ids given, which ends in a leaf with that id.
std::string blocks(const std::vector<std::vector<int32_t>> &ids) {
    catalog::ByteWriter w;
    w.bytes("STRF");
    auto header = [&w](int32_t id, uint8_t first, uint8_t count) {
        w.i32(id);
        if (id != 0) {
            w.i32(0);
        }
        w.u8(first);
        w.u8(count);
    };
    header(0, 'a', static_cast<uint8_t>(ids.size()));
    for (const std::vector<int32_t> &block : ids) {
        header(0, 'a', static_cast<uint8_t>(block.size()));
    }
    for (const std::vector<int32_t> &block : ids) {
        for (size_t i = 0; i < block.size(); ++i) {
            header(0, 'x', 1);
        }
        for (int32_t id : block) {
            header(id, 0, 0);
        }
    }
    return w.data();
}

std::vector<int32_t> idsFrom(int32_t first, int32_t n) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < n; ++i) {
        ids.push_back(first + i);
    }
    return ids;
}

TEST(PoolPieces, DamageAndEarlyEndsAreLeftToOnePass) {
    const auto a = idsFrom(1, 40), b = idsFrom(100, 40), c = idsFrom(200, 40);
    auto withId = [](std::vector<int32_t> ids, size_t at, int32_t id) {
        ids[at] = id;
        return ids;
    };
    const std::string whole = blocks({a, b, c});
    uint32_t pieces = 0;
    readInPieces(whole, 64, &pieces);
    ASSERT_GT(pieces, 1u) << "the fixture is read in pieces";
    struct Case {
        const char *name;
        std::string bytes;
        int32_t rc; // of one pass
    };
    const std::vector<Case> cases = {
        {"an id in two pieces", blocks({a, withId(b, 7, 3), c}), -1},
        {"an id twice in one piece", blocks({a, withId(b, 3, 101), c}), -1},
        {"an id past the limit", blocks({a, withId(b, 7, 1 << 24), c}), -1},
        {"a zero byte in a string",
         [&] {
             std::string bytes = whole;
             bytes[4 + 4] = 0; // the root's first child is byte 0
             return bytes;
         }(),
         -1},
        {"the file ends in a piece", whole.substr(0, whole.size() - 200), 0},
        {"the file ends in a header", whole.substr(0, whole.size() - 3), 0},
    };
    for (const Case &k : cases) {
        const std::string once = image(readInOnePass(k.bytes, k.rc).get());
        const std::string got = image(readInPieces(k.bytes, 64, &pieces, 0, k.rc).get());
        EXPECT_EQ(pieces, 0u) << k.name;
        EXPECT_TRUE(got == once) << k.name << ": " << firstDifference(got, once);
    }
}

using kvtest::TempFile;

struct Read {
    int32_t rc;
    std::string image;
};

Read throughTheEngine(const std::string &file) {
    TempFile f(file);
    PoolPtr pool = newPool();
    const int32_t rc = data_read_pool(pool.get(), f.c_str());
    return Read{rc, image(pool.get())};
}

Read throughTheGzipReader(const std::string &file) {
    TempFile f(file);
    PoolPtr pool = newPool();
    gzFile in = data_gzopen(f.c_str());
    const int32_t rc = pool_read(pool.get(), in) < 0 ? -1 : 0;
    gzclose(in);
    return Read{rc, image(pool.get())};
}

// A pool file large enough to be read on several threads, and a copy of it
// with an id used twice far apart.
struct LargePool {
    std::string bytes;
    std::string twice;
};

const LargePool &largePool() {
    static const LargePool pool = [] {
        Shapes shapes(7);
        const std::string digits = "0123456789ABCDEF";
        catalog::PoolWriter w;
        for (int32_t id = 1; w.size() < 60000; ++id) {
            const std::string text = shapes.word(digits, 6) + "-" + shapes.word(digits, 40);
            if (!w.contains(text)) {
                w.add(w.size() == 55000 ? 0xABCDEF : id, text, id % 3);
            }
        }
        // The string with the marker id gets the id of an early one.
        std::string twice = w.bytes();
        const std::string marker("\xEF\xCD\xAB\x00", 4);
        const size_t at = twice.find(marker);
        twice.replace(at, 4, std::string("\x05\x00\x00\x00", 4));
        return LargePool{w.bytes(), twice};
    }();
    return pool;
}

TEST(PoolThreads, LargeFilesReadAsThroughTheGzipReader) {
    const LargePool &large = largePool();
    ASSERT_GE(large.bytes.size(), POOL_THREADS_MIN) << "the file is read on several threads";
    const std::string packed = catalog::gzip(large.bytes);
    std::string flipped = packed;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const size_t half = large.bytes.size() / 2;
    struct Case {
        const char *name;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"intact", packed},
        {"an id used twice", catalog::gzip(large.twice)},
        {"damaged", flipped},
        {"cut short", packed.substr(0, packed.size() - 1000)},
        {"two members",
         catalog::gzip(large.bytes.substr(0, half)) + catalog::gzip(large.bytes.substr(half))},
    };
    for (const Case &c : cases) {
        const Read engine = throughTheEngine(c.file);
        const Read reference = throughTheGzipReader(c.file);
        EXPECT_EQ(engine.rc, reference.rc) << c.name;
        EXPECT_TRUE(engine.image == reference.image)
            << c.name << ": " << firstDifference(engine.image, reference.image);
    }
    EXPECT_EQ(throughTheEngine(packed).rc, 0);
    EXPECT_EQ(throughTheEngine(catalog::gzip(large.twice)).rc, -1);
}

} // namespace
