// The compiler's output read back through the engine: ids, values, records,
// tags, pictures and info records of a small source, the same bytes for the
// same source, and how the output folder is replaced.
#include "catalog_compiler.h"
#include "engine_session.h"
#include "make_command.h"
#include "source_fixture.h"
#include "stringpool.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using catalog::EngineSession;
using fixture::TempFolder;

namespace {

using fixture::cp;
using fixture::text;

// Compiles the small source into out() afresh for each test. SetUp also demands an empty stderr,
// so a change to the small source that brings a warning fails all tests of this fixture.
class CompiledSmallSource : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::writeFiles(temp_ / "src", fixture::smallSource());
        const fixture::ToolRun r = fixture::run(
            catalog::runMake, {(temp_ / "src").string(), "-o", (temp_ / "out").string()});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.err, "");
    }

    fs::path out() const { return temp_ / "out"; }

    TempFolder temp_;
};

// Serves model_values and assembly_values, which share a signature and return 0 on success.
// part_values does not fit here, as it returns 1 on success.
std::array<int32_t, 4> values(int32_t (*get)(int32_t, int32_t *), int32_t id) {
    std::array<int32_t, 4> v{-1, -1, -1, -1};
    EXPECT_EQ(get(id, v.data()), 0) << "no node " << id;
    return v;
}

// Models and assemblies are linked in the same way, a first child and then siblings up to 0, so
// one walk does for both pairs of functions.
std::vector<int32_t> children(int32_t (*first)(int32_t), int32_t (*next)(int32_t), int32_t id) {
    std::vector<int32_t> ids;
    for (int32_t c = first(id); c != 0; c = next(c)) {
        ids.push_back(c);
    }
    return ids;
}

using Values = std::array<int32_t, 4>;

TEST_F(CompiledSmallSource, ModelTreeHoldsNamesNumbersAndYears) {
    const EngineSession engine(out());
    ASSERT_TRUE(engine.ok());
    const base_ops &ops = engine.ops();
    EXPECT_EQ(children(ops.model_first_child, ops.model_next, 0), std::vector<int32_t>{1});
    EXPECT_EQ(children(ops.model_first_child, ops.model_next, 1), (std::vector<int32_t>{2, 3}));
    // sdata: the names in pre-order, then the extra string.
    EXPECT_EQ(values(ops.model_values, 1), (Values{1, 0, 0, 0}));
    // Name id, model number, first and last year. Model 7 is the number that model_load takes in
    // the tests below. Node 1, a group above the two models, has 0 for all but its name.
    EXPECT_EQ(values(ops.model_values, 2), (Values{2, 7, 2014, 2020}));
    EXPECT_EQ(values(ops.model_values, 3), (Values{3, 9, 0, 0}));
    EXPECT_EQ(text(ops.sdata_string(2)), cp("Стриж"));
    EXPECT_EQ(text(ops.sdata_string(4)), cp("Каталог"));
    // Three names and the extra string make four, so id 5 is the first past the end and gives
    // null.
    EXPECT_EQ(ops.sdata_string(5), nullptr);
}

