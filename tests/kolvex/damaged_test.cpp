// Damaged and hostile data files: trees, parts files, picture entries and
// gzip streams. The engine must answer within what each file holds.
#include "engine_fixture.h"

#include <climits>
#include <functional>
#include <vector>

namespace kvtest {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<int32_t>;

// A tree as text: "id(child,child...)", through first_child / next. A "!"
// marks a node whose child_count differs from its children walked, a "^" a
// child whose parent is not the node it was listed under (parent == null
// skips that check). Gives up with "LOOP" after `budget` nodes.
struct TreeOps {
    // Both walks end at 0, which is the root's own id, so the root can never show up as a child.
    int32_t (*first_child)(int32_t);
    int32_t (*next)(int32_t);
    int32_t (*child_count)(int32_t);
    int32_t (*parent)(int32_t);
};

// The budget is shared by reference across the whole recursion, so it limits the nodes listed in
// total and not those of one level. Once it is spent, each outer level that still has a sibling to
// visit gives up as well, and "LOOP" stays somewhere in the text.
std::string dump(const TreeOps &t, int32_t id, int &budget) {
    std::string out = std::to_string(id);
    int32_t walked = 0;
    std::string children;
    for (int32_t c = t.first_child(id); c != 0; c = t.next(c)) {
        if (--budget < 0) {
            return out + "LOOP";
        }
        // Two appends: GCC 12 at -O3 warns falsely (-Wrestrict) on
        // "," + std::string, which inserts at the front.
        children += walked++ ? "," : "";
        children += dump(t, c, budget);
        if (t.parent && t.parent(c) != id) {
            children += "^";
        }
    }
    if (walked) {
        out += "(" + children + ")";
    }
    // Compares the engine's count with the children it really links. A root that claims 2e9
    // children and holds three must report 3, or the dump ends in "!".
    if (walked != t.child_count(id)) {
        out += "!";
    }
    return out;
}

std::string dump(const TreeOps &t) {
    int budget = 100000;
    return dump(t, 0, budget);
}

TreeOps modelTree(const base_ops *ops) {
    // The model tree is dumped without the parent check, so "^" can only appear for assemblies.
    return {ops->model_first_child, ops->model_next, ops->model_child_count, nullptr};
}

TreeOps assemblyTree(const base_ops *ops) {
    return {ops->assembly_first_child, ops->assembly_next, ops->assembly_child_count,
            ops->assembly_parent};
}

// Far more than a file here can hold, yet below INT_MAX (2147483647), so kHuge + 1 still fits an
// int32_t.
constexpr int32_t kHuge = 2000000000;

class DamagedTest : public EngineTest {
protected:
    // Opens the sample with `bytes` (after each tree's magic) as both the
    // model tree and model 5's assembly tree, and loads model 5.
    void openTrees(const std::string &records) {
        // The whole sample goes first and the two damaged trees over it, before open(). Model 5's
        // assemblies are only there to query after model_load().
        write(sampleCatalogue());
        catalog::writeFile(dir.path() / "models.bin", "MDLF" + records);
        catalog::writeFile(modelFile(dir.path(), "udata", kModel), "UNTF" + records);
        ASSERT_NE(open(), nullptr);
        ASSERT_EQ(ops->model_load(kModel), 1);
    }
};

// Tree records without the magic.
std::string records(std::initializer_list<Record> list) {
    // The empty magic lets the same bytes follow "MDLF" in one file and "UNTF" in the other.
    return treeFile("", list);
}

// Records stand in depth-first order, each with its id, four values and child count; children
// follow their parent directly. With counts 2, 5 and 0 for ids 0, 1 and 2, node 2 is therefore
// read as a child of 1, giving "0(1(2))". A node left out takes its subtree along: -4 claims one
// child, so 7 disappears with it and only 6 remains below the root.
TEST_F(DamagedTest, Trees) {
    const struct {
        const char *what;
        std::string bytes;
        std::string tree;
    } cases[] = {
        {"root claims 2e9 children, three follow",
         records({{0, {}, kHuge}, {1, {}, 0}, {2, {}, 0}, {3, {}, 0}}), "0(1,2,3)"},
        {"child claims more than the file holds", records({{0, {}, 2}, {1, {}, 5}, {2, {}, 0}}),
         "0(1(2))"},
        {"negative counts mean none", records({{0, {}, -5}, {1, {}, 0}}), "0"},
        {"ids up to 2e9", records({{0, {}, 3}, {1, {}, 0}, {kHuge, {}, 0}, {5, {}, 0}}),
         "0(1,2000000000,5)"},
        {"ids below 1 are left out",
         records({{0, {}, 4}, {-4, {}, 1}, {7, {}, 0}, {0, {}, 0}, {6, {}, 0}}), "0(6)"},
        {"a repeated sibling id: the first wins",
         records({{0, {}, 2}, {1, {}, 1}, {2, {}, 0}, {1, {}, 0}}), "0(1(2))"},
        {"a repeated id below its first", records({{0, {}, 1}, {1, {}, 1}, {2, {}, 1}, {1, {}, 0}}),
         "0(1(2))"},
        {"a record cut short is not created", records({{0, {}, 2}, {1, {}, 0}}) + "0123456789",
         "0(1)"},
        {"records after the tree are ignored", records({{0, {}, 1}, {1, {}, 0}, {2, {}, 0}}),
         "0(1)"},
        {"magic alone", "", "0"},
        {"root record cut", "0123456789", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        openTrees(c.bytes);
        // Both trees must give the same text, and a missing "!" also proves that the counts were
        // corrected to the children held.
        EXPECT_EQ(dump(modelTree(ops)), c.tree);
        EXPECT_EQ(dump(assemblyTree(ops)), c.tree);
    }
}

TEST_F(DamagedTest, SpreadIdsAreFoundWithoutASlotPerId) {
    openTrees(records({{0, {}, 2}, {1, {}, 0}, {kHuge, {1, 2, 3, 4}, 0}}));
    int32_t v[4] = {};
    EXPECT_EQ(ops->model_values(kHuge, v), 0);
    EXPECT_EQ(v[3], 4);
    // The neighbours of an existing huge id must be unknown (-1), so a lookup may not settle for
    // the nearest id.
    EXPECT_EQ(ops->model_values(kHuge - 1, v), -1);
    EXPECT_EQ(ops->model_values(kHuge + 1, v), -1);
    // The node is found by its fourth value, 4, and not by its id.
    EXPECT_EQ(ops->assembly_by_list(4), kHuge);
}

TEST_F(DamagedTest, WalkingParentsAlwaysEnds) {
    // Every id repeats; parents lead back towards the root, never round.
    openTrees(records(
        {{0, {}, 2}, {1, {}, 1}, {2, {}, 1}, {1, {}, 1}, {2, {}, 0}, {2, {}, 1}, {1, {}, 0}}));
    // In the records 1 stands below 2 and 2 below 1, so parents taken from different appearances
    // could point at each other. With the first appearance kept, 2 leads to 1 and then to 0. The
    // limit of ten steps turns a ring into a failure instead of a hang.
    for (int32_t id : {1, 2}) {
        int steps = 0;
        for (int32_t p = id; p != 0 && steps < 10; p = ops->assembly_parent(p)) {
            steps++;
        }
        EXPECT_LT(steps, 10) << id;
    }
}

TEST_F(DamagedTest, DeepChainIsReadWithoutRecursion) {
    // Deep enough that a reader using one call per level would risk the stack. The checks below
    // climb by parent in a plain loop, because dump() itself recurses once per level.
    constexpr int32_t depth = 300000;
    catalog::ByteWriter w;
    for (int32_t id = 0; id <= depth; id++) {
        w.i32(id);
        for (int i = 0; i < 4; i++) {
            w.i32(0);
        }
        // Each node announces the next one as its only child; the last announces none and ends the
        // chain.
        w.i32(id < depth ? 1 : 0);
    }
    openTrees(w.data());
    EXPECT_EQ(ops->assembly_first_child(depth - 1), depth);
    EXPECT_EQ(ops->assembly_child_count(depth), 0);
    int steps = 0;
    for (int32_t p = depth; p != 0; p = ops->assembly_parent(p)) {
        steps++;
    }
    EXPECT_EQ(steps, depth);
}

TEST_F(DamagedTest, TruncatedGzipTreeKeepsWhatWasRead) {
    catalog::TreeNode root;
    for (int32_t id = 1; id <= 2000; id++) {
        // All 2000 nodes hang directly below the root, so its child count tells how many records
        // survived the cut.
        root.children.push_back({id, {id, 0, 0, 0}, {}});
    }
    const std::string packed = catalog::gzip(catalog::treeBytes("UNTF", root));
    write(sampleCatalogue());
    catalog::writeFile(modelFile(dir.path(), "udata", kModel), packed.substr(0, packed.size() / 2));
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ops->model_load(kModel), 1);
    const int32_t read = ops->assembly_child_count(0);
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 2000);
    int budget = 100000;
    // Searches for any one of the three characters: "!" for a wrong count, "^" for a wrong parent,
    // "L" for "LOOP". Ids, commas and brackets contain none of them. The root's record still
    // claims 2000 children, so an uncorrected count would show here.
    EXPECT_EQ(dump(assemblyTree(ops), 0, budget).find_first_of("!^L"), std::string::npos);
}

