// InitBase, FreeBase, the file set and the pool-backed slots, through the
// public table.
#include "engine_fixture.h"

#include <clocale>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace kvtest {
namespace {

namespace fs = std::filesystem;

// Number of file descriptors this process holds open.
int openFileCount() {
    // The count includes "." and ".." and the descriptor opendir itself uses. These are the same
    // on each call, so only the difference between two counts means something.
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    while (readdir(d)) {
        n++;
    }
    closedir(d);
    return n;
}

TEST_F(EngineTest, TableHasEverySlotAndZeroReserved) {
    openSample();
    EXPECT_EQ(ops->reserved, 0);
    // Every slot after `reserved` is a function pointer.
    const auto *slot = reinterpret_cast<void *const *>(&ops->model_first_child);
    for (int i = 0; i < 37; i++) {
        EXPECT_NE(slot[i], nullptr) << "slot " << i + 1;
    }
    // Assembly names and part texts share the loaded model's pool, so one function serves both
    // slots.
    EXPECT_EQ(ops->assembly_string, ops->part_string);
}

TEST_F(EngineTest, MissingRequiredFileFailsInitBase) {
    for (const char *name : {"sdata.bin", "ndata.bin", "models.bin", "pics.bin", "nsdata.bin"}) {
        SCOPED_TRACE(name);
        // Writing the whole catalogue again brings back the file removed in the round before, so
        // just one is missing at a time.
        write(sampleCatalogue());
        fs::remove(dir.path() / name);
        EXPECT_EQ(open(), nullptr);
    }
}

TEST_F(EngineTest, DamagedRequiredFileFailsInitBase) {
    std::string pics = catalog::picturesBytes(sampleCatalogue().pictures);
    std::string wrongPicsMagic = pics;
    wrongPicsMagic[3] = 0x5F;
    const struct {
        const char *file;
        std::string bytes;
    } cases[] = {
        {"sdata.bin", "STRX\0\0\0\0\0\0"},
        {"ndata.bin", "ST"},
        {"nsdata.bin", ""},
        {"models.bin", treeFile("UNTF", {{0, {}, 0}})},
        {"pics.bin", wrongPicsMagic},
        {"pics.bin", pics.substr(0, 4 + 100 * 20)}, // shorter than its index
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Starts from a full catalogue in each round, so the replaced file is the only reason left
        // for InitBase to fail.
        write(sampleCatalogue());
        catalog::writeFile(dir.path() / c.file, c.bytes);
        EXPECT_EQ(open(), nullptr);
    }
}

TEST_F(EngineTest, MissingInfoFileIsNoFailure) {
    catalog::Catalogue cat = sampleCatalogue();
    cat.writeInfo = false;
    openCatalogue(cat);
    // Runs from below zero to one past the highest part number, 5.
    for (int32_t id = -1; id <= 6; id++) {
        EXPECT_EQ(ops->info_exists(id), 0) << id;
        EXPECT_EQ(ops->info_first(id), nullptr) << id;
    }
}

// A folder inside the temporary one whose path has `length` characters.
fs::path folderOfLength(const fs::path &base, size_t length) {
    // The 1 taken off is the separator: a base of 16 characters and a length of 248 give 231
    // letters, and 16 + 1 + 231 = 248. The base must be shorter than length - 1, or the unsigned
    // subtraction wraps.
    return base / std::string(length - base.string().size() - 1, 'x');
}

TEST_F(EngineTest, PathThatDoesNotFitIsMissing) {
    // Paths have room for 259 characters: with a 248-character folder
    // "/nsdata.bin" just fits, "/udata/00000005.bin" does not.
    const fs::path fits = folderOfLength(dir.path(), 248);
    catalog::writeCatalogue(fits, sampleCatalogue());
    // Calls InitBase directly because open only knows the fixture's own folder. Storing the result
    // in ops still lets TearDown free it.
    ops = InitBase(fits.string().c_str(), 0);
    ASSERT_NE(ops, nullptr);
    // 248 + 19 characters make 267, so the model file counts as missing although it was written;
    // the table itself stays usable.
    EXPECT_EQ(ops->model_load(kModel), 0);

    const fs::path tooLong = folderOfLength(dir.path(), 249);
    // One character more makes "/nsdata.bin" end at 249 + 11 = 260, and a required file is out of
    // reach.
    catalog::writeCatalogue(tooLong, sampleCatalogue());
    FreeBase(ops);
    ops = InitBase(tooLong.string().c_str(), 0);
    EXPECT_EQ(ops, nullptr);
    EXPECT_EQ(InitBase(std::string(300, 'a').c_str(), 0), nullptr);
    EXPECT_EQ(InitBase(nullptr, 0), nullptr);
}

// A digest of what the global files answer, to compare two catalogues.
std::string globalAnswers(const base_ops *ops) {
    std::string out;
    for (int32_t id = 0; id <= 6; id++) {
        for (const char *s :
             {ops->sdata_string(id), ops->ndata_string(id), ops->nsdata_string(id)}) {
            out += s ? std::string(s) + "|" : "null|";
        }
        // The -9 filling puts into the digest whether model_values wrote anything for an id that
        // has no model.
        int32_t v[4] = {-9, -9, -9, -9};
        out += std::to_string(ops->model_values(id, v)) + ":" + std::to_string(v[0]) + ",";
        out += std::to_string(ops->model_first_child(id)) + std::to_string(ops->model_next(id));
    }
    return out;
}

TEST_F(EngineTest, CompressedAndPlainFilesGiveTheSameAnswers) {
    openCatalogue(sampleCatalogue(), true);
    // Kept as a string of its own, since the table it came from is freed before the comparison.
    std::string compressed = globalAnswers(ops);
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_STREQ(ops->assembly_string(2), "Cylinder block");

    // A second folder, so no compressed file can be picked up by mistake. It is removed when the
    // test body ends, before TearDown frees ops; on Linux, files still open survive that.
    TempDir plainDir;
    catalog::writeCatalogue(plainDir.path(), sampleCatalogue(), false);
    FreeBase(ops);
    ops = InitBase(plainDir.path().string().c_str(), 0);
    ASSERT_NE(ops, nullptr);
    EXPECT_EQ(globalAnswers(ops), compressed);
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_STREQ(ops->assembly_string(2), "Cylinder block");
}

TEST_F(EngineTest, FreeBaseLeavesNoOpenFile) {
    write(sampleCatalogue());
    // Counted after writing and before opening, so the difference covers the table's descriptors
    // alone.
    const int before = openFileCount();
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(ops->model_load(kModel), 1);
    ASSERT_EQ(ops->model_load(kOtherModel), 1);
    // Reading a part and a picture exercises the data files too, as descriptors might be opened
    // only on first use.
    int32_t v[4];
    ops->part_values(1, v);
    ops->picture_data(2, std::vector<char>(1000).data(), 1000);
    FreeBase(ops);
    // Cleared by hand, or TearDown would free the same table again.
    ops = nullptr;
    EXPECT_EQ(openFileCount(), before);
}

TEST_F(EngineTest, FailedInitBaseIsReleasedByFreeBase) {
    write(sampleCatalogue());
    fs::remove(dir.path() / "nsdata.bin");
    const int before = openFileCount();
    EXPECT_EQ(open(), nullptr); // pics.bin was opened before nsdata.bin failed
    // A failed InitBase leaves the caller no table to pass, so null has to be enough. The count is
    // taken only after this call.
    FreeBase(nullptr);
    EXPECT_EQ(openFileCount(), before);
}

TEST_F(EngineTest, InitBaseAgainStartsAfresh) {
    openSample();
    ASSERT_EQ(ops->model_load(kModel), 1);
    ASSERT_NE(open(), nullptr);
    // 0 asks for the top level: it gives 0 without a model and 10, the first assembly, once model
    // 5 is loaded again.
    EXPECT_EQ(ops->assembly_first_child(0), 0); // no model loaded any more
    EXPECT_EQ(ops->model_load(kModel), 1);
    EXPECT_EQ(ops->assembly_first_child(0), 10);
}

TEST_F(EngineTest, LeavesTheHostLocaleAlone) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    openSample();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST_F(EngineTest, PoolLookupsReachTheirPools) {
    openSample();
    EXPECT_STREQ(ops->sdata_string(1), "Catalogue");
    // Id 0 answers with an empty text, while an id the pool lacks, such as 3, answers with null.
    EXPECT_STREQ(ops->sdata_string(0), "");
    EXPECT_EQ(ops->sdata_string(3), nullptr);
    EXPECT_STREQ(ops->nsdata_string(1), "Maker");
    EXPECT_STREQ(ops->ndata_string(3), "2101-1001");
    EXPECT_EQ(ops->assembly_string(1), nullptr); // no model yet
    ASSERT_EQ(ops->model_load(kModel), 1);
    EXPECT_STREQ(ops->part_string(100), "Piston\thidden\nrepair size");
    EXPECT_STREQ(ops->assembly_string(1), "Engine");
}

// Every remainder an ndata iterator yields, as "id:text" items.
std::vector<std::string> iterate(const base_ops *ops, const char *prefix, int32_t outSize = 10001) {
    std::vector<std::string> got;
    prefix_iterator *it = ops->ndata_iter_open(prefix);
    if (!it) {
        // A marker item keeps a refused iterator apart from one that opens and yields nothing.
        return {"no iterator"};
    }
    // The buffer keeps its full size whatever outSize says; a smaller outSize only makes the
    // engine cut its text.
    std::vector<char> out(10001);
    while (int32_t id = ops->ndata_iter_next(it, out.data(), outSize)) {
        got.push_back(std::to_string(id) + ":" + out.data());
    }
    ops->ndata_iter_close(it);
    return got;
}

TEST_F(EngineTest, PartNumberPrefixesFollowTheLoadedModel) {
    using V = std::vector<std::string>;
    openSample();
    EXPECT_EQ(ops->ndata_prefix_count("2101"), 4); // every model
    // "2108" joins the four numbers that begin with "2101". Counting ignores the model masks,
    // iterating does not.
    EXPECT_EQ(ops->ndata_prefix_count("21"), 5);
    EXPECT_EQ(ops->ndata_prefix_count("3"), 0);
    EXPECT_EQ(iterate(ops, "2101"), V{}); // no model: bit 31, which no number has
    EXPECT_EQ(iterate(ops, "3"), V{"no iterator"});

    ASSERT_EQ(ops->model_load(kModel), 1);
    // "2101" equals the prefix, so its remainder is empty. "2101-2000" belongs to model 7 alone
    // and is left out.
    EXPECT_EQ(iterate(ops, "2101"), (V{"1:", "2:-1000", "3:-1001"}));
    // Room for 3 leaves two characters and the terminator, so "-1000" and "-1001" both become "-1"
    // and only the ids differ.
    EXPECT_EQ(iterate(ops, "2101", 3), (V{"1:", "2:-1", "3:-1"}));
    ASSERT_EQ(ops->model_load(kOtherModel), 1);
    // The mask follows the model loaded last: ids 2 and 3 drop out, and "2101" is shorter than
    // this prefix.
    EXPECT_EQ(iterate(ops, "2101-"), (V{"4:2000"}));
}

// Every match of a substring search over the model pool, as "id:text".
std::vector<std::string> search(const base_ops *ops, const char *pattern, int32_t outSize = 10001) {
    std::vector<std::string> got;
    substring_search *s = ops->substring_open(pattern);
    std::vector<char> out(10001);
    // Id 0 ends the search, so it can't name a match.
    while (int32_t id = ops->substring_next(s, out.data(), outSize)) {
        got.push_back(std::to_string(id) + ":" + out.data());
    }
    ops->substring_close(s);
    return got;
}

TEST_F(EngineTest, SubstringSearchVisitsPartTextsOfTheModelPool) {
    using V = std::vector<std::string>;
    openSample();
    ASSERT_EQ(ops->model_load(kModel), 1);
    // "Piston untagged" (105) lacks tag 2 and is never found.
    EXPECT_EQ(search(ops, "PISTON"),
              (V{"100:Piston\thidden\nrepair size", "101:Ring of piston", "102:Pin PISTON"}));
    // Case is ignored when matching but kept in the result. The output is the entry's text from
    // its start, cut to three characters and the terminator.
    EXPECT_EQ(search(ops, "ring", 4), (V{"101:Rin"}));
    // Each pattern byte is 0x20 above its counterpart in the stored text, so case folding has to
    // reach past ASCII.
    EXPECT_EQ(search(ops, "\xEF\xEE\xF0\xF8"), (V{"106:\xCF\xCE\xD0\xD8\xC5\xCD\xDC"}));
    EXPECT_EQ(search(ops, "Engine"), V{}); // an assembly name, not a part text
}

TEST_F(EngineTest, SearchesBeforeAnyModelFindNothing) {
    openSample();
    EXPECT_EQ(search(ops, "pis"), std::vector<std::string>{});
    // An empty pattern must end at once as well, since no model pool is there to walk.
    EXPECT_EQ(search(ops, ""), std::vector<std::string>{});
}

} // namespace
} // namespace kvtest