TEST_F(CompiledSmallSource, AssembliesNumberPicturesAndListsInSourceOrder) {
    const EngineSession engine(out());
    ASSERT_TRUE(engine.ok());
    const base_ops &ops = engine.ops();
    ASSERT_EQ(ops.model_load(7), 1);
    EXPECT_EQ(children(ops.assembly_first_child, ops.assembly_next, 0),
              (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(children(ops.assembly_first_child, ops.assembly_next, 1),
              (std::vector<int32_t>{2, 3}));
    // name id, unused, picture number, parts-list number
    EXPECT_EQ(values(ops.assembly_values, 1), (Values{1, 0, 1, 0}));
    // Assemblies 1 and 2 both carry picture number 1, so a picture can be shared. Pictures and
    // parts lists count from 1, which leaves 0 to mean none, as for the picture of assembly 3.
    EXPECT_EQ(values(ops.assembly_values, 2), (Values{2, 0, 1, 1}));
    EXPECT_EQ(values(ops.assembly_values, 3), (Values{3, 0, 0, 2}));
    EXPECT_EQ(values(ops.assembly_values, 4), (Values{4, 0, 2, 0}));
    EXPECT_EQ(text(ops.assembly_string(2)), cp("Блок цилиндров"));

    // Parts lists are numbered per model: the first list of model 9 is 1 again, although model 7
    // has used 1 and 2.
    ASSERT_EQ(ops.model_load(9), 1);
    EXPECT_EQ(values(ops.assembly_values, 2), (Values{2, 0, 0, 1}));
    EXPECT_EQ(values(ops.assembly_values, 3), (Values{3, 0, 0, 2}));
}

TEST_F(CompiledSmallSource, PartRecordsHoldComposedTextsNumbersAndLabels) {
    const EngineSession engine(out());
    ASSERT_TRUE(engine.ok());
    const base_ops &ops = engine.ops();
    ASSERT_EQ(ops.model_load(7), 1);
    ops.parts_select(1);
    // A record holds a text id, a number id, an unused 0 and a label id. Text and label ids go on
    // after the four assembly names in the model's pool, hence the first text is 5. Records 2 and
    // 3 have the same number and label but different texts, 7 and 9.
    std::vector<Values> records;
    for (int32_t p = ops.parts_first(); p != 0; p = ops.parts_next(p)) {
        Values r{};
        ASSERT_EQ(ops.part_values(p, r.data()), 1);
        records.push_back(r);
    }
    // The label "2" is one string; an empty label is id 0.
    EXPECT_EQ(records,
              (std::vector<Values>{{5, 1, 0, 6}, {7, 2, 0, 8}, {9, 2, 0, 8}, {10, 3, 0, 0}}));
    // A part text is name, tab, hidden text, line feed, remark. Both separators are written even
    // when a piece is empty: this part has no hidden text, so tab and line feed meet, and the next
    // one has no remark, so it ends in a line feed.
    EXPECT_EQ(text(ops.part_string(5)), cp("Блок цилиндров\t\nдо 03.2019"));
    EXPECT_EQ(text(ops.part_string(7)), cp("Болт М8х25\tкат. 12\n"));
    EXPECT_STREQ(ops.part_string(6), "1");
    // Part numbers are in the ndata pool, which the models share, and not in the pool of the
    // loaded model. That is why the second value of a record is looked up here.
    EXPECT_STREQ(ops.ndata_string(2), "00001-0081025");

    // The semicolon file with its byte order mark and quoted comma.
    ops.parts_select(2);
    const int32_t gasket = ops.parts_first();
    // Part ids run on through the lists of a model: list 1 takes up 1 to 4, so list 2 starts at 5.
    ASSERT_EQ(gasket, 5);
    Values r{};
    ops.part_values(gasket, r.data());
    EXPECT_EQ(r, (Values{11, 4, 0, 0}));
    EXPECT_EQ(text(ops.part_string(11)), cp("Прокладка головки блока цилиндров\t\nтолщина 1,2 мм"));
}

TEST_F(CompiledSmallSource, TagsMarkModelsOfPartNumbersAndSearchableTexts) {
    // Reads a pool file directly, without an engine session. The caller owns the pool and has to
    // release it with pool_free, after its last use of strings from it.
    const auto readPool = [](const fs::path &path) {
        gzFile file = gzopen(path.string().c_str(), "rb");
        string_pool *pool = pool_new();
        EXPECT_EQ(pool_read(pool, file), 0);
        gzclose(file);
        return pool;
    };
    string_pool *ndata = readPool(out() / "ndata.bin");
    // In the tags of ndata, bit n stands for model n, so a number used by models 7 and 9 has 128 +
    // 512 = 640. Number 6 comes from an info record alone and has no bit set.
    const int32_t both = (1 << 7) | (1 << 9);
    // Model 7's numbers first, then model 9's new one, then the info-only one.
    EXPECT_EQ(pool_count(ndata), 6);
    EXPECT_STREQ(pool_string(ndata, 5), "9901-5000010");
    EXPECT_STREQ(pool_string(ndata, 6), "2101-0000001");
    const std::vector<int32_t> tags = {pool_tag(ndata, 1), pool_tag(ndata, 2), pool_tag(ndata, 3),
                                       pool_tag(ndata, 4), pool_tag(ndata, 5), pool_tag(ndata, 6)};
    EXPECT_EQ(tags, (std::vector<int32_t>{both, both, both, 1 << 7, 1 << 9, 0}));
    pool_free(ndata);

    string_pool *model = readPool(out() / "sdata" / "00000007.bin");
    // These are the ids seen in the part records of model 7: 2 is an assembly name, 5 the first
    // part text and 6 its label. In this pool the tag marks a text as searchable and is no set of
    // models.
    EXPECT_EQ(pool_tag(model, 2), 0) << "assembly names are not searched";
    EXPECT_EQ(pool_tag(model, 5), 2) << "part texts are searched";
    EXPECT_EQ(pool_tag(model, 6), 0) << "labels are not searched";
    pool_free(model);
}

TEST_F(CompiledSmallSource, InfoRecordsAreGroupedByPartNumber) {
    const EngineSession engine(out());
    ASSERT_TRUE(engine.ok());
    const base_ops &ops = engine.ops();
    std::vector<std::array<int32_t, 5>> records;
    // Asks for ids 0 to 6, from one below the first number to the last one in ndata. An id without
    // info records adds nothing, so the list below also proves that 0, 3, 4 and 5 have none.
    for (int32_t id = 0; id <= 6; ++id) {
        // info_next goes on from the record r itself, and null ends the records of one number.
        for (const info_record *r = ops.info_first(id); r != nullptr; r = ops.info_next(0, r)) {
            std::array<int32_t, 5> v{};
            ops.info_values(r, v.data());
            records.push_back(v);
        }
    }
    // Sorted by number id; nsdata: texts in that order, then the extra string.
    EXPECT_EQ(records, (std::vector<std::array<int32_t, 5>>{
                           {1, 1, 3, 0, 0}, {2, 2, 1, 0, 0}, {6, 3, 2, 0, 0}}));
    EXPECT_EQ(text(ops.nsdata_string(4)), cp("Примечание"));
    // Three records of 20 bytes, the room of five int32_t values each, with nothing before or
    // after them in the file.
    EXPECT_EQ(fs::file_size(out() / "ninfo.bin"), 3u * 20);
}

TEST_F(CompiledSmallSource, PicturesCarryCalloutsAndTheImageSize) {
    const EngineSession engine(out());
    ASSERT_TRUE(engine.ok());
    int32_t extra1 = 0;
    int32_t extra2 = 0;
    int32_t length = 0;
    int32_t count = 0;
    ASSERT_EQ(engine.ops().picture_info(1, &extra1, &extra2, &length, &count), 0);
    const auto pngSize = static_cast<int32_t>(fixture::pngHeader(200, 150).size());
    // The two extra values carry the width and height of the image. The length is that of the
    // image bytes alone, so the three callouts are not counted in it.
    EXPECT_EQ((Values{extra1, extra2, length, count}), (Values{200, 150, pngSize, 3}));
    const auto callouts = engine.callouts(1, *engine.picture(1));
    ASSERT_TRUE(callouts);
    // Has to stop the test on failure, because the lines below read element 2.
    ASSERT_EQ(callouts->size(), 3u);
    EXPECT_EQ((*callouts)[2].x, 120);
    EXPECT_EQ((*callouts)[2].y, 60);
    EXPECT_EQ((*callouts)[2].label, "2");
    EXPECT_EQ(engine.image(2, *engine.picture(2)), fixture::pngHeader(64, 48));
    // Picture 3 can be looked up like the others but has no image bytes, so a length of 0 is a
    // valid answer and not a failed lookup.
    EXPECT_EQ(engine.picture(3)->length, 0);
}

TEST(Compiler, SameSourceGivesSameBytes) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    // The two runs differ in their output folder, so a path written into a file would show up as a
    // difference. readTree compares the file names as well as the contents.
    for (const char *out : {"a", "b"}) {
        ASSERT_EQ(
            fixture::run(catalog::runMake, {(temp / "src").string(), "-o", (temp / out).string()})
                .status,
            0);
    }
    EXPECT_EQ(fixture::readTree(temp / "a"), fixture::readTree(temp / "b"));
}

TEST(Compiler, ReplacesTheCatalogueAndKeepsOtherFiles) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    // The folder holds two files foreign to the catalogue, a model file that the source no longer
    // has, and an ninfo.bin of 40 bytes. The first two have to survive, the third has to go and
    // the last has to be replaced, even though notes.txt lies in a folder the compiler writes to.
    fixture::writeFiles(temp / "out", {{"orvelo", "program"},
                                       {"udata/00000099.bin", "old model"},
                                       {"ddata/notes.txt", "kept"},
                                       {"ninfo.bin", std::string(40, 'x')}});
    ASSERT_EQ(
        fixture::run(catalog::runMake, {(temp / "src").string(), "-o", (temp / "out").string()})
            .status,
        0);
    const fixture::Files files = fixture::readTree(temp / "out");
    EXPECT_EQ(files.at("orvelo"), "program");
    EXPECT_EQ(files.at("ddata/notes.txt"), "kept");
    EXPECT_EQ(files.count("udata/00000099.bin"), 0u) << "a model the catalogue no longer has";
    // Three info records of 20 bytes. The size differs from the 40 bytes put there before, so an
    // old file left in place would be noticed.
    EXPECT_EQ(files.at("ninfo.bin").size(), 60u);
    EXPECT_EQ(files.count(".catalogue-new"), 0u);
    for (const char *name : {"sdata.bin", "ndata.bin", "nsdata.bin", "models.bin", "pics.bin",
                             "udata/00000007.bin", "sdata/00000009.bin", "ddata/00000009.bin"}) {
        EXPECT_EQ(files.count(name), 1u) << name;
    }
}