TEST_F(DamagedTest, TruncatedGzipFilesNeverCrash) {
    const catalog::Catalogue cat = sampleCatalogue();
    // The last two paths spell out model 5's file name and must change together with kModel.
    const struct {
        fs::path file;
        std::string bytes;
    } files[] = {
        {"sdata.bin", cat.sdata.bytes()},
        {"ndata.bin", cat.ndata.bytes()},
        {"nsdata.bin", cat.nsdata.bytes()},
        {"models.bin", catalog::treeBytes("MDLF", cat.models)},
        {fs::path("sdata") / "00000005.bin", cat.modelData.at(kModel).pool.bytes()},
        {fs::path("udata") / "00000005.bin",
         catalog::treeBytes("UNTF", cat.modelData.at(kModel).assemblies)},
    };
    for (const auto &f : files) {
        const std::string packed = catalog::gzip(f.bytes);
        // The cuts leave an empty file, a part of gzip's ten-byte header, two bytes beyond that
        // header, half the stream, and a stream that lacks only the last four bytes of its
        // trailer.
        for (size_t keep :
             {size_t{0}, size_t{5}, size_t{12}, packed.size() / 2, packed.size() - 4}) {
            SCOPED_TRACE(f.file.string() + " cut to " + std::to_string(keep));
            // Restores every file, so that only one is damaged in each round.
            write(cat);
            catalog::writeFile(dir.path() / f.file, packed.substr(0, keep));
            // Refusing the catalogue is an acceptable answer to a cut file. If it opens, the calls
            // below must return and the trees must end; their other results are left open, as they
            // depend on where the cut fell.
            if (!open()) {
                continue;
            }
            ops->model_load(kModel);
            EXPECT_EQ(dump(modelTree(ops)).find("LOOP"), std::string::npos);
            EXPECT_EQ(dump(assemblyTree(ops)).find("LOOP"), std::string::npos);
            ops->sdata_string(1);
            ops->assembly_string(1);
            ops->ndata_prefix_count("2");
        }
    }
}

