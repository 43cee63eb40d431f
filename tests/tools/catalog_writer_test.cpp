/*
 * Checks the binary catalogue writer at the byte level, from single integers up to a complete set
 * of output files. Expected contents are mostly spelled out by hand from small integer and byte
 * helpers, while a separate recursive decoder reads a large random string pool back into a map.
 * Later tests lean on earlier ones: once each format's bytes are pinned, the file-set test
 * compares files on disk with the output of the same byte functions. Tests that touch the disk
 * share a fixture giving each its own folder, removed before and after the run.
 */
#include "catalog_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>

namespace fs = std::filesystem;
using namespace catalog;

namespace {

// Goes through ByteWriter itself, so expectations built here are only as good as its i32. The
// ByteWriter test therefore compares against literal bytes instead of using this helper.
std::string le(std::initializer_list<int32_t> values) {
    ByteWriter w;
    for (int32_t v : values) {
        w.i32(v);
    }
    return w.take();
}

std::string u8s(std::initializer_list<uint8_t> values) {
    ByteWriter w;
    for (uint8_t v : values) {
        w.u8(v);
    }
    return w.take();
}

// Reads from the highest byte down, so 04 03 02 01 gives 0x01020304. The cast to uint8_t stops
// bytes from 0x80 up being sign-extended into the higher bits, and at() throws when fewer than
// four bytes are left.
int32_t i32At(const std::string &b, size_t offset) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = v << 8 | static_cast<uint8_t>(b.at(offset + i));
    }
    return static_cast<int32_t>(v);
}

// Decodes a pool file into text -> (id, tag), following the trie layout
// independently of the writer's own walk.
class PoolDecoder {
public:
    explicit PoolDecoder(const std::string &b) : b_(b) {}

    // Reads the magic, then the root header, then everything below it. The final position check
    // catches surplus bytes that a correct walk would otherwise leave unnoticed.
    std::map<std::string, std::pair<int32_t, int32_t>> decode() {
        EXPECT_EQ(b_.substr(0, 4), "STRF");
        pos_ = 4;
        const Header root = header();
        record("", root);
        block("", root);
        EXPECT_EQ(pos_, b_.size()) << "bytes left after the trie";
        return strings_;
    }

private:
    struct Header {
        int32_t id, tag;
        uint8_t first, count;
    };

    // The tag is present only when the id is not 0, so a header takes 10 bytes for a node with a
    // string and 6 for one without. Reading a tag unconditionally would shift everything after the
    // first plain node.
    Header header() {
        Header h{i32At(b_, pos_), 0, 0, 0};
        pos_ += 4;
        if (h.id != 0) {
            h.tag = i32At(b_, pos_);
            pos_ += 4;
        }
        h.first = static_cast<uint8_t>(b_.at(pos_++));
        h.count = static_cast<uint8_t>(b_.at(pos_++));
        return h;
    }

    void record(const std::string &text, const Header &h) {
        if (h.id != 0) {
            // emplace refuses a key it already holds, so a text that is reached twice fails here
            // instead of overwriting the earlier entry.
            EXPECT_TRUE(strings_.emplace(text, std::make_pair(h.id, h.tag)).second);
        }
    }

    // Expects the headers of all children side by side, followed by each child's own block in the
    // same order. pos_ is shared by the whole recursion, so both loops must stay separate:
    // descending inside the first would take a sibling's header for a grandchild's.
    void block(const std::string &text, const Header &h) {
        std::vector<Header> children;
        for (int i = 0; i < h.count; ++i) {
            children.push_back(header());
        }
        for (int i = 0; i < h.count; ++i) {
            // Children carry no byte of their own; it follows from their place. With first 'b' and
            // count 3 they are 'b', 'c' and 'd'. The cast brings sums above 127 back to the char
            // that std::string stores.
            const std::string child = text + static_cast<char>(h.first + i);
            record(child, children[i]);
            block(child, children[i]);
        }
    }