TEST(Compiler, CheckOnlyWritesNothing) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("checked"), std::string::npos);
    // Counts the files below the whole temporary folder, not just those in src, so output written
    // beside the source would be found too.
    EXPECT_EQ(fixture::readTree(temp.path()).size(), fixture::smallSource().size());
}

// catalog-make --check on the small source whose body list holds `rows`.
fixture::ToolRun checkWithBodyList(const TempFolder &temp, const std::string &rows) {
    fixture::Files source = fixture::smallSource();
    source["parts/body9.csv"] = "label,number,name\n" + rows;
    fixture::writeFiles(temp / "src", source);
    return fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
}

TEST(Compiler, WarnsOfPartNumbersTheNumberSearchCannotFind) {
    TempFolder temp;
    const fixture::ToolRun r = checkWithBodyList(temp, "1,9901-AB,Кузов\n2,9901-AB,Кузов\n");
    EXPECT_EQ(r.status, 0);
    const std::string expected = (temp / "src" / "parts/body9.csv").string() +
                                 ":2: warning: part number \"9901-AB\" holds capital letters";
    EXPECT_EQ(r.err.find(expected), 0u) << r.err;
    // The search starts behind the expected message, which contains the word "warning" itself.
    EXPECT_EQ(r.err.find("warning", expected.size()), std::string::npos) << "warned once";
}