// Opens the sample with model 5's list 1 replaced by `range`.
class DamagedPartsTest : public DamagedTest {
protected:
    void openParts(catalog::PartsRange range) {
        catalog::Catalogue cat = sampleCatalogue();
        // Only the index entry changes. The six records and the ranges of lists 2 and 3 stay as in
        // the sample.
        cat.modelData[kModel].partsIndex[1] = range;
        openCatalogue(cat);
        ASSERT_EQ(ops->model_load(kModel), 1);
    }

    Ids list1() {
        // The selection is kept by the engine, and parts_first() and parts_next() walk it, so it
        // has to come first. The limit of 100 ends a walk that runs in a circle.
        ops->parts_select(1);
        Ids parts;
        for (int32_t p = ops->parts_first(); p != 0 && parts.size() < 100; p = ops->parts_next(p)) {
            parts.push_back(p);
        }
        return parts;
    }
};

TEST_F(DamagedPartsTest, ListsStayWithinTheRecordsHeld) {
    // The file holds six records.
    const struct {
        // A range counts records from 0 while parts count from 1, so {5, 1} is part 6. The range
        // {-5, 10} covers records -5 to 4, of which 0 to 4 exist: parts 1 to 5. INT_MAX + INT_MAX
        // does not fit an int32_t, so the end of a range cannot simply be added up in that type.
        catalog::PartsRange range;
        Ids parts;
    } cases[] = {
        {{-5, 10}, {1, 2, 3, 4, 5}},
        {{4, kHuge}, {5, 6}},
        {{5, 1}, {6}},
        {{6, 1}, {}},
        {{100, 3}, {}},
        {{2, -3}, {}},
        {{INT_MAX, INT_MAX}, {}},
        {{INT_MIN, INT_MAX}, {}},
        {{-kHuge, -kHuge}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.range.first) + "+" + std::to_string(c.range.count));
        openParts(c.range);
        EXPECT_EQ(list1(), c.parts);
        // Part 7 is the first number past the six records, and belongs to no list even where the
        // range claims it, as {4, kHuge} does.
        EXPECT_EQ(ops->part_list(7), 0);
        EXPECT_EQ(ops->part_list(INT_MAX), 0);
        if (!c.parts.empty()) {
            EXPECT_EQ(ops->part_list(c.parts.front()), 1);
        }
    }
}

