// The inflating reader of the data files: it stands for the gzip reader only
// on intact files, and the pools and trees read through it are the ones the
// gzip reader gives, damaged files included.
#include "catalog_writer.h"
#include "datafiles.h"
#include "gunzip.h"
#include "stringpool.h"
#include "temp_file.h"
#include "tree.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

using kvtest::TempFile;

// What the inflating reader gives for a whole file: its bytes when it tells
// the file was intact, nullopt else.
std::optional<std::string> inflated(const TempFile &file) {
    gunzip_stream *in = gunzip_open(file.c_str());
    if (in == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    static char chunk[70000]; // not a multiple of the decoder's blocks
    for (int n; (n = gunzip_read(in, chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, static_cast<size_t>(n));
    }
    if (gunzip_close(in) != 0) {
        return std::nullopt;
    }
    return bytes;
}

// Text that deflate cannot shrink much, so that it spans many blocks.
std::string noise(size_t size) {
    std::string text(size, ' ');
    uint32_t x = 12345;
    for (char &c : text) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>('a' + (x >> 16) % 26);
    }
    return text;
}

std::string withByte(std::string bytes, size_t at, char xorWith) {
    bytes[at] = static_cast<char>(bytes[at] ^ xorWith);
    return bytes;
}

const std::string kText = noise(3 << 20);
const std::string kPacked = catalog::gzip(kText);

TEST(Gunzip, StandsForTheGzipReaderOnlyOnIntactFiles) {
    const std::string small = catalog::gzip("hello");
    const struct {
        const char *name;
        std::string file;
        std::optional<std::string> bytes; // nullopt: left to the gzip reader
    } cases[] = {
        {"one member", kPacked, kText},
        {"two members", small + kPacked, "hello" + kText},
        {"a small intact file", small, std::nullopt}, // read before a thread starts
        {"a plain file", "STRF plain", std::nullopt},
        {"an empty file", "", std::nullopt},
        {"cut inside the data", kPacked.substr(0, kPacked.size() / 2), std::nullopt},
        {"cut inside the trailer", kPacked.substr(0, kPacked.size() - 3), std::nullopt},
        {"a wrong CRC", withByte(kPacked, kPacked.size() - 8, 1), std::nullopt},
        {"a wrong ISIZE", withByte(kPacked, kPacked.size() - 4, 1), std::nullopt},
        {"a damaged block", withByte(kPacked, kPacked.size() / 3, 0x55), std::nullopt},
        {"a damaged second member", small + withByte(kPacked, 40, 0x55), std::nullopt},
        {"bytes after the last member", kPacked + "xyz", std::nullopt},
        {"an unknown header flag", withByte(kPacked, 3, 0x20), std::nullopt},
        {"an empty member last", kPacked + catalog::gzip(""), kText},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TempFile file(c.file);
        EXPECT_EQ(inflated(file), c.bytes);
    }
}

TEST(Gunzip, ClosingEarlyStillChecksTheRestOfTheFile) {
    const struct {
        std::string file;
        int32_t closed;
    } cases[] = {
        {kPacked, 0},
        {withByte(kPacked, kPacked.size() - 8, 1), -1},
    };
    for (const auto &c : cases) {
        const TempFile file(c.file);
        gunzip_stream *in = gunzip_open(file.c_str());
        ASSERT_NE(in, nullptr);
        char head[16];
        ASSERT_EQ(gunzip_read(in, head, sizeof head), 16);
        EXPECT_EQ(std::string(head, 16), kText.substr(0, 16));
        EXPECT_EQ(gunzip_close(in), c.closed);
    }
}

// ---- pools and trees: the same answers as through the gzip reader ----

using PoolPtr = std::unique_ptr<string_pool, decltype(&pool_free)>;

// A pool holding something already, as the model pool does before a load.
PoolPtr usedPool() {
    catalog::PoolWriter w;
    w.add(7, "left over", 3);
    PoolPtr pool(pool_new(), &pool_free);
    const TempFile file(w.bytes());
    EXPECT_EQ(data_read_pool(pool.get(), file.c_str()), 0);
    return pool;
}

// Appends the pieces in turn: GCC 12 at -O3 warns falsely (-Wrestrict) on a
// literal put in front of a temporary string.
void append(std::string &out, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        out += piece;
    }
}

// Everything a pool answers by id, and the read's result, as text.
std::string describe(const string_pool *s, int32_t rc) {
    std::string out;
    append(out, {"rc ", std::to_string(rc), " count ", std::to_string(pool_count(s))});
    for (int32_t id = 1; id <= pool_count(s); ++id) {
        if (const char *text = pool_string(s, id)) {
            append(out, {" ", std::to_string(id), "=", text, "/", std::to_string(pool_tag(s, id))});
        }
    }
    append(out, {" prefix ", std::to_string(pool_prefix_count(s, ""))});
    return out;
}

