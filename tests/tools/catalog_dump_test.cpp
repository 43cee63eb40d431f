// The dumper: compiling its source gives the catalogue's files byte for
// byte (the small source and the demo catalogue), and what the source form
// cannot hold is named.
#include "catalog_writer.h"
#include "dump_command.h"
#include "make_command.h"
#include "source_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::TempFolder;

namespace {

// make(source) -> a, dump(a) -> dump, make(dump) -> b; a and b must match.
void expectRoundTrip(const fs::path &source, const std::vector<std::string> &makeOptions) {
    TempFolder temp;
    std::vector<std::string> args = makeOptions;
    // The caller's options go before the source folder and -o, so one helper serves both the plain
    // source and the demo, which passes a pictures folder with -I.
    args.insert(args.end(), {source.string(), "-o", (temp / "a").string()});
    const fixture::ToolRun made = fixture::run(catalog::runMake, args);
    ASSERT_EQ(made.status, 0) << made.err;

    // A warning leaves the exit code at 0, so the status alone would not show an inexact dump. The
    // error text is therefore compared as well.
    const fixture::ToolRun dumped =
        fixture::run(catalog::runDump, {(temp / "a").string(), (temp / "dump").string()});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    EXPECT_EQ(dumped.err, "") << "the dump reproduces everything";

    // makeOptions is not passed on here: the dump has to compile by itself, with its pictures in
    // its own folder.
    const fixture::ToolRun again =
        fixture::run(catalog::runMake, {(temp / "dump").string(), "-o", (temp / "b").string()});
    ASSERT_EQ(again.status, 0) << again.err;
    const fixture::Files a = fixture::readTree(temp / "a");
    const fixture::Files b = fixture::readTree(temp / "b");
    // Equal sizes together with every name of a being found in b mean the two name sets are the
    // same. With {x, y} against {x, z} the sizes agree, but y is then reported.
    ASSERT_EQ(a.size(), b.size());
    for (const auto &[name, bytes] : a) {
        // count comes first because at throws for a missing name, which would end the test before
        // the other files are compared.
        EXPECT_TRUE(b.count(name) && b.at(name) == bytes) << name << " differs";
    }
}

TEST(RoundTrip, SmallSource) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    expectRoundTrip(temp / "src", {});
}

TEST(RoundTrip, DemoCatalogue) {
    expectRoundTrip(DEMO_SOURCE_DIR, {"-I", DEMO_PICTURES_DIR});
}

TEST(Dump, WritesReadableSourceFiles) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    ASSERT_EQ(fixture::run(catalog::runMake, {(temp / "src").string(), "-o", (temp / "a").string()})
                  .status,
              0);
    ASSERT_EQ(
        fixture::run(catalog::runDump, {(temp / "a").string(), (temp / "dump").string()}).status,
        0);
    const fixture::Files dump = fixture::readTree(temp / "dump");
    // Rows keep the order of the list and are not merged: the bolt number stands twice, once with
    // a hidden text and once with a remark. An unlabelled part starts with an empty field.
    EXPECT_EQ(dump.at("parts/7/0001.csv"), "label,number,name,hidden,remark\n"
                                           "1,2101-1002010,Блок цилиндров,,до 03.2019\n"
                                           "2,00001-0081025,Болт М8х25,кат. 12,\n"
                                           "2,00001-0081025,Болт М8х25,,для двигателя 1.6\n"
                                           ",2101-1002099,Комплект прокладок,,\n");
    // The remark holds a decimal comma, so the field must be quoted to stay one column.
    EXPECT_EQ(dump.at("parts/7/0002.csv"), "label,number,name,hidden,remark\n"
                                           ",2101-1003020,Прокладка головки блока цилиндров,,"
                                           "\"толщина 1,2 мм\"\n");
    EXPECT_EQ(dump.at("pictures/0001.csv"), "x,y,label\n10,20,1\n100,50,2\n120,60,2\n");
    EXPECT_EQ(dump.count("pictures/0002.csv"), 0u) << "a picture without callouts";
    EXPECT_EQ(dump.at("pictures/0002.png"), fixture::pngHeader(64, 48));
    // The dump writes every value column, with 0 where a record has no value.
    EXPECT_EQ(dump.at("info.csv"), "number,text,value2,value3,value4\n"
                                   "2101-1002010,Поставляется в сборе,3,0,0\n"
                                   "00001-0081025,Момент затяжки 25 Н·м,1,0,0\n"
                                   "2101-0000001,Снят с производства,2,0,0\n");
    // The match includes the closing bracket, so it also requires that this text is the only entry
    // of the list.
    EXPECT_NE(dump.at("catalogue.json").find("\"sdata\": [\n    \"Каталог\"\n  ]"),
              std::string::npos)
        << dump.at("catalogue.json");
    // The path counts from the dump's root, not from models/, and is built from the model number
    // and a four-digit list number.
    EXPECT_NE(dump.at("models/9.json").find("\"parts\": \"parts/9/0001.csv\""), std::string::npos);
}

// A catalogue written directly, with values the compiler never writes.
catalog::Catalogue foreignCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, "model");
    catalog::TreeNode model;
    model.id = 1;
    // The second value, 3, is the key of the model data below and returns in the file name
    // 00000003.bin of the warning.
    model.values = {1, 3, 0, 0};
    // push_back stores a copy, so the node must be filled in before this line.
    cat.models.children.push_back(model);
    catalog::ModelData &data = cat.modelData[3];
    data.pool.add(1, "unit");
    catalog::TreeNode unit;
    unit.id = 1;
    unit.values = {1, 55, 0, 0}; // the unused second value
    data.assemblies.children.push_back(unit);
    return cat;
}

TEST(Dump, NamesFilesTheSourceCannotReproduce) {
    TempFolder temp;
    // Writing the catalogue directly bypasses the compiler, which never produces such values.
    catalog::writeCatalogue(temp / "a", foreignCatalogue());
    const fixture::ToolRun r =
        fixture::run(catalog::runDump, {(temp / "a").string(), (temp / "dump").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole error text is compared, so this must be the only file named: the rest of the
    // catalogue is reproduced.
    EXPECT_EQ(r.err, (temp / "a").string() +
                         ": warning: udata/00000003.bin is not reproduced exactly by the dump\n");
    EXPECT_FALSE(fs::exists(temp / "dump" / ".catalogue-check"));
}

TEST(Dump, RefusesWhatItCannotDo) {
    TempFolder temp;
    fixture::writeFiles(temp / "full", {{"file", "x"}});
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 2 stands for a wrong command line, 1 for folders that cannot be used. The last case
    // has two faults, a missing catalogue and a filled target, and the target is the one reported.
    const std::vector<Case> cases = {
        {{"one"}, 2, "catalog-dump: give a catalogue folder and a source folder"},
        {{"-x", "a", "b"}, 2, "catalog-dump: unknown option -x"},
        {{(temp / "nothing").string(), (temp / "out").string()},
         1,
         (temp / "nothing").string() + ": the engine cannot open the catalogue"},
        {{(temp / "nothing").string(), (temp / "full").string()},
         1,
         "catalog-dump: " + (temp / "full").string() + " is not empty"},
    };
    for (const Case &c : cases) {
        const fixture::ToolRun r = fixture::run(catalog::runDump, c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        // Only the start is compared, so more text may follow. substr accepts an error text
        // shorter than expected, and the comparison then fails normally.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
}

} // namespace