// Lists 2 and 3 hold parts 4 and 5-6; list 1's range is replaced, in some
// cases overlapping them: the lowest list holding a part answers.
TEST_F(DamagedPartsTest, APartsListIsTheLowestHoldingThePart) {
    const struct {
        catalog::PartsRange range;
        // For {2, 2}, list 1 holds parts 3 and 4. Part 4 is also in list 2 but answers 1, while 5
        // and 6 stay with list 3. Parts 0 and 7 lie just outside the records and answer 0.
        Ids lists; // of parts 0 to 7
    } cases[] = {
        {{0, 3}, {0, 1, 1, 1, 2, 3, 3, 0}},   {{100, 3}, {0, 0, 0, 0, 2, 3, 3, 0}},
        {{-5, 10}, {0, 1, 1, 1, 1, 1, 3, 0}}, {{4, kHuge}, {0, 0, 0, 0, 2, 1, 1, 0}},
        {{5, 1}, {0, 0, 0, 0, 2, 3, 1, 0}},   {{2, 2}, {0, 0, 0, 1, 1, 3, 3, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.range.first) + "+" + std::to_string(c.range.count));
        openParts(c.range);
        Ids lists;
        for (int32_t part = 0; part <= 7; part++) {
            lists.push_back(ops->part_list(part));
        }
        EXPECT_EQ(lists, c.lists);
    }
}

TEST_F(DamagedPartsTest, PartsFileShorterThanItsIndex) {
    write(sampleCatalogue());
    std::string parts = catalog::partsBytes({{1, {0, 3}}}, {{1, 2, 3, 4}});
    // The first 1000 bytes keep no parts record. The model must still load, and the queries then
    // answer as for a file without parts.
    catalog::writeFile(modelFile(dir.path(), "ddata", kModel), parts.substr(0, 1000));
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(list1(), Ids{});
    int32_t v[4];
    EXPECT_EQ(ops->part_values(1, v), 0);
    EXPECT_EQ(ops->part_find_first(-1, -1), 0);
    EXPECT_EQ(ops->part_find_next(0, -1, -1), 0);
}