    // A reference, so the bytes must outlive the decoder. A temporary passed to the constructor is
    // enough only if decode() is called in the same expression.
    const std::string &b_;
    size_t pos_ = 0;
    std::map<std::string, std::pair<int32_t, int32_t>> strings_;
};

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep tests that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() /
               (std::string("catalog_writer_") + info->test_suite_name() + "_" + info->name());
        // Clears what an aborted earlier run may have left. The folder is not created here; the
        // tests rely on writeFile and writeCatalogue to make it.
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string readPlain(const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // zlib also passes through files that are not gzip, so a match here does not prove that the
    // file was packed. Tests that care look at the first bytes separately.
    static std::string readGzip(const fs::path &path) {
        gzFile in = gzopen(path.string().c_str(), "rb");
        EXPECT_NE(in, nullptr) << path;
        if (in == nullptr) {
            return {};
        }
        std::string out;
        char chunk[4096];
        int n;
        while ((n = gzread(in, chunk, sizeof chunk)) > 0) {
            out.append(chunk, static_cast<size_t>(n));
        }
        // gzread returns 0 at the end of the data and a negative number on an error, which would
        // otherwise look like a short file.
        EXPECT_EQ(n, 0);
        gzclose(in);
        return out;
    }

    fs::path dir_;
};

} // namespace

TEST(ByteWriter, WritesLittleEndianAndFixedFields) {
    ByteWriter w;
    w.i32(0x01020304);
    w.i32(-2);
    w.fixed("abcdef", 4);
    w.fixed("ab", 4);
    w.u8(0xC0);
    // The explicit length of 17 keeps the zero bytes inside the literal. The literal is split
    // before "abcdab" because a hex escape takes in every hex digit that follows, and a to d are
    // hex digits.
    EXPECT_EQ(w.data(), std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF"
                                    "abcdab\0\0\xC0",
                                    17));
}

// A node stores one first byte and a count, so its children must form an unbroken run. "ab" and
// "ad" need b to d, a count of 3, and the unused 'c' becomes a filler with id 0.
TEST(PoolWriter, TwoStringsWithFillerGiveExactBytes) {
    PoolWriter p;
    p.add(2, "ad");
    p.add(1, "ab", 3);
    const std::string expected = "STRF" + le({0}) + "a\x01"  // root: one child 'a'
                                 + le({0}) + "b\x03"         // 'a': children b, c, d
                                 + le({1, 3}) + u8s({0, 0})  // "ab"
                                 + le({0}) + u8s({0, 0})     // filler 'c'
                                 + le({2, 0}) + u8s({0, 0}); // "ad"
    EXPECT_EQ(p.bytes(), expected);

    // The same strings added in the other order must give the same bytes.
    PoolWriter reversed;
    reversed.add(1, "ab", 3);
    reversed.add(2, "ad");
    EXPECT_EQ(reversed.bytes(), expected);
}

// Here z has to come before y. A level-by-level layout would write y first, and the decoder's
// recursion would misread it.
TEST(PoolWriter, ChildBlocksFollowInPreOrder) {
    PoolWriter p;
    p.add(1, "axz");
    p.add(2, "by");
    // Headers of a and b, then a's whole subtree (x, then z), then b's (y).
    const std::string expected = "STRF" + le({0}) + "a\x02" + le({0}) + "x\x01" + le({0}) +
                                 "y\x01" + le({0}) + "z\x01" + le({1, 0}) + u8s({0, 0}) +
                                 le({2, 0}) + u8s({0, 0});
    EXPECT_EQ(p.bytes(), expected);
}

TEST(PoolWriter, EmptyPoolAndRootString) {
    EXPECT_EQ(PoolWriter().bytes(), "STRF" + le({0}) + u8s({0, 0}));

    PoolWriter p;
    // The empty text belongs to the root, so its id and tag sit in the root header and no child is
    // needed.
    p.add(9, "", 4);
    EXPECT_EQ(p.bytes(), "STRF" + le({9, 4}) + u8s({0, 0}));
}

