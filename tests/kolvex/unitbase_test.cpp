// Loading a model, its assemblies and its parts (slots 6-12, 14-18, 21, 22),
// through the public table.
#include "engine_fixture.h"

#include <vector>

namespace kvtest {
namespace {

namespace fs = std::filesystem;
using Ids = std::vector<int32_t>;

// Walks the chain of siblings below `id`, without going down into their own children. The chain
// ends at 0, the same number that names the root in a call, so 0 can't appear in the result.
Ids assemblyChildren(const base_ops *ops, int32_t id) {
    Ids ids;
    for (int32_t c = ops->assembly_first_child(id); c != 0; c = ops->assembly_next(c)) {
        ids.push_back(c);
    }
    return ids;
}

// The parts of list `list`, by parts_select, parts_first and parts_next.
Ids listParts(const base_ops *ops, int32_t list) {
    // parts_first takes no list argument: it answers for the list selected last, so the selection
    // has to come first. It also stays in force after this helper returns.
    ops->parts_select(list);
    Ids parts;
    for (int32_t p = ops->parts_first(); p != 0; p = ops->parts_next(p)) {
        parts.push_back(p);
    }
    return parts;
}

// The four values of a part, or an empty vector when part_values does not return 1, so a failed
// read compares equal to Ids{}. Reading a part also moves the place from which part_find_next goes
// on.
Ids values(const base_ops *ops, int32_t part) {
    int32_t v[4] = {-1, -1, -1, -1};
    if (ops->part_values(part, v) != 1) {
        return {};
    }
    return Ids(v, v + 4);
}

// Starts its tests with the sample catalogue open and kModel loaded. A failed assertion in SetUp
// keeps the test body from running, so the tests can rely on the model being there.
class ModelTest : public EngineTest {
protected:
    void SetUp() override {
        openSample();
        ASSERT_EQ(ops->model_load(kModel), 1);
    }
};

// Uses EngineTest directly, so the catalogue is open but no model has been loaded. The calls must
// then answer 0 or nothing.
TEST_F(EngineTest, NothingBeforeTheFirstModel) {
    openSample();
    EXPECT_EQ(ops->assembly_first_child(0), 0);
    EXPECT_EQ(ops->assembly_child_count(0), 0);
    EXPECT_EQ(listParts(ops, 1), Ids{});
    EXPECT_EQ(values(ops, 1), Ids{});
    EXPECT_EQ(ops->part_list(1), 0);
    EXPECT_EQ(ops->part_find_first(-1, -1), 0);
    EXPECT_EQ(ops->part_find_next(0, -1, -1), 0);
}

TEST_F(ModelTest, AssemblyTree) {
    EXPECT_EQ(assemblyChildren(ops, 0), (Ids{10, 20}));
    EXPECT_EQ(assemblyChildren(ops, 10), (Ids{11, 12}));
    EXPECT_EQ(ops->assembly_child_count(10), 2);
    int32_t v[4] = {};
    EXPECT_EQ(ops->assembly_values(11, v), 0);
    EXPECT_EQ(Ids(v, v + 4), (Ids{2, 0, 2, 2}));
    // The failed call must leave v alone: the next line still reads v[0], string id 2, as assembly
    // 11 filled it in.
    EXPECT_EQ(ops->assembly_values(13, v), -1);
    EXPECT_STREQ(ops->assembly_string(v[0]), "Cylinder block");
}

TEST_F(ModelTest, AssemblyParents) {
    // A parent of 0 has several meanings: a top assembly (10, 20), the root itself, or an id the
    // model does not have (13, -1). A caller can't tell them apart by this answer.
    const struct {
        int32_t id, parent;
    } cases[] = {{11, 10}, {12, 10}, {10, 0}, {20, 0}, {0, 0}, {13, 0}, {-1, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ops->assembly_parent(c.id), c.parent) << c.id;
    }
}

TEST_F(ModelTest, AssemblyByList) {
    // The reverse of the fourth assembly value: assembly 11 holds 2 there, so list 2 leads back to
    // 11. A list that no assembly names gives 0.
    const struct { int32_t list, assembly; } cases[] = {{1, 10}, {2, 11}, {3, 20}, {4, 0}, {-1, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ops->assembly_by_list(c.list), c.assembly) << c.list;
    }
}

TEST_F(ModelTest, AssemblyByListTakesTheLowestId) {
    catalog::Catalogue cat = sampleCatalogue();
    // List 1 is named by 9, by its child 3 and by 2, in that tree order. The answer has to be 2,
    // so neither the first match in the tree nor the one nearest the root will do. Assembly 1 has
    // a lower id still, but names list 2.
    cat.modelData[kOtherModel].assemblies.children = {
        {9, {0, 0, 0, 1}, {{3, {0, 0, 0, 1}, {}}}}, {2, {0, 0, 0, 1}, {}}, {1, {0, 0, 0, 2}, {}}};
    write(cat);
    ASSERT_EQ(ops->model_load(kOtherModel), 1);
    EXPECT_EQ(ops->assembly_by_list(1), 2);
    EXPECT_EQ(ops->assembly_by_list(2), 1);
    // The root (id 0) is the model itself, never a listed assembly.
    EXPECT_EQ(ops->assembly_by_list(0), 0);
    // The answers follow the model loaded.
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(ops->assembly_by_list(1), 10);
}

TEST_F(ModelTest, PartsLists) {
    // List 4 and the numbers 0, 16384 and -1 give an empty walk, not an error. 16384 is one above
    // the 16383 parts lists that the catalogue compiler accepts for a model.
    const struct {
        int32_t list;
        Ids parts;
    } cases[] = {
        {1, {1, 2, 3}}, {2, {4}}, {3, {5, 6}}, {4, {}}, {0, {}}, {16384, {}}, {-1, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(listParts(ops, c.list), c.parts) << c.list;
    }
}

TEST_F(ModelTest, PartsNextStaysInTheCurrentList) {
    EXPECT_EQ(ops->parts_select(2), 1);
    EXPECT_EQ(ops->parts_next(4), 0);
    // Part 3 is not in list 2, yet the answer is 4: what counts is whether the part after the
    // given one belongs to the current list.
    EXPECT_EQ(ops->parts_next(3), 4);
    EXPECT_EQ(ops->parts_next(2), 0); // part 3 belongs to list 1
    // The largest int32_t has no successor, so stepping to the next id must not overflow here.
    EXPECT_EQ(ops->parts_next(2147483647), 0);
    ops->parts_select(16384);
    // Part 3 led to part 4 while list 2 was selected. Now it leads nowhere, so selecting a number
    // without parts does not leave the earlier list in force.
    EXPECT_EQ(ops->parts_next(3), 0);
}

TEST_F(ModelTest, PartValues) {
    EXPECT_EQ(values(ops, 1), (Ids{100, 2, 0, 200}));
    EXPECT_EQ(values(ops, 6), (Ids{100, 5, 0, 201}));
    // The sample has parts 1 to 6. For other ids the call returns 0 and writes nothing, which the
    // -1 filling makes visible.
    for (int32_t part : {0, -3, 7, 2147483647}) {
        int32_t v[4] = {-1, -1, -1, -1};
        EXPECT_EQ(ops->part_values(part, v), 0) << part;
        EXPECT_EQ(Ids(v, v + 4), (Ids{-1, -1, -1, -1}));
    }
}

TEST_F(ModelTest, PartList) {
    const struct {
        int32_t part, list;
    } cases[] = {{1, 1}, {3, 1}, {4, 2}, {5, 3}, {6, 3}, {7, 0}, {0, 0}, {-1, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(ops->part_list(c.part), c.list) << c.part;
    }
}

// Every result of the usual search: find_first, then part_values and
// find_next on each result.
Ids findAll(const base_ops *ops, int32_t text, int32_t number) {
    // The loop passes 0 to part_find_next, not h, because the engine itself remembers where the
    // search stands. Reading h in between is harmless, since h is the record just found.
    Ids found;
    for (int32_t h = ops->part_find_first(text, number); h != 0;
         h = ops->part_find_next(0, text, number)) {
        found.push_back(h);
        values(ops, h);
    }
    return found;
}

TEST_F(ModelTest, PartSearch) {
    // -1 matches any value. When both are given, one record has to match both: text 100 is in
    // parts 1 and 6, number 5 in parts 4 and 6, so together they find part 6 alone.
    const struct {
        int32_t text, number;
        Ids found;
    } cases[] = {
        {-1, -1, {1, 2, 3, 4, 5, 6}},
        {-1, 5, {4, 6}},
        {100, -1, {1, 6}},
        {100, 5, {6}},
        {999, -1, {}},
        {-1, 999, {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(findAll(ops, c.text, c.number), c.found) << c.text << "," << c.number;
    }
}

TEST_F(ModelTest, PartSearchGoesOnAfterTheLastRecordRead) {
    // Number 3 stands in parts 2 and 5, so the search is used up after 5.
    EXPECT_EQ(ops->part_find_first(-1, 3), 2);
    EXPECT_EQ(ops->part_find_next(0, -1, 3), 5);
    values(ops, 1); // an earlier part: the search goes on after it
    EXPECT_EQ(ops->part_find_next(0, -1, 3), 2);
    EXPECT_EQ(ops->part_find_next(0, -1, 3), 5);
    EXPECT_EQ(ops->part_find_next(0, -1, 3), 0);
    // Asked again after its end, the search still answers 0 and does not start over from the first
    // part.
    EXPECT_EQ(ops->part_find_next(0, -1, 3), 0);
}

TEST_F(ModelTest, LoadingTheSameModelAgainReadsNothing) {
    // With its three files gone, a load that read anything would fail. The result 1 therefore
    // shows that the engine recognises the model it already holds.
    for (const char *kind : {"udata", "sdata", "ddata"}) {
        fs::remove(modelFile(dir.path(), kind, kModel));
    }
    EXPECT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(assemblyChildren(ops, 0), (Ids{10, 20}));
}

TEST_F(ModelTest, AnotherModelReplacesTreePoolAndParts) {
    ops->parts_select(1);
    ASSERT_EQ(ops->model_load(kOtherModel), 1);
    EXPECT_EQ(assemblyChildren(ops, 0), (Ids{30}));
    EXPECT_STREQ(ops->assembly_string(1), "Frame");
    // 100 is the text id of part 1 in the first model. It has no string here, so nothing of the
    // old pool shows through the new one.
    EXPECT_EQ(ops->assembly_string(100), nullptr);
    // The current list is kept and now names the new model's list.
    EXPECT_EQ(ops->parts_first(), 1);
    EXPECT_EQ(ops->parts_next(1), 0);
    EXPECT_EQ(values(ops, 1), (Ids{2, 4, 0, 0}));
    EXPECT_EQ(findAll(ops, -1, -1), (Ids{1}));
}

// What the engine answers about the loaded model, after a failed load.
struct Loaded {
    int32_t firstAssembly; // assembly_first_child(0)
    const char *name1;     // assembly_string(1)
    Ids list1;             // the parts of list 1
};

// A load replaces the tree, then the string pool, then the parts, and a failure does not undo the
// steps before it. With the pool file missing, the tree is already the new one (30), while the
// name "Engine" and the parts are still the old ones. A missing parts file leaves list 1 empty
// instead of keeping the old parts.
TEST_F(ModelTest, FailedLoadsReplaceStepByStep) {
    const std::string noMagic = "XXXX";
    const struct {
        const char *what;
        const char *kind; // file of model 7 to damage
        bool remove;      // remove it, else write noMagic into it
        Loaded after;
    } cases[] = {
        {"tree missing", "udata", true, {10, "Engine", {1, 2, 3}}},
        {"tree magic", "udata", false, {10, "Engine", {1, 2, 3}}},
        {"pool missing", "sdata", true, {30, "Engine", {1, 2, 3}}},
        {"pool magic", "sdata", false, {30, "Engine", {1, 2, 3}}},
        {"parts missing", "ddata", true, {30, "Frame", {}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has damaged a file and left a mixture of two models loaded, so both the
        // files and the loaded model are set up again.
        write(sampleCatalogue());
        ASSERT_EQ(ops->model_load(kModel), 1);
        const fs::path file = modelFile(dir.path(), c.kind, kOtherModel);
        if (c.remove) {
            fs::remove(file);
        } else {
            catalog::writeFile(file, noMagic);
        }
        testing::internal::CaptureStderr();
        EXPECT_EQ(ops->model_load(kOtherModel), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ops->assembly_first_child(0), c.after.firstAssembly);
        EXPECT_STREQ(ops->assembly_string(1), c.after.name1);
        EXPECT_EQ(listParts(ops, 1), c.after.list1);
        // A missing parts file is reported on stderr with its path and the system's reason.
        // Failures of the tree and the pool are silent and show in the return value.
        const bool partsFile = std::string(c.kind) == "ddata";
        EXPECT_EQ(err, partsFile ? file.string() + ": No such file or directory\n" : "");
    }
}

TEST_F(ModelTest, LoadAfterAPartialFailureReadsAgain) {
    fs::remove(modelFile(dir.path(), "ddata", kOtherModel));
    testing::internal::CaptureStderr();
    EXPECT_EQ(ops->model_load(kOtherModel), 0);
    testing::internal::GetCapturedStderr();
    // The tree and the pool are model 7's now: model 5 is not loaded any
    // more, so loading it reads its files again.
    EXPECT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(assemblyChildren(ops, 0), (Ids{10, 20}));
    EXPECT_EQ(listParts(ops, 1), (Ids{1, 2, 3}));
}

TEST_F(ModelTest, FailureBeforeAnyReplacementKeepsTheModel) {
    // The tree is the first file a load needs, so a failure there comes before anything of the
    // loaded model has been replaced.
    fs::remove(modelFile(dir.path(), "udata", kOtherModel));
    EXPECT_EQ(ops->model_load(kOtherModel), 0);
    for (const char *kind : {"udata", "sdata", "ddata"}) {
        fs::remove(modelFile(dir.path(), kind, kModel));
    }
    EXPECT_EQ(ops->model_load(kModel), 1); // still loaded: nothing to read
}

} // namespace
} // namespace kvtest