TEST_F(DamagedPartsTest, RecordCutShortAtTheEnd) {
    write(sampleCatalogue());
    std::string parts = catalog::partsBytes({{1, {0, 3}}}, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    // The index promises three records, but after two whole ones only ten bytes follow, too few
    // for a third.
    catalog::writeFile(modelFile(dir.path(), "ddata", kModel), parts + "0123456789");
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(list1(), (Ids{1, 2}));
    // Filled with -1 to show that a failed part_values() leaves the caller's array alone.
    int32_t v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(ops->part_values(3, v), 0);
    EXPECT_EQ(v[0], -1);
    // With -1 for both criteria the two records match although their values differ. The engine
    // remembers where the search stands: the same find_next() call gives 2 first and then 0 for
    // the end.
    EXPECT_EQ(ops->part_find_first(-1, -1), 1);
    EXPECT_EQ(ops->part_find_next(0, -1, -1), 2);
    EXPECT_EQ(ops->part_find_next(0, -1, -1), 0);
}

TEST_F(DamagedTest, PictureEntriesOutsideTheFile) {
    const std::string good = catalog::picturesBytes(sampleCatalogue().pictures);
    const int32_t size = static_cast<int32_t>(good.size());
    // The first block behind the 4-byte magic and the table of 16384 entries of 20 bytes each.
    const int32_t picture1 = 4 + 16384 * 20; // block of picture 1: 2 callouts, 14 bytes
    const struct {
        int32_t offset, count, length;
        // Callouts and picture bytes are judged separately, -1 meaning refused. With picture1, 2
        // and size, both callouts fit but the picture runs past the end, giving 2 and -1. An
        // offset of exactly size still allows zero callouts, while a negative offset is refused
        // even for none. The last case is intact and shows that good entries still pass.
        int32_t callouts, data; // expected results
    } cases[] = {
        {size, 0, 1, 0, -1},        {size - 5, 0, 10, 0, -1},
        {size + 100, 1, 0, -1, -1}, {-20, 1, 0, -1, -1},
        {-20, 0, 0, -1, -1},        {4, -1, 10, -1, -1},
        {4, 0, -10, 0, -1},         {4, INT_MAX, 0, -1, -1},
        {4, 0, INT_MAX, 0, -1},     {INT_MAX - 10, 1, 100, -1, -1},
        {picture1, 2, size, 2, -1}, {picture1, 2, 14, 2, 14},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.count) + "," +
                     std::to_string(c.length));
        std::string file = good;
        catalog::ByteWriter e;
        for (int32_t v : {c.offset, c.count, c.length, 1, 2}) {
            e.i32(v);
        }
        // Entries count from picture 1, so picture 5 is the fifth, behind four others. Replacing
        // 20 bytes by 20 keeps all other offsets valid.
        file.replace(4 + 4 * 20, 20, e.data()); // picture 5
        write(sampleCatalogue());
        catalog::writeFile(dir.path() / "pics.bin", file);
        ASSERT_NE(open(), nullptr);

        int32_t extra1, extra2, length, count;
        EXPECT_EQ(ops->picture_info(5, &extra1, &extra2, &length, &count), 0);
        // picture_info() reports the entry as stored, even impossible lengths and counts; the
        // bounds are applied when the data is copied.
        EXPECT_EQ(Ids({extra1, extra2, length, count}), Ids({1, 2, c.length, c.count}));
        std::string buffer(good.size() + 64, '\xAA');
        EXPECT_EQ(ops->picture_callouts(5, buffer.data()), c.callouts);
        EXPECT_EQ(ops->picture_data(5, buffer.data(), INT_MAX), c.data);
        // Where neither call has anything to copy, the fill pattern must survive, so a refusal may
        // not come after a partial write. Cases with callouts are left out, since those do fill
        // the buffer.
        if (c.callouts <= 0 && c.data < 0) {
            EXPECT_EQ(buffer, std::string(good.size() + 64, '\xAA'));
        }
    }
}

} // namespace
} // namespace kvtest