std::string throughGzipReader(const TempFile &file) {
    PoolPtr pool = usedPool();
    gzFile in = data_gzopen(file.c_str());
    int32_t rc = in ? pool_read_sized(pool.get(), in, data_size_hint(file.c_str())) : -1;
    if (in) {
        gzclose(in);
    }
    return describe(pool.get(), rc < 0 ? -1 : 0);
}

std::string throughDataReader(const TempFile &file) {
    PoolPtr pool = usedPool();
    const int32_t rc = data_read_pool(pool.get(), file.c_str());
    return describe(pool.get(), rc);
}

// Pool files whole, in two members and damaged in the ways a copy or a disk
// damages them.
std::vector<std::pair<std::string, std::string>> poolFiles() {
    catalog::PoolWriter w;
    const std::string words = noise(1 << 16);
    for (int32_t id = 1; id <= 30000; ++id) {
        w.add(id, "part-" + std::to_string(id * 7919 % 100000) + words.substr(id, id % 40), id % 5);
    }
    const std::string bytes = w.bytes();
    const std::string packed = catalog::gzip(bytes);
    const size_t half = bytes.size() / 2;
    std::vector<std::pair<std::string, std::string>> files = {
        {"intact", packed},
        {"two members", catalog::gzip(bytes.substr(0, half)) + catalog::gzip(bytes.substr(half))},
        {"plain", bytes},
        {"wrong magic", catalog::gzip("FRTS" + bytes.substr(4))},
        {"bytes after the member", packed + "junk"},
        {"a wrong CRC", withByte(packed, packed.size() - 8, 1)},
    };
    for (size_t keep :
         {size_t{3}, size_t{11}, packed.size() / 4, packed.size() / 2, packed.size() - 6}) {
        files.emplace_back("cut to " + std::to_string(keep), packed.substr(0, keep));
    }
    for (size_t at : {size_t{12}, packed.size() / 5, packed.size() / 2, packed.size() - 20}) {
        files.emplace_back("damaged at " + std::to_string(at), withByte(packed, at, 0x5A));
    }
    return files;
}

// Each intact file is large enough for the inflating reader.
void ExpectInflating(const TempFile &file, const std::string &name) {
    if (name == "intact" || name == "two members") {
        gunzip_stream *in = gunzip_open(file.c_str());
        EXPECT_NE(in, nullptr);
        EXPECT_EQ(gunzip_close(in), 0);
    }
}

TEST(GunzipPools, EveryFileReadsAsThroughTheGzipReader) {
    for (const auto &[name, bytes] : poolFiles()) {
        SCOPED_TRACE(name);
        const TempFile file(bytes);
        ExpectInflating(file, name);
        EXPECT_EQ(throughDataReader(file), throughGzipReader(file));
    }
}

std::string describe(const node_tree *tree, int32_t rc) {
    std::string out;
    append(out, {"rc ", std::to_string(rc), " nodes ", std::to_string(tree->count), " highest ",
                 std::to_string(tree->max_id)});
    for (int32_t i = 0; i < tree->index_count; ++i) {
        const int32_t id = tree->index[i].id;
        int32_t values[4] = {};
        tree_values(tree, id, values);
        append(out, {" ", std::to_string(id), ":", std::to_string(values[0]), "<",
                     std::to_string(tree_parent(tree, id)), "#",
                     std::to_string(tree_child_count(tree, id))});
    }
    return out;
}

TEST(GunzipTrees, EveryFileReadsAsThroughTheGzipReader) {
    catalog::TreeNode root;
    uint32_t x = 7;
    const auto next = [&x] { return static_cast<int32_t>(x = x * 1103515245 + 12345); };
    for (int32_t id = 1; id <= 20000; ++id) {
        root.children.push_back(
            {id, {id * 3, next(), next(), 0}, {{id + 50000, {next(), 2, 3, 4}, {}}}});
    }
    const std::string packed = catalog::gzip(catalog::treeBytes("UNTF", root));
    const std::string other = catalog::gzip(catalog::treeBytes("MDLF", root));
    const std::pair<std::string, std::string> files[] = {
        {"intact", packed},
        {"wrong magic", other},
        {"cut in half", packed.substr(0, packed.size() / 2)},
        {"cut to 10", packed.substr(0, 10)},
        {"damaged", withByte(packed, packed.size() / 2, 0x5A)},
        {"a wrong CRC", withByte(packed, packed.size() - 8, 1)},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(name);
        const TempFile file(bytes);
        ExpectInflating(file, name);
        node_tree before;
        node_tree after;
        tree_init(&before);
        tree_init(&after);
        const int32_t viaFile = tree_read_file(&after, file.c_str(), "UNTF");
        gzFile in = data_gzopen(file.c_str());
        ASSERT_NE(in, nullptr);
        const int32_t viaGzip = tree_read(&before, in, "UNTF");
        gzclose(in);
        EXPECT_EQ(describe(&after, viaFile), describe(&before, viaGzip));
        tree_empty(&before);
        tree_empty(&after);
    }
}

} // namespace