TEST(PoolWriter, OrdersBytesAsUnsignedValues) {
    PoolWriter p;
    p.add(1, "\xC0");
    p.add(2, "a");
    const std::string b = p.bytes();
    // Offset 8 follows four bytes of magic and the root's zero id. As signed chars 0xC0 would sort
    // before 'a'; as unsigned bytes the run goes from 0x61 to 0xC0, a count of 96.
    EXPECT_EQ(static_cast<uint8_t>(b.at(8)), 'a');
    EXPECT_EQ(static_cast<uint8_t>(b.at(9)), 0xC0 - 'a' + 1);
}

TEST(PoolWriter, RandomPoolDecodesToWhatWasAdded) {
    // A fixed seed makes every run build the same pool, so a failure can be repeated.
    std::mt19937 random(7);
    std::map<std::string, std::pair<int32_t, int32_t>> added;
    PoolWriter p;
    for (int32_t id = 1; id <= 3000; ++id) {
        std::string text(1 + random() % 6, ' ');
        for (char &c : text) {
            const char alphabet[] = "AB-\xC0\xC1\xFF";
            // The array also holds the literal's closing zero; % 6 keeps it out, as the pool
            // rejects zero bytes.
            c = alphabet[random() % 6];
        }
        // Short texts over six letters repeat often, and add() throws on a text it already has.
        if (added.count(text) == 0) {
            const int32_t tag = static_cast<int32_t>(random() % 5);
            p.add(id * 7, text, tag);
            added[text] = {id * 7, tag};
        }
    }
    EXPECT_EQ(PoolDecoder(p.bytes()).decode(), added);
}

// Each case starts from a fresh pool holding one string, and the size check shows that the refused
// entry was not counted. The length limit is tried from both sides: 102400 bytes throw, 102399
// pass.
TEST(PoolWriter, RejectsBadEntries) {
    const std::tuple<const char *, int32_t, std::string> cases[] = {
        {"id zero", 0, "x"},
        {"negative id", -3, "x"},
        {"id used twice", 1, "other"},
        {"text used twice", 2, "taken"},
        {"zero byte", 3, std::string("a\0b", 3)},
        {"too long", 4, std::string(102400, 'x')},
    };
    for (const auto &[what, id, text] : cases) {
        PoolWriter p;
        p.add(1, "taken");
        EXPECT_THROW(p.add(id, text), std::invalid_argument) << what;
        EXPECT_EQ(p.size(), 1u) << what;
    }
    PoolWriter longest;
    EXPECT_NO_THROW(longest.add(1, std::string(102399, 'x')));
}

// A record is six integers: number, four values, child count. A child's whole subtree precedes its
// next sibling, so 8 comes between 7 and 3. The second check refuses a magic of three characters.
TEST(TreeBytes, RecordsInPreOrder) {
    TreeNode root;
    root.values = {1, 2, 3, 4};
    TreeNode seven{7, {70, 71, 72, 73}, {TreeNode{8, {80, 0, 0, 0}, {}}}};
    root.children = {seven, TreeNode{3, {30, 0, 0, -1}, {}}};
    const std::string expected = "UNTF" + le({0, 1, 2, 3, 4, 2}) + le({7, 70, 71, 72, 73, 1}) +
                                 le({8, 80, 0, 0, 0, 0}) + le({3, 30, 0, 0, -1, 0});
    EXPECT_EQ(treeBytes("UNTF", root), expected);
    EXPECT_THROW(treeBytes("MDL", root), std::invalid_argument);
}