// Rows "number,name" of parts lists, each list a file of its own whose rows
// stand on lines 2, 3, ...
catalog::SourceCatalogue withRows(const std::vector<std::vector<std::string>> &lists) {
    // Builds the catalogue in memory with parts lists and no models. The name check has to work on
    // the lists themselves, whether or not an assembly uses them.
    catalog::SourceCatalogue source;
    for (size_t l = 0; l < lists.size(); ++l) {
        catalog::SourcePartsList list{"list" + std::to_string(l + 1) + ".csv", {}};
        int line = 2;
        for (const std::string &row : lists[l]) {
            catalog::SourcePart part;
            part.place = {list.path, line++};
            // Splits at the first comma: "10-01,nut" gives number "10-01" and name "nut". A row
            // needs its comma, because without one the whole row would become both number and
            // name.
            part.number = row.substr(0, row.find(','));
            part.name = row.substr(row.find(',') + 1);
            list.parts.push_back(part);
        }
        source.partsLists.push_back(list);
    }
    return source;
}

TEST(Compiler, WarnsOfAPartNumberGivenTwoNames) {
    struct Case {
        const char *what;
        std::vector<std::vector<std::string>> lists;
        std::vector<std::string> warnings;
    };
    const std::vector<Case> cases = {
        {"one name in two lists", {{"10,bolt", "20,nut"}, {"20,nut", "10,bolt"}}, {}},
        {"numbers that differ only in a suffix", {{"10,bolt", "10-01,nut"}}, {}},
        {"two names in two lists",
         {{"10,bolt", "20,nut"}, {"30,washer", "20,gear"}},
         {"list2.csv:3: warning: part number \"20\" is named \"gear\" here but \"nut\" at "
          "list1.csv:3"}},
        {"two names in one list",
         {{"10,bolt", "10,screw"}},
         {"list1.csv:3: warning: part number \"10\" is named \"screw\" here but \"bolt\" at "
          "list1.csv:2"}},
        {"the first name again after another one",
         {{"10,bolt", "10,screw", "10,bolt", "10,pin"}},
         {"list1.csv:3: warning: part number \"10\" is named \"screw\" here but \"bolt\" at "
          "list1.csv:2",
          "list1.csv:5: warning: part number \"10\" is named \"pin\" here but \"bolt\" at "
          "list1.csv:2"}},
        {"names that differ in case",
         {{"10,Bolt"}, {"10,bolt"}},
         {"list2.csv:2: warning: part number \"10\" is named \"bolt\" here but \"Bolt\" at "
          "list1.csv:2"}},
    };
    for (const Case &c : cases) {
        // A new collector for each case, since messages() is compared as a whole and would
        // otherwise still hold those of earlier cases.
        catalog::Diagnostics diag;
        // Warnings don't stop the compiler: a catalogue comes back in the cases with messages too.
        EXPECT_TRUE(catalog::compileCatalogue(withRows(c.lists), diag)) << c.what;
        EXPECT_EQ(diag.messages(), c.warnings) << c.what;
    }
}

