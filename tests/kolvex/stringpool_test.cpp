// String pools: reading pool files (well-formed, truncated and damaged),
// look-ups by id, prefix counts and iterators, and the substring search,
// checked against hand-made fixtures and against a plain reference model.
#include "catalog_writer.h"
#include "cp1251.h"
#include "stringpool.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using PoolPtr = std::unique_ptr<string_pool, decltype(&pool_free)>;
using Hits = std::vector<std::pair<int32_t, std::string>>;

// Holds 10000 bytes of text and the terminating zero.
constexpr int32_t bufferSize = 10001; // the program's text buffers

PoolPtr newPool() {
    return PoolPtr(pool_new(), &pool_free);
}

std::filesystem::path tempPath() {
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for calls within one process.
    static std::atomic<int> serial{0};
    return std::filesystem::path(testing::TempDir()) /
           ("stringpool_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++) +
            ".bin");
}

// Reads `bytes` as a pool file through the gzip reader.
int32_t readInto(string_pool *s, const std::string &bytes) {
    const std::filesystem::path path = tempPath();
    {
        // The inner block closes the stream before the file is opened for reading; otherwise bytes
        // still in the stream's buffer would be missing from the file.
        std::ofstream f(path, std::ios::binary);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // gzopen also reads files that aren't compressed, passing their bytes through, so the tests
    // can give either plain or gzip bytes.
    gzFile in = gzopen(path.string().c_str(), "rb");
    EXPECT_NE(in, nullptr);
    const int32_t rc = pool_read(s, in);
    gzclose(in);
    std::filesystem::remove(path);
    // The result is 0 for a good or early-ending file, -1 for damage and -2 for a wrong magic. The
    // pool belongs to the caller, so a test can read a second file into the same one.
    return rc;
}

// The pool is returned even when -1 is expected, so that damage tests can look at what was kept.
PoolPtr load(const std::string &bytes, int32_t expectedRc = 0) {
    PoolPtr pool = newPool();
    EXPECT_EQ(readInto(pool.get(), bytes), expectedRc);
    return pool;
}

// Every hit of an iterator; nullopt when it cannot be opened.
std::optional<Hits> iterate(const string_pool *s, const std::string &prefix, int32_t mask = -1) {
    prefix_iterator *it = pool_iter_open(s, prefix.c_str(), mask);
    if (!it) {
        return std::nullopt;
    }
    Hits hits;
    char out[bufferSize];
    // An id of 0 means the end, which is unambiguous because a header with id 0 records no string.
    while (int32_t id = pool_iter_next(it, out, bufferSize)) {
        // The text is what follows the prefix, not the whole string: for prefix "a", the string
        // "ab" comes out as "b".
        hits.emplace_back(id, out);
    }
    EXPECT_EQ(pool_iter_next(it, out, bufferSize), 0) << "a finished iterator stays finished";
    pool_iter_close(it);
    return hits;
}

// Differs from iterate in three ways: opening must succeed even when nothing matches, hits come in
// ascending id order instead of byte order, and the text is the whole string.
Hits search(const string_pool *s, const std::string &pattern, int32_t mask = -1) {
    substring_search *ss = pool_search_open(s, pattern.c_str(), mask);
    EXPECT_NE(ss, nullptr);
    Hits hits;
    char out[bufferSize];
    while (int32_t id = pool_search_next(ss, out, bufferSize)) {
        hits.emplace_back(id, out);
    }
    EXPECT_EQ(pool_search_next(ss, out, bufferSize), 0);
    pool_search_close(ss);
    return hits;
}

std::string pack(std::initializer_list<std::tuple<int32_t, std::string, int32_t>> strings) {
    catalog::PoolWriter w;
    for (const auto &[id, text, tag] : strings) {
        w.add(id, text, tag);
    }
    return w.bytes();
}

// Hand-made pool files, for shapes and damage the writer never produces.
class RawPool {
public:
    RawPool() { w_.bytes("STRF"); }
    // Appends one header. With id 0 the tag is left out, giving 4 + 1 + 1 = 6 bytes; otherwise
    // there are 10, also for an id below 0. The children stand for the bytes from `first` to
    // `first + count - 1`. Calls must follow the file's order: the headers of all children of an
    // entry, then the block of the first child with everything below it, then that of the next.
    RawPool &entry(int32_t id, int32_t tag, uint8_t first, uint8_t count) {
        w_.i32(id);
        if (id != 0) {
            w_.i32(tag);
        }
        w_.u8(first);
        w_.u8(count);
        return *this;
    }
    // Id 0 makes this an entry on the way to longer strings without being a string itself.
    RawPool &node(uint8_t first, uint8_t count) { return entry(0, 0, first, count); }
    RawPool &leaf(int32_t id, int32_t tag = 0) { return entry(id, tag, 0, 0); }
    // A filler holds the place of a byte within its parent's range that leads to no string.
    RawPool &filler() { return node(0, 0); }
    std::string bytes() const { return w_.data(); }

private:
    catalog::ByteWriter w_;
};

// Cyrillic texts are written as code page 1251 bytes.
const std::string YO = "\xA8";               // Ё
const std::string yo = "\xB8";               // ё
// These capitals lie 0x20 below their small letters, 0xC5 to 0xE5 for the first, while YO and yo
// are 0x10 apart, so tests using both cover two different distances.
const std::string ELKA = "\xC5\xCB\xCA\xC0"; // ЕЛКА
const std::string elka = "\xE5\xEB\xEA\xE0"; // елка

// ---------------------------------------------------------------------------
// Code page 1251 case table

TEST(Cp1251, FoldsLatinAndCyrillicCapitalsOnly) {
    // The distance between the cases varies: 0x20 for 0xC0, 0x10 for 0x80, 1 for 0xB2. Bytes such
    // as 0xB9 and the small letters must map to themselves.
    const std::vector<std::pair<int, int>> cases = {
        {'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'0', '0'},   {'-', '-'},   {0, 0},
        {0xC0, 0xE0}, {0xDF, 0xFF}, {0xE0, 0xE0}, {0xA8, 0xB8}, {0xB8, 0xB8}, {0xAF, 0xBF},
        {0xB2, 0xB3}, {0xA5, 0xB4}, {0x80, 0x90}, {0x81, 0x83}, {0xD7, 0xF7}, {0x9A, 0x9A},
        {0xB9, 0xB9}, {0xD0, 0xF0}, {0x8A, 0x9A}, {0xA3, 0xBC}, {0xBD, 0xBE}, {0xC9, 0xE9},
    };
    for (const auto &[c, lower] : cases) {
        EXPECT_EQ(cp1251.lower[c], lower) << "byte " << c;
    }
}

TEST(Cp1251, UpperIsTheOnlyOtherByteWithTheSameLowerForm) {
    for (int l = 0; l < 256; ++l) {
        std::set<int> same;
        for (int c = 0; c < 256; ++c) {
            if (cp1251.lower[c] == cp1251.lower[l]) {
                same.insert(c);
            }
        }
        const int folded = cp1251.lower[l];
        // For 'a' the set is 'a' and 'A'. A byte without case has itself as its upper form, so the
        // set shrinks to one member, as for '0'.
        EXPECT_EQ(same, (std::set<int>{folded, cp1251.upper[folded]})) << "byte " << l;
    }
}

// ---------------------------------------------------------------------------
// Look-ups, prefix counts and iterators on well-formed pools

class SmallPool : public testing::Test {
protected:
    // ab (1), abc (2), abd (3, tag 4), b (4), Cyrillic ЕЛКА (5) and елка (6).
    PoolPtr pool = load(pack(
        {{1, "ab", 1}, {2, "abc", 2}, {3, "abd", 4}, {4, "b", 1}, {5, ELKA, 1}, {6, elka, 2}}));
};

TEST_F(SmallPool, StringsById) {
    EXPECT_EQ(pool_count(pool.get()), 6);
    // Id 0 gives an empty string, whereas ids that no string has, above or below the range, give
    // null.
    EXPECT_STREQ(pool_string(pool.get(), 0), "");
    EXPECT_STREQ(pool_string(pool.get(), 2), "abc");
    EXPECT_STREQ(pool_string(pool.get(), 6), elka.c_str());
    EXPECT_EQ(pool_string(pool.get(), 7), nullptr);
    EXPECT_EQ(pool_string(pool.get(), -1), nullptr);
    EXPECT_EQ(pool_tag(pool.get(), 3), 4);
    // An unknown id has tag 0, so the tag alone can't tell a missing string from one stored with
    // tag 0.
    EXPECT_EQ(pool_tag(pool.get(), 7), 0);
}

TEST_F(SmallPool, PrefixCounts) {
    // A prefix that is itself a string counts too, so "ab" gives 3. Counting minds case: "B" finds
    // nothing, and 0xC5 and 0xE5 find one string each.
    const std::vector<std::pair<std::string, int32_t>> cases = {
        {"", 6},  {"a", 3},    {"ab", 3},   {"abc", 1}, {"abcd", 0}, {"c", 0},
        {"x", 0}, {"\xC5", 1}, {"\xE5", 1}, {ELKA, 1},  {"B", 0},    {elka + "x", 0},
    };
    for (const auto &[prefix, count] : cases) {
        EXPECT_EQ(pool_prefix_count(pool.get(), prefix.c_str()), count) << prefix;
    }
}

TEST_F(SmallPool, IteratorsYieldThePrefixFirstThenAscendingBytes) {
    struct Case {
        std::string prefix;
        int32_t mask;
        std::optional<Hits> hits;
    };
    // A string passes when its tag and the mask share a bit, and mask -1 lets all through. With
    // prefix "ab" and mask 6, tag 1 fails while tags 2 and 4 pass. An empty list means that the
    // prefix exists in the tree but yields nothing; nullopt means that it leads nowhere. So "c",
    // between 'b' and 0xC5, opens, while "0", below 'a', doesn't.
    const std::vector<Case> cases = {
        {"ab", -1, Hits{{1, ""}, {2, "c"}, {3, "d"}}},
        {"a", -1, Hits{{1, "b"}, {2, "bc"}, {3, "bd"}}},
        {"", -1, Hits{{1, "ab"}, {2, "abc"}, {3, "abd"}, {4, "b"}, {5, ELKA}, {6, elka}}},
        {"", 1, Hits{{1, "ab"}, {4, "b"}, {5, ELKA}}},
        {"ab", 6, Hits{{2, "c"}, {3, "d"}}},
        {"ab", 8, Hits{}},
        {"abc", -1, Hits{{2, ""}}},
        {"abc", 1, Hits{}},
        {"\xE5\xEB", -1, Hits{{6, "\xEA\xE0"}}},
        {"c", -1, Hits{}}, // a filler between b and the Cyrillic letters
        {"0", -1, std::nullopt},
        {"\xFF", -1, std::nullopt},
        {"abcd", -1, std::nullopt},
        {"\xE5\xEB\xEB", -1, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(iterate(pool.get(), c.prefix, c.mask), c.hits)
            << "prefix '" << c.prefix << "' mask " << c.mask;
    }
}

TEST_F(SmallPool, OutputIsCutToTheBufferSize) {
    prefix_iterator *it = pool_iter_open(pool.get(), "", -1);
    char out[3] = {'x', 'x', 'x'};
    // With size 0 the call still returns the id and moves on, which is why the next call gives id
    // 2.
    EXPECT_EQ(pool_iter_next(it, out, 0), 1);
    EXPECT_EQ(out[0], 'x') << "size 0 writes nothing";
    // Size 3 leaves room for two bytes and the terminator, so "abc" is cut to "ab".
    EXPECT_EQ(pool_iter_next(it, out, 3), 2);
    EXPECT_STREQ(out, "ab");
    pool_iter_close(it);

    substring_search *ss = pool_search_open(pool.get(), "b", -1);
    EXPECT_EQ(pool_search_next(ss, out, 2), 1);
    EXPECT_STREQ(out, "a");
    pool_search_close(ss);
}

// Handles are advanced in turn, two on the same pattern with different masks; a position shared
// between them would make one skip or repeat the other's hits.
TEST_F(SmallPool, IteratorsAndSearchesOpenAtOnceAreIndependent) {
    prefix_iterator *a = pool_iter_open(pool.get(), "ab", -1);
    prefix_iterator *b = pool_iter_open(pool.get(), "", 1);
    substring_search *x = pool_search_open(pool.get(), "b", -1);
    substring_search *y = pool_search_open(pool.get(), "b", 2);
    char out[bufferSize];
    EXPECT_EQ(pool_iter_next(a, out, bufferSize), 1);
    EXPECT_EQ(pool_iter_next(b, out, bufferSize), 1);
    EXPECT_EQ(pool_search_next(x, out, bufferSize), 1);
    EXPECT_EQ(pool_search_next(y, out, bufferSize), 2);
    EXPECT_EQ(pool_iter_next(a, out, bufferSize), 2);
    // Mask 1 skips ids 2 and 3, whose tags are 2 and 4, and goes on to "b" with id 4.
    EXPECT_EQ(pool_iter_next(b, out, bufferSize), 4);
    EXPECT_EQ(pool_search_next(x, out, bufferSize), 2);
    // Among the strings holding a "b", "abc" alone has tag 2, so this search is already finished.
    EXPECT_EQ(pool_search_next(y, out, bufferSize), 0);
    pool_iter_close(a);
    pool_iter_close(b);
    pool_search_close(x);
    pool_search_close(y);
}

TEST_F(SmallPool, IteratorsAndSearchesEndWhenThePoolIsReadAgain) {
    prefix_iterator *it = pool_iter_open(pool.get(), "", -1);
    substring_search *ss = pool_search_open(pool.get(), "", -1);
    char out[bufferSize];
    // Both handles are moved past their first hit, so that they are in mid-walk when the pool
    // changes.
    ASSERT_EQ(pool_iter_next(it, out, bufferSize), 1);
    ASSERT_EQ(pool_search_next(ss, out, bufferSize), 1);
    // The new pool has ids 2 and 3 as well, so a handle that simply carried on could return
    // strings the old pool never had. Both must report the end instead, and they still have to be
    // closed.
    EXPECT_EQ(readInto(pool.get(), pack({{1, "zz", 0}, {2, "zzz", 0}, {3, "zzzz", 0}})), 0);
    EXPECT_EQ(pool_iter_next(it, out, bufferSize), 0);
    EXPECT_EQ(pool_search_next(ss, out, bufferSize), 0);
    pool_iter_close(it);
    pool_search_close(ss);
}

TEST(PoolLookups, SparseIdsAndTheEmptyString) {
    PoolPtr pool = load(pack({{5000, "x", 0}, {1, "xy", 0}, {7, "", 3}}));
    // The count is the highest id in use, not the number of strings, which is 3 here.
    EXPECT_EQ(pool_count(pool.get()), 5000);
    EXPECT_EQ(pool_string(pool.get(), 3000), nullptr);
    EXPECT_STREQ(pool_string(pool.get(), 5000), "x");
    // Id 7 holds the empty string and so gives "", while the unused id 3000 gives null.
    EXPECT_STREQ(pool_string(pool.get(), 7), "");
    EXPECT_EQ(pool_prefix_count(pool.get(), ""), 3);
    // Byte order puts "" before "x" before "xy", whatever their ids; the search below returns the
    // same pool by id.
    EXPECT_EQ(iterate(pool.get(), ""), (Hits{{7, ""}, {5000, "x"}, {1, "xy"}}));
    EXPECT_EQ(search(pool.get(), ""), (Hits{{1, "xy"}, {5000, "x"}}))
        << "the empty string holds nothing";
}

TEST(PoolLookups, AnEmptyPoolHasNoEntries) {
    PoolPtr pool = newPool();
    EXPECT_EQ(pool_count(pool.get()), 0);
    EXPECT_STREQ(pool_string(pool.get(), 0), "");
    EXPECT_EQ(pool_string(pool.get(), 1), nullptr);
    EXPECT_EQ(pool_prefix_count(pool.get(), ""), 0);
    // A pool that was never filled has no root to start from, so the iterator doesn't open, though
    // a search does and finds nothing.
    EXPECT_EQ(iterate(pool.get(), ""), std::nullopt);
    EXPECT_EQ(search(pool.get(), ""), Hits{});
}

// ---------------------------------------------------------------------------
// Substring search

TEST(PoolSearch, CaseInsensitiveContainment) {
    PoolPtr pool = load(pack({{1, "xABC", 2},
                              {2, "abc", 2},
                              {3, "ab", 2},
                              {4, "zabcz", 0},
                              {5, "aab", 2},
                              {6, "abaabab", 2},
                              {7, YO + "LKA", 2},
                              {8, "\xD1" + yo + "lka", 2},
                              {9, "a" + elka, 2},
                              {10, "qqABC", 2}}));
    struct Case {
        std::string pattern;
        int32_t mask;
        std::vector<int32_t> ids;
    };
    // Mask 2 drops string 4, whose tag is 0. For "abab" in "abaabab", the first try matches "aba"
    // and fails at index 3, and the match starts at that same index, so the search must take up
    // that byte again.
    const std::vector<Case> cases = {
        {"abc", 2, {1, 2, 10}},
        {"abc", -1, {1, 2, 4, 10}},
        {"ABC", 2, {1, 2, 10}},
        {"aab", -1, {5, 6}},
        {"abab", -1, {6}},
        {"c", 2, {1, 2, 10}},
        {yo + "lka", -1, {7, 8}},
        {YO + "LK", -1, {7, 8}},
        {"\xE5\xCB\xEA", -1, {9}}, // еЛк
        {"e", -1, {}},             // Latin e is no Cyrillic е
        {"abcd", -1, {}},
        {"", 2, {1, 2, 3, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case &c : cases) {
        std::vector<int32_t> ids;
        for (const auto &hit : search(pool.get(), c.pattern, c.mask)) {
            ids.push_back(hit.first);
            // Matching ignores case, but the hit carries the string as it was stored.
            EXPECT_EQ(hit.second, pool_string(pool.get(), hit.first));
        }
        EXPECT_EQ(ids, c.ids) << "pattern '" << c.pattern << "' mask " << c.mask;
    }
}

TEST(PoolSearch, RepetitiveTextsNeedTheBorderTable) {
    const std::string many(30000, 'a');
    PoolPtr pool = load(pack({{1, many, 0}, {2, many + "b", 0}, {3, "ab" + many, 0}}));
    // Comparing afresh from each start would cost about 3000 steps at some 27000 places in a
    // string. The "b" must follow 3000 letters a, which is true of string 2 alone; in string 3 it
    // follows a single one.
    EXPECT_EQ(search(pool.get(), std::string(3000, 'a') + "b").size(), 1u);
    // All three strings hold a run of 30000, and the capitals also test folding on long runs.
    EXPECT_EQ(search(pool.get(), std::string(3000, 'A')).size(), 3u);
    EXPECT_EQ(search(pool.get(), "aab").size(), 1u);
}

// ---------------------------------------------------------------------------
// Reference model: random pools checked against plain definitions

struct Reference {
    // std::string compares its bytes as unsigned values, so the map's order is the ascending byte
    // order that the iterators must give, with bytes from 0x80 up after the Latin letters.
    std::map<std::string, std::pair<int32_t, int32_t>> byText; // text -> id, tag

    bool isEntry(const std::string &s) const {
        // Texts that begin with `s` stand together from the first one not below `s`, so looking at
        // that one is enough.
        auto it = byText.lower_bound(s);
        return it != byText.end() && it->first.compare(0, s.size(), s) == 0;
    }
    // An entry, or a filler between the first and last child of one.
    bool walks(const std::string &prefix) const {
        if (isEntry(prefix)) {
            return true;
        }
        // For an empty prefix the size wraps round, but substr then just returns the empty string,
        // and the next test answers false.
        const std::string parent = prefix.substr(0, prefix.size() - 1);
        if (prefix.empty() || !isEntry(parent)) {
            return false;
        }
        // Collects the bytes that follow the parent in longer strings; the smallest and largest
        // bound the range of its children.
        std::set<uint8_t> next;
        for (const auto &[text, v] : byText) {
            if (text.size() > parent.size() && text.compare(0, parent.size(), parent) == 0) {
                next.insert(static_cast<uint8_t>(text[parent.size()]));
            }
        }
        const auto b = static_cast<uint8_t>(prefix.back());
        // With children 'b' and 0xC0, 'c' lies between them and can be walked to as a filler,
        // while 'a' can't.
        return !next.empty() && *next.begin() <= b && b <= *next.rbegin();
    }
    std::optional<Hits> iterate(const std::string &prefix, int32_t mask) const {
        if (!walks(prefix)) {
            return std::nullopt;
        }
        Hits hits;
        for (const auto &[text, v] : byText) {
            // The filter skips strings but never turns the result into nullopt: a prefix that
            // exists gives an empty list when no tag fits.
            if (text.compare(0, prefix.size(), prefix) == 0 &&
                (mask == -1 || (v.second & mask) != 0)) {
                hits.emplace_back(v.first, text.substr(prefix.size()));
            }
        }
        return hits;
    }
    int32_t count(const std::string &prefix) const {
        auto hits = iterate(prefix, -1);
        // A prefix that leads nowhere counts as 0, just like a filler.
        return hits ? static_cast<int32_t>(hits->size()) : 0;
    }
    Hits search(const std::string &pattern, int32_t mask) const {
        auto fold = [](std::string s) {
            for (char &c : s) {
                c = static_cast<char>(cp1251.lower[static_cast<uint8_t>(c)]);
            }
            return s;
        };
        // Keyed by id, because a search returns its hits in ascending id order.
        std::map<int32_t, std::string> found;
        for (const auto &[text, v] : byText) {
            // The empty string is left out by rule; otherwise an empty pattern would find it, as
            // find returns 0 there.
            if (!text.empty() && (mask == -1 || (v.second & mask) != 0) &&
                fold(text).find(fold(pattern)) != std::string::npos) {
                found.emplace(v.first, text);
            }
        }
        return Hits(found.begin(), found.end());
    }
};

TEST(PoolReference, RandomPoolsAnswerLikeThePlainDefinitions) {
    // Few letters make shared prefixes and repeated patterns likely. Three pairs differ in case
    // alone, and '-' has no case.
    const std::string alphabet = "abA-\xC0\xE0\xA8\xB8";
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20240601);
    // Gives 0 to n - 1, so `n` must be at least 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    auto word = [&](size_t most) {
        std::string s;
        for (size_t n = pick(most) + 1; n > 0; --n) {
            s += alphabet[pick(alphabet.size())];
        }
        return s;
    };
    for (int round = 0; round < 40; ++round) {
        Reference ref;
        catalog::PoolWriter writer;
        std::vector<int32_t> ids(1 + pick(60));
        for (size_t i = 0; i < ids.size(); ++i) {
            // Ids can repeat or come out of order, since the factor is drawn anew each time: for i
            // = 2 the range is 3 to 8. Hence the sort and unique below, which leave gaps but no
            // duplicates.
            ids[i] = static_cast<int32_t>(1 + i * (1 + pick(3)) + pick(2));
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (round % 4 == 0) {
            // One above the largest id can't clash with another. This must come before the
            // shuffle, after which back() is no longer the largest.
            ref.byText[""] = {ids.back() + 1, 2};
            writer.add(ids.back() + 1, "", 2);
        }
        // The writer gets the ids in random order, so nothing can depend on strings being added by
        // ascending id.
        std::shuffle(ids.begin(), ids.end(), random);
        for (int32_t id : ids) {
            // Odd rounds have words of up to 12 letters, which favour long unbranched stretches;
            // even rounds have up to 4, which favour dense branching.
            std::string text = word(round % 2 ? 12 : 4);
            // A text drawn twice is skipped and its id stays unused, giving one more kind of gap.
            if (ref.byText.count(text) == 0) {
                const int32_t tag = static_cast<int32_t>(pick(4));
                ref.byText[text] = {id, tag};
                writer.add(id, text, tag);
            }
        }
        PoolPtr pool = load(writer.bytes());
        std::vector<std::string> probes = {""};
        for (const auto &[text, v] : ref.byText) {
            // Every non-empty prefix of every string is probed, so each step of the path to it is
            // a starting point once.
            for (size_t n = 1; n <= text.size(); ++n) {
                probes.push_back(text.substr(0, n));
            }
            probes.push_back(text + alphabet[pick(alphabet.size())]);
            // Changing the last byte often lands on a sibling, a filler or a byte outside the
            // range. For the empty string the size wraps round and the probe is one letter.
            probes.push_back(text.substr(0, text.size() - 1) + alphabet[pick(alphabet.size())]);
        }
        for (const std::string &p : probes) {
            ASSERT_EQ(pool_prefix_count(pool.get(), p.c_str()), ref.count(p)) << p;
            ASSERT_EQ(iterate(pool.get(), p, 2), ref.iterate(p, 2)) << p;
            ASSERT_EQ(iterate(pool.get(), p, -1), ref.iterate(p, -1)) << p;
        }
        for (int n = 0; n < 30; ++n) {
            const std::string pattern = n == 0 ? "" : word(n % 5 + 1);
            // Tags run from 0 to 3, so mask 1 keeps tags 1 and 3, and every third pattern runs
            // unfiltered.
            const int32_t mask = n % 3 == 0 ? -1 : 1;
            ASSERT_EQ(search(pool.get(), pattern, mask), ref.search(pattern, mask)) << pattern;
        }
    }
}

TEST(PoolReference, GzipAndPlainFilesGiveTheSamePool) {
    const std::string bytes = pack({{1, "ab", 1}, {2, "abc", 2}, {3, ELKA, 4}, {9, "q", 0}});
    PoolPtr plain = load(bytes);
    PoolPtr packed = load(catalog::gzip(bytes));
    EXPECT_EQ(pool_count(packed.get()), pool_count(plain.get()));
    // Goes from id 0 through the unused ids 4 to 8 to one past the highest, so missing ids are
    // compared too.
    for (int32_t id = 0; id <= pool_count(plain.get()) + 1; ++id) {
        const char *a = pool_string(plain.get(), id);
        const char *b = pool_string(packed.get(), id);
        EXPECT_EQ(a == nullptr, b == nullptr) << id;
        if (a && b) {
            EXPECT_STREQ(a, b);
            EXPECT_EQ(pool_tag(plain.get(), id), pool_tag(packed.get(), id));
        }
    }
    EXPECT_EQ(iterate(packed.get(), ""), iterate(plain.get(), ""));
}

// ---------------------------------------------------------------------------
// Reading: wrong magic, early ends, odd shapes and damage

TEST(PoolRead, WrongMagicKeepsThePool) {
    PoolPtr pool = load(pack({{1, "ab", 0}}));
    // The first file is well-formed after its magic, so the magic alone can be the reason for
    // turning it down. The others end before four bytes are there.
    for (const std::string &bytes :
         {std::string("STRX") + pack({{2, "cd", 0}}).substr(4), std::string("ST"), std::string()}) {
        // A result of -2 means that the pool wasn't touched: its old string stays, and nothing of
        // the new file gets in.
        EXPECT_EQ(readInto(pool.get(), bytes), -2);
        EXPECT_STREQ(pool_string(pool.get(), 1), "ab");
        EXPECT_EQ(pool_string(pool.get(), 2), nullptr);
    }
}

TEST(PoolRead, EveryEarlyEndKeepsWhatWasRead) {
    // Ids below 256 and no tags, so that a field cut short still reads its value.
    catalog::PoolWriter writer;
    const std::vector<std::string> texts = {"a", "ab", "abc", "abd", "b", "bcdef", "c", "\xC0\xC1"};
    for (size_t i = 0; i < texts.size(); ++i) {
        writer.add(static_cast<int32_t>(i + 1), texts[i]);
    }
    const std::string whole = writer.bytes();
    // Cuts start after the magic, since a shorter file is refused with -2. Ending early isn't
    // damage, so load expects 0 each time.
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        PoolPtr pool = load(whole.substr(0, cut));
        int32_t found = 0;
        for (int32_t id = 1; id <= pool_count(pool.get()); ++id) {
            if (const char *s = pool_string(pool.get(), id)) {
                ++found;
                // String i was written with id i + 1, so the id leads back to its text; at()
                // throws if a cut header gave an id never written.
                EXPECT_EQ(s, texts.at(static_cast<size_t>(id - 1))) << "cut " << cut;
            }
        }
        // The look-ups, the prefix count and the iterator must agree on the part that was read,
        // wherever the cut fell.
        EXPECT_EQ(pool_prefix_count(pool.get(), ""), found) << "cut " << cut;
        EXPECT_EQ(static_cast<int32_t>(iterate(pool.get(), "")->size()), found);
    }
}

TEST(PoolRead, HeadersPastTheEndAreEmptyFillers) {
    // Root with children a..c; a (id 1) is read, b and c are not.
    PoolPtr cutSiblings = load(RawPool().node('a', 3).leaf(1).bytes());
    EXPECT_STREQ(pool_string(cutSiblings.get(), 1), "a");
    // The root's range of 'a' to 'c' was read, so "b" exists without hits, while "d" lies outside
    // it.
    EXPECT_EQ(iterate(cutSiblings.get(), "b"), Hits{});
    EXPECT_EQ(iterate(cutSiblings.get(), "d"), std::nullopt);

    // Root with children a..c whose headers never arrive; a's one child too.
    PoolPtr noChildren = load(RawPool().node('a', 3).bytes());
    EXPECT_EQ(iterate(noChildren.get(), "c"), Hits{});
    EXPECT_EQ(iterate(noChildren.get(), "ca"), std::nullopt);
    EXPECT_EQ(pool_prefix_count(noChildren.get(), ""), 0);
    // The header for "abc" is missing and reads as a filler, so the prefix opens; having no
    // children, it can't be walked any further.
    PoolPtr cutChain = load(RawPool().node('a', 1).node('b', 1).node('c', 1).bytes());
    EXPECT_EQ(iterate(cutChain.get(), "abc"), Hits{});
    EXPECT_EQ(iterate(cutChain.get(), "abca"), std::nullopt);

    PoolPtr onlyMagic = load("STRF");
    // Here the root itself reads as a filler, so the iterator opens, unlike on a pool that was
    // never read.
    EXPECT_EQ(iterate(onlyMagic.get(), ""), Hits{});
}

TEST(PoolRead, OddShapesWalkLikeTheFileSays) {
    // A negative id (ignored), chains ending in a branch and in a filler, a
    // filler for byte 0.
    const std::string bytes = RawPool()
                                  .node('a', 4)         // root: children a, b, c, d
                                  .node('x', 1)         // a
                                  .entry(-5, 9, 'q', 1) // b, with an id below 0
                                  .node('y', 1)         // c
                                  .node('z', 1)         // d
                                  .leaf(1, 7)           // ax
                                  .leaf(2)              // bq
                                  .node(0, 2)           // cy: children 0x00 and 0x01
                                  .filler()             // cy\0
                                  .leaf(3)              // cy\1
                                  .filler()             // dz
                                  .bytes();
    PoolPtr pool = load(bytes);
    // The id -5 isn't counted, though its header does have a tag that must be read for the
    // following headers to line up.
    EXPECT_EQ(pool_prefix_count(pool.get(), ""), 3);
    EXPECT_EQ(pool_prefix_count(pool.get(), "b"), 1);
    EXPECT_EQ(pool_tag(pool.get(), 1), 7);
    EXPECT_EQ(iterate(pool.get(), ""), (Hits{{1, "ax"}, {2, "bq"}, {3, "cy\x01"}}));
    EXPECT_EQ(iterate(pool.get(), "b"), (Hits{{2, "q"}}));
    EXPECT_EQ(iterate(pool.get(), "cy"), (Hits{{3, "\x01"}}));
    // The children of "cy" cover bytes 0 and 1 alone, so 'y' is out of range.
    EXPECT_EQ(iterate(pool.get(), "cyy"), std::nullopt);
    EXPECT_EQ(iterate(pool.get(), "dz"), Hits{});
    EXPECT_EQ(iterate(pool.get(), "dzz"), std::nullopt);
    EXPECT_EQ(search(pool.get(), "Q"), (Hits{{2, "bq"}}));
}

std::string chainTo(size_t depth, int32_t id) {
    RawPool raw;
    for (size_t i = 0; i < depth; ++i) {
        // One child at every level makes a string of `depth` letters k, the last of them being the
        // leaf.
        raw.node('k', 1);
    }
    return raw.leaf(id).bytes();
}

// Every level branches into a filler and the way on, so no chain is stored
// as a tail and the walks go the whole depth slot by slot.
std::string combTo(size_t depth, int32_t id) {
    RawPool raw;
    // The children are 'j' and 'k', and the filler takes 'j', so the string is again `depth`
    // letters k.
    raw.node('j', 2);
    for (size_t i = 1; i < depth; ++i) {
        raw.filler().node('j', 2);
    }
    return raw.filler().leaf(id).bytes();
}

TEST(PoolRead, StringsUpTo102399BytesDeep) {
    for (const auto &make : {chainTo, combTo}) {
        PoolPtr longest = load(make(102399, 3));
        const char *s = pool_string(longest.get(), 3);
        ASSERT_NE(s, nullptr);
        // The expected text is built from the string's own first and last bytes, which checks that
        // the length is exactly 102399.
        EXPECT_EQ(std::string(s), std::string(102398, s[0]) + s[102398]);
        EXPECT_EQ(pool_prefix_count(longest.get(), ""), 1);
        auto hits = iterate(longest.get(), std::string(s).substr(0, 1000));
        ASSERT_EQ(hits->size(), 1u);
        // After the prefix of 1000 there are 101399 bytes left, of which 10000 fit.
        EXPECT_EQ(hits->front().second, std::string(bufferSize - 1, s[0])) << "cut to the buffer";
        EXPECT_EQ(search(longest.get(), std::string(s).substr(50000, 40)).size(), 1u);

        // One byte more is damage, and the string isn't recorded.
        PoolPtr tooLong = load(make(102400, 3), -1);
        EXPECT_EQ(pool_string(tooLong.get(), 3), nullptr);
    }
}

TEST(PoolRead, DamageStopsTheReadAtTheDamagedHeader) {
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<int32_t> kept; // ids still readable
        int32_t count;             // highest id
    };
    // In each case the strings before the damaged header stay and those after it are lost: with
    // "id used twice", id 3 never arrives. A refused id doesn't raise the count. Children 200 to
    // 299 would pass byte 255. In the last case id 1 is the string of byte 1, read before the
    // block below byte 0, where id 2 would hold a zero byte.
    const std::vector<Case> cases = {
        {"huge id", RawPool().node('a', 2).leaf(1).leaf(2000000000).bytes(), {1}, 1},
        {"id past the limit", RawPool().node('a', 2).leaf(1).leaf(1 << 24).bytes(), {1}, 1},
        {"id used twice", RawPool().node('a', 3).leaf(1).leaf(1).leaf(3).bytes(), {1}, 1},
        {"children past byte 255",
         RawPool().node('a', 2).leaf(1).node(200, 100).leaf(2).bytes(),
         {1},
         1},
        {"root children past byte 255", RawPool().node(255, 2).leaf(1).leaf(2).bytes(), {}, 0},
        {"zero byte in a string", RawPool().node(0, 2).leaf(1).leaf(2).bytes(), {}, 0},
        {"zero byte inside a chain",
         RawPool().node('a', 2).leaf(1).node(0, 1).node('b', 1).leaf(2).bytes(),
         {1},
         1},
        {"zero byte ending a chain",
         RawPool().node('a', 2).leaf(1).node(0, 1).leaf(2).bytes(),
         {1},
         1},
        {"zero byte before a chain",
         RawPool().node(0, 2).node('a', 1).leaf(1).node('b', 1).leaf(2).bytes(),
         {1},
         1},
    };
    for (const Case &c : cases) {
        PoolPtr pool = load(c.bytes, -1);
        EXPECT_EQ(pool_count(pool.get()), c.count) << c.name;
        std::vector<int32_t> kept;
        for (int32_t id = 1; id <= pool_count(pool.get()); ++id) {
            // A string that was refused must give null, even if its id lies below the count.
            if (pool_string(pool.get(), id)) {
                kept.push_back(id);
            }
        }
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(pool_prefix_count(pool.get(), ""), static_cast<int32_t>(c.kept.size()));
    }
}

// A chain that ends at a filler records no string, so its zero byte is no
// damage, and the next string, shorter than that chain, is read.
TEST(PoolRead, AZeroLeftByAChainEndingAtAFillerIsNoDamage) {
    // The root has children a, b and c. Below "b" a zero byte leads to a filler, and below "c"
    // follows "cx" with id 3, which must not pick up that zero.
    const std::string bytes =
        RawPool().node('a', 3).leaf(1).node(0, 1).node('x', 1).filler().leaf(3).bytes();
    PoolPtr pool = load(bytes);
    EXPECT_EQ(iterate(pool.get(), ""), (Hits{{1, "a"}, {3, "cx"}}));
    EXPECT_EQ(pool_prefix_count(pool.get(), "b"), 0);
}

// The chain's last entry has an id, and children that are all fillers: no
// frame is left to sum the chain, which still counts that id.
TEST(PoolRead, AChainEndingAtAnEntryWithOnlyFillersCountsItsString) {
    // The tree is "a", then "ab" with id 1, whose children 'x' and 'y' are both fillers.
    PoolPtr pool =
        load(RawPool().node('a', 1).node('b', 1).entry(1, 0, 'x', 2).filler().filler().bytes());
    EXPECT_EQ(pool_prefix_count(pool.get(), ""), 1);
    EXPECT_EQ(pool_prefix_count(pool.get(), "a"), 1);
    EXPECT_EQ(iterate(pool.get(), "a"), (Hits{{1, "b"}}));
}

TEST(PoolRead, IdsJustBelowTheLimitWork) {
    // The highest id allowed is 16777215; one more, 1 << 24, is refused as damage. Only two
    // strings are stored, yet the count is that highest id.
    PoolPtr pool = load(pack({{(1 << 24) - 1, "top", 5}, {1, "t", 0}}));
    EXPECT_EQ(pool_count(pool.get()), (1 << 24) - 1);
    EXPECT_STREQ(pool_string(pool.get(), (1 << 24) - 1), "top");
    // The search must reach an id at the very top of the range, past millions of unused ones.
    EXPECT_EQ(search(pool.get(), "OP"), (Hits{{(1 << 24) - 1, "top"}}));
}

} // namespace