TEST(PartsBytes, IndexThenRecords) {
    const std::string b = partsBytes({{1, {0, 2}}, {16383, {2, 1}}},
                                     {{10, 20, 0, 30}, {11, 21, 5, 31}, {12, 22, 0, 32}});
    // The index has a fixed 16384 slots of 8 bytes, 131072 in all, however few are used; three
    // parts of 16 bytes follow. Number 1 sits at offset 8, unused slots are zero, and 16383 is the
    // last valid number.
    ASSERT_EQ(b.size(), 131072u + 3 * 16);
    EXPECT_EQ(b.substr(8, 8), le({0, 2}));
    EXPECT_EQ(b.substr(16, 8), le({0, 0}));
    EXPECT_EQ(b.substr(16383 * 8, 8), le({2, 1}));
    EXPECT_EQ(b.substr(131072), le({10, 20, 0, 30, 11, 21, 5, 31, 12, 22, 0, 32}));
    EXPECT_THROW(partsBytes({{16384, {0, 1}}}, {}), std::invalid_argument);
    EXPECT_THROW(partsBytes({{-1, {0, 1}}}, {}), std::invalid_argument);
}

TEST(PicturesBytes, IndexPointsAtCalloutsThenImage) {
    Picture one{{{5, 6, "12"}, {7, 8, "ABCDEFGHIJKL"}}, "PNG1", 41, 42};
    Picture three{{}, "xyz", 0, 0};
    const std::string b = picturesBytes({{1, one}, {3, three}, {16384, Picture{}}});
    // The index holds 16384 entries of 20 bytes after the magic. Numbers start at 1, so picture n
    // has its entry at 4 + (n - 1) * 20: picture 3 is at 44, and the absent picture 2 leaves zeros
    // at 24.
    const size_t blocks = 4 + 16384 * 20;
    EXPECT_EQ(b.substr(0, 4), "\x4A\xF6\x33\x5E");
    EXPECT_EQ(b.substr(4, 20), le({static_cast<int32_t>(blocks), 2, 4, 41, 42}));
    EXPECT_EQ(b.substr(24, 20), std::string(20, '\0'));
    // Picture 1 takes two callouts of 20 bytes and a 4-byte image, so picture 3 starts 44 bytes
    // after the index, at 327728.
    const int32_t threeAt = static_cast<int32_t>(blocks + 2 * 20 + 4);
    EXPECT_EQ(b.substr(44, 20), le({threeAt, 0, 3, 0, 0}));
    // An empty picture still gets an offset, the place where its data would begin.
    EXPECT_EQ(b.substr(4 + 16383 * 20, 20), le({threeAt + 3, 0, 0, 0, 0}));
    EXPECT_EQ(b.substr(blocks), le({5, 6}) + std::string("12\0\0\0\0\0\0\0\0\0\0", 12) +
                                    le({7, 8}) + "ABCDEFGHIJKL" + "PNG1" + "xyz");
}

TEST(PicturesBytes, RejectsNumbersAndLabelsThatDoNotFit) {
    EXPECT_THROW(picturesBytes({{0, Picture{}}}), std::invalid_argument);
    EXPECT_THROW(picturesBytes({{16385, Picture{}}}), std::invalid_argument);
    // Thirteen characters do not fit the 12-byte label field. ByteWriter's fixed() would cut them
    // silently, so the check has to come before it.
    EXPECT_THROW(picturesBytes({{2, Picture{{{0, 0, "ABCDEFGHIJKLM"}}, "", 0, 0}}}),
                 std::invalid_argument);
}

TEST(InfoBytes, TwentyBytesPerRecord) {
    EXPECT_EQ(infoBytes({{3, {1, 2, 3, 4}}, {-1, {5, 6, 7, 8}}}),
              le({3, 1, 2, 3, 4, -1, 5, 6, 7, 8}));
}

TEST(ModelFileName, EightDigits) {
    EXPECT_EQ(modelFileName(5), "00000005");
    EXPECT_EQ(modelFileName(12345678), "12345678");
}

using Files = TempDir;