TEST(Compiler, NamesTheSourceFilesOfAPartNumberGivenTwoNames) {
    TempFolder temp;
    // The number has no capital letters, so the other warning stays away and stderr can be
    // compared in full. The message gives the path of the file at both places, even though they
    // are in the same list.
    const fixture::ToolRun r = checkWithBodyList(temp, "1,9901-01,Кузов\n2,9901-01,Крыло\n");
    EXPECT_EQ(r.status, 0) << "a warning only";
    const std::string list = (temp / "src" / "parts/body9.csv").string();
    EXPECT_EQ(r.err, list +
                         ":3: warning: part number \"9901-01\" is named \"Крыло\" here but "
                         "\"Кузов\" at " +
                         list + ":2\n");
}

TEST(Compiler, DemoSourceChecksWithoutWarnings) {
    // Checks the demo source itself, with its pictures found through -I. An edit there that causes
    // a warning fails this test, even if the source still compiles.
    const fixture::ToolRun r =
        fixture::run(catalog::runMake, {"--check", DEMO_SOURCE_DIR, "-I", DEMO_PICTURES_DIR});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// Limits of the files, on sources built in memory.
catalog::SourceCatalogue withPictures(size_t count) {
    catalog::SourceCatalogue source;
    for (size_t i = 0; i < count; ++i) {
        catalog::SourcePicture p;
        p.place = {"catalogue.json", static_cast<int>(i + 10)};
        // The image is given as bytes, so no picture file has to exist for these sources.
        p.imageBytes = fixture::pngHeader(8, 8);
        source.pictures.push_back(p);
    }
    return source;
}

catalog::SourceCatalogue withPartsLists(size_t count) {
    catalog::SourceCatalogue source;
    catalog::SourceModel model;
    model.model = 3;
    model.name = "m";
    // One assembly for each list, on line i + 1, so the 16384th list is reported at m.json:16384.
    // The lists stay empty, which shows that the limit counts lists and not parts.
    for (size_t i = 0; i < count; ++i) {
        catalog::SourceAssembly a;
        a.place = {"m.json", static_cast<int>(i + 1)};
        a.name = "a";
        // In the source this is an index into partsLists that starts at 0, unlike the numbers in
        // the compiled files, which start at 1.
        a.partsList = static_cast<int>(i);
        model.tree.push_back(a);
        source.partsLists.push_back({"p.csv", {}});
    }
    source.models.push_back(model);
    return source;
}

TEST(CompilerLimits, PicturesAndPartsListsUpToWhatTheFilesAddress) {
    struct Case {
        const char *what;
        catalog::SourceCatalogue source;
        std::string error; // empty: compiles
    };
    // Each limit is tried with the last count that compiles and the first that does not. The two
    // differ by one: 16384 pictures, but 16383 parts lists. The second holds for a single model,
    // which the message names.
    const std::vector<Case> cases = {
        {"16384 pictures", withPictures(16384), ""},
        {"16385 pictures", withPictures(16385), "catalogue.json:16394: more than 16384 pictures"},
        {"16383 parts lists", withPartsLists(16383), ""},
        {"16384 parts lists", withPartsLists(16384),
         "m.json:16384: model 3 has more than 16383 parts lists"},
    };
    for (const Case &c : cases) {
        catalog::Diagnostics diag;
        const bool compiled = catalog::compileCatalogue(c.source, diag).has_value();
        EXPECT_EQ(compiled, c.error.empty()) << c.what;
        if (!c.error.empty()) {
            // Going over a limit gives one message, not one for each item beyond it. The assertion
            // also guards the access to element 0 below.
            ASSERT_EQ(diag.messages().size(), 1u) << c.what;
            EXPECT_EQ(diag.messages()[0], c.error);
        }
    }
}

TEST(CompilerLimits, PartTextsFitThePoolReader) {
    catalog::SourceCatalogue source = withPartsLists(1);
    catalog::SourcePart part;
    part.place = {"p.csv", 2};
    part.number = "1";
    // The longest text that fits: 102,397 letters with the tab and the line feed make 102,399
    // bytes. The one-letter remark added below brings it to 102,400, which is refused.
    part.name = std::string(102397, 'a'); // with tab and line feed: 102,399 bytes
    source.partsLists[0].parts.push_back(part);
    catalog::Diagnostics fits;
    EXPECT_TRUE(catalog::compileCatalogue(source, fits));
    source.partsLists[0].parts[0].remark = "b";
    // A second collector, so that the count of one message belongs to the failed run alone.
    catalog::Diagnostics tooLong;
    EXPECT_FALSE(catalog::compileCatalogue(source, tooLong));
    ASSERT_EQ(tooLong.messages().size(), 1u);
    // The error points to the line of the part in its list, not to the assembly that uses the
    // list.
    EXPECT_EQ(tooLong.messages()[0].find("p.csv:2: the part's name, hidden text and remark"), 0u);
}

} // namespace