TEST_F(Files, GzipIsDeterministicAndReadsBackThroughZlib) {
    std::string big;
    std::mt19937 random(1);
    for (int i = 0; i < 3'000'000; ++i) {
        // Sixteen equally likely values carry four bits per byte, so the packed form stays above a
        // megabyte and goes through many read chunks.
        big.push_back(static_cast<char>(random() % 16));
    }
    for (const std::string &content : {std::string(), std::string("STRF\0\0", 6), big}) {
        const std::string packed = gzip(content);
        EXPECT_EQ(packed, gzip(content));
        // Magic, deflate, no flags (no name), time 0.
        EXPECT_EQ(packed.substr(0, 8), std::string("\x1F\x8B\x08\0\0\0\0\0", 8));
        writeFile(dir_ / "a" / "b.gz", packed);
        EXPECT_EQ(readGzip(dir_ / "a" / "b.gz"), content);
    }
}

TEST_F(Files, WriteFileNamesThePathOnFailure) {
    writeFile(dir_ / "plain", "x");
    try {
        // "plain" is a regular file and cannot serve as a folder, which makes the write fail
        // whatever rights the user has.
        writeFile(dir_ / "plain" / "inside.bin", "y");
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("inside.bin"), std::string::npos) << e.what();
    }
}

TEST_F(Files, CatalogueFileSet) {
    Catalogue cat;
    cat.sdata.add(1, "s");
    cat.ndata.add(1, "N-1", 1 << 5);
    cat.nsdata.add(1, "ns");
    cat.models.children = {TreeNode{5, {1, 0, 0, 0}, {}}};
    // The key 5 matches the model's number in the tree above and becomes 00000005 in the file
    // names of its three data files.
    ModelData &model = cat.modelData[5];
    model.pool.add(1, "name", 2);
    model.assemblies.children = {TreeNode{1, {1, 0, 1, 1}, {}}};
    model.partsIndex[1] = {0, 1};
    model.parts = {{1, 1, 0, 1}};
    cat.pictures[1] = Picture{{{1, 2, "1"}}, "img", 0, 0};
    cat.info = {{1, {1, 2, 3, 4}}};

    writeCatalogue(dir_ / "gz", cat);
    // readGzip would accept an unpacked file too, so the gzip magic is checked directly.
    EXPECT_EQ(readPlain(dir_ / "gz" / "sdata" / "00000005.bin").substr(0, 2), "\x1F\x8B");
    // Changed only after the first write, so the gz folder has ninfo.bin and the plain one must
    // not.
    cat.writeInfo = false;
    writeCatalogue(dir_ / "plain", cat, false);

    const std::pair<const char *, std::string> files[] = {
        {"sdata.bin", cat.sdata.bytes()},
        {"ndata.bin", cat.ndata.bytes()},
        {"nsdata.bin", cat.nsdata.bytes()},
        {"models.bin", treeBytes("MDLF", cat.models)},
        {"udata/00000005.bin", treeBytes("UNTF", model.assemblies)},
        {"sdata/00000005.bin", model.pool.bytes()},
    };
    for (const auto &[name, bytes] : files) {
        EXPECT_EQ(readGzip(dir_ / "gz" / name), bytes) << name;
        EXPECT_EQ(readPlain(dir_ / "plain" / name), bytes) << name;
    }
    // pics, ddata and ninfo are read without zlib from the gz folder: they stay unpacked even when
    // packing is on.
    EXPECT_EQ(readPlain(dir_ / "gz" / "pics.bin"), picturesBytes(cat.pictures));
    EXPECT_EQ(readPlain(dir_ / "gz" / "ddata" / "00000005.bin"),
              partsBytes(model.partsIndex, model.parts));
    EXPECT_EQ(readPlain(dir_ / "gz" / "ninfo.bin"), infoBytes(cat.info));
    EXPECT_FALSE(fs::exists(dir_ / "plain" / "ninfo.bin"));
}
