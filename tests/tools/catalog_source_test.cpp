// Broken sources: each is the small source with one fault, and the compiler
// must name the file, the line and the fault, exit with 1 and write nothing.
#include "catalog_viewer.h"
#include "dump_command.h"
#include "make_command.h"
#include "source_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::Files;
using fixture::TempFolder;

namespace {

// Replaces the one occurrence of `from` in file `name`.
std::function<void(Files &)> replace(const std::string &name, const std::string &from,
                                     const std::string &to) {
    // The capture copies the strings, because the returned function sits in a static table long
    // after the arguments are gone. The lambda returns nothing, as ASSERT_NE requires.
    return [=](Files &files) {
        std::string &text = files.at(name);
        // find gives the first match, so `from` must carry enough text to hit the meant place
        // first.
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << name;
        text.replace(at, from.size(), to);
    };
}

std::function<void(Files &)> set(const std::string &name, const std::string &content) {
    // This adds the file if the source has none of that name and otherwise replaces its whole
    // content.
    return [=](Files &files) { files[name] = content; };
}

std::function<void(Files &)> remove(const std::string &name) {
    // erase accepts a name that is not there, so a misspelt name would leave the source unbroken
    // and the case would fail on its exit code.
    return [=](Files &files) { files.erase(name); };
}

// An assembly file whose tree is `depth` levels deep.
// A callouts table of that many rows, every callout inside the image.
std::string manyCallouts(int count) {
    std::string csv = "x,y,label\n";
    for (int i = 0; i < count; ++i) {
        // The remainders keep x in 0-199 and y in 0-149, inside the 200x150 engine image. Row 200,
        // for example, becomes 0,50. Without this the callouts would fail for their position
        // before their number matters.
        csv += std::to_string(i % 200) + "," + std::to_string(i % 150) + ",1\n";
    }
    return csv;
}

std::string deepAssemblies(int depth) {
    std::string json = "{\"assemblies\": [";
    for (int i = 0; i < depth; ++i) {
        json += "{\"name\": \"a\", \"children\": [";
    }
    // Closes in the reverse order of opening: the children array first, then its object. The
    // innermost array stays empty.
    for (int i = 0; i < depth; ++i) {
        json += "]}";
    }
    return json + "]}";
}

// One row of the table below: a change applied to a fresh small source and the message that it
// must cause.
struct BrokenSource {
    // Shown only in the trace of a failing case; no check depends on it.
    const char *fault;
    std::function<void(Files &)> change;
    // The path up to the source folder is left out at the front, since the test adds it. The
    // placeholder is needed where a message repeats the full path further on, as for a missing
    // model file.
    std::string error; // the first message; "{src}/" stands for the source folder
};

const std::vector<BrokenSource> &brokenSources() {
    static const std::vector<BrokenSource> cases = {
        {"JSON syntax",
         replace("catalogue.json", "\"info\": \"info.csv\",", "\"info\": \"info.csv\""),
         "catalogue.json:14: syntax error while parsing object"},
        {"key twice", set("catalogue.json", "{\"models\": [],\n \"models\": []}"),
         "catalogue.json:2: key \"models\" occurs twice in one object"},
        {"root is no object", set("catalogue.json", "[]"),
         "catalogue.json:1: expected an object, found array"},
        {"unknown key",
         replace("models/m7.json", "\"picture\": \"engine\", \"children\"",
                 "\"pictur\": \"engine\", \"children\""),
         "models/m7.json:2: unknown key \"pictur\" (known keys: name, picture, parts, children)"},
        {"model number as text", replace("catalogue.json", "\"model\": 9", "\"model\": \"9\""),
         "catalogue.json:6: \"model\" must be a whole number, found a text"},
        {"model number 0", replace("catalogue.json", "\"model\": 9", "\"model\": 0"),
         "catalogue.json:6: \"model\" must lie in 1-99999999"},
        {"model number twice", replace("catalogue.json", "\"model\": 9", "\"model\": 7"),
         "catalogue.json:6: model number 7 is used twice"},
        {"group with assemblies",
         replace("catalogue.json", "\"name\": \"Легковые\",",
                 "\"name\": \"Легковые\", \"assemblies\": \"x.json\","),
         "catalogue.json:3: a group (a node without \"model\") has no assemblies"},
        {"missing model file", remove("models/m9.json"),
         "catalogue.json:6: cannot read {src}/models/m9.json: No such file or directory"},
        {"path leaving the folder", replace("catalogue.json", "models/m9.json", "../m9.json"),
         "catalogue.json:6: \"../m9.json\": paths are relative to the catalogue folder"},
        {"unknown picture",
         replace("models/m7.json", "\"picture\": \"body\"", "\"picture\": \"nope\""),
         "models/m7.json:6: no picture is named \"nope\""},
        {"picture twice", replace("catalogue.json", "\"name\": \"body\"", "\"name\": \"engine\""),
         "catalogue.json:11: picture \"engine\" is defined twice"},
        {"tab in a name", replace("models/m7.json", "\"Кузов\"", "\"Ку\\tзов\""),
         "models/m7.json:6: \"name\": control character U+0009 is not allowed in a catalogue text"},
        {"empty name", replace("models/m7.json", "\"Кузов\"", "\"\""),
         "models/m7.json:6: \"name\" is empty"},
        {"tree too deep", set("models/m9.json", deepAssemblies(70)),
         "models/m9.json:1: the assembly tree is deeper than 64 levels"},
        {"nesting too deep", set("models/m9.json", deepAssemblies(130)),
         "models/m9.json:1: values are nested deeper than 256 levels"},
        {"unknown column", replace("parts/body9.csv", "label,number,name", "label,num,name"),
         "parts/body9.csv:1: unknown column \"num\" (known columns: label, number, name, hidden, "
         "remark)"},
        {"missing column", replace("parts/body9.csv", "label,number,name", "label,name"),
         "parts/body9.csv:1: missing column \"number\""},
        {"character outside the code page",
         replace("parts/body9.csv", "Кузов универсал", "Кузов 中"),
         "parts/body9.csv:2: column \"name\": character U+4E2D '中' has no code page 1251 byte"},
        {"malformed UTF-8", replace("parts/body9.csv", "универсал", "\xff"),
         "parts/body9.csv:2: column \"name\": malformed UTF-8"},
        {"text too long for a pool",
         replace("parts/body9.csv", "9901-5000010", std::string(102400, '9')),
         "parts/body9.csv:2: column \"number\": the text is longer than 102399 bytes"},
        {"no part number", replace("parts/block.csv", "2101-1002099", ""),
         "parts/block.csv:5: the part has no part number"},
        {"label too long", replace("parts/body9.csv", "1,9901", "12345678901,9901"),
         "parts/body9.csv:2: label \"12345678901\" is longer than 10 characters; the program "
         "matches only the first 10"},
        {"stray quote", replace("parts/body9.csv", "9901-5000010", "\"99\"01"),
         "parts/body9.csv:2: malformed quoting"},
        {"unclosed quote", replace("parts/body9.csv", "Кузов универсал\n", "\"Кузов\n"),
         "parts/body9.csv:2: a quoted field is not closed"},
        {"too many fields", replace("parts/body9.csv", "Кузов универсал", "Кузов,лишнее"),
         "parts/body9.csv:2: the row has 4 fields, the header names 3"},
        {"callout x not a number", replace("pics/engine.csv", "100,50,2", "1o0,50,2"),
         "pics/engine.csv:3: column \"x\": \"1o0\" is not a whole number of 32 bits"},
        {"callout outside the image", replace("pics/engine.csv", "100,50,2", "100,150,2"),
         "pics/engine.csv:3: callout (100, 150) lies outside the 200x150 image"},
        {"too many callouts", set("pics/engine.csv", manyCallouts(2001)),
         "pics/engine.csv:2002: more than 2000 callouts on one picture"},
        {"callout without label", replace("pics/engine.csv", "120,60,2", "120,60,"),
         "pics/engine.csv:4: the callout has no label"},
        {"image not PNG", set("pics/engine.png", "GIF89a"),
         "catalogue.json:10: the image pics/engine.png is not a PNG file"},
        {"image missing", remove("pics/body.png"),
         "catalogue.json:11: cannot read the image pics/body.png: no such file"},
        {"info value not a number",
         replace("info.csv", "Снят с производства,2", "Снят с производства,два"),
         "info.csv:3: column \"value2\": \"два\" is not a whole number of 32 bits"},
        {"info without part number", replace("info.csv", "2101-0000001,", ","),
         "info.csv:3: the info record has no part number"},
    };
    return cases;
}

TEST(BrokenSource, EachFaultIsNamedWithItsFileAndLineAndNothingIsWritten) {
    for (const BrokenSource &c : brokenSources()) {
        // All cases run in one test, so the trace is what tells which fault a failure belongs to.
        SCOPED_TRACE(c.fault);
        TempFolder temp;
        // The change edits the files in place, so each case needs its own copy; otherwise the
        // faults would pile up.
        Files files = fixture::smallSource();
        // A failed ASSERT inside the change leaves only that function. The loop goes on with the
        // unchanged source, and the status check below fails too.
        c.change(files);
        fixture::writeFiles(temp / "src", files);
        const fixture::ToolRun r = fixture::run(
            catalog::runMake, {(temp / "src").string(), "-o", (temp / "out").string()});
        EXPECT_EQ(r.status, 1);
        std::string expected = c.error;
        const std::string src = (temp / "src").string() + "/";
        // Each round replaces the first placeholder left, and the loop ends when there is none.
        // The 6 is the length of "{src}/", slash included, which matches the slash at the end of
        // src.
        for (size_t at; (at = expected.find("{src}/")) != std::string::npos;) {
            expected.replace(at, 6, src);
        }
        // Only the first message is pinned: the comparison covers the folder plus the expected
        // text and ignores whatever follows, such as the closing count of errors.
        EXPECT_EQ(r.err.substr(0, src.size() + expected.size()), src + expected) << r.err;
        // The output folder did not exist before the run, so its absence proves that nothing was
        // written, not even an empty folder.
        EXPECT_FALSE(fs::exists(temp / "out"));
    }
}

TEST(BrokenSource, EveryProblemIsReportedInOneRun) {
    TempFolder temp;
    Files files = fixture::smallSource();
    // replace only builds the change; the second pair of parentheses applies it. The two faults
    // lie in different files and concern different checks, a label and a callout.
    replace("parts/body9.csv", "1,9901", "12345678901,9901")(files);
    replace("pics/engine.csv", "100,50,2", "1o0,50,2")(files);
    fixture::writeFiles(temp / "src", files);
    // --check stands in for -o, so the run needs no output folder.
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("body9.csv:2: label"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("engine.csv:3: column \"x\""), std::string::npos) << r.err;
    // The exact count also shows that neither fault draws further errors after it.
    EXPECT_NE(r.err.find("2 error(s); nothing written"), std::string::npos) << r.err;
}

TEST(BrokenSource, AFailedRunLeavesThePreviousCatalogue) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    const std::vector<std::string> args = {(temp / "src").string(), "-o", (temp / "out").string()};
    ASSERT_EQ(fixture::run(catalog::runMake, args).status, 0);
    // The snapshot holds names and bytes, so the comparison at the end notices changed, added and
    // removed files alike.
    const Files before = fixture::readTree(temp / "out");
    // The row 1,,x has a label and a name but an empty number, which the compiler rejects.
    fixture::writeFiles(temp / "src", {{"parts/body9.csv", "label,number,name\n1,,x\n"}});
    EXPECT_EQ(fixture::run(catalog::runMake, args).status, 1);
    EXPECT_EQ(fixture::readTree(temp / "out"), before);
}

TEST(MakeCommand, ArgumentsAreChecked) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Wrong arguments give 2, while a well-formed call whose source cannot be read gives 1. The
    // last case also shows that an option may follow the folder.
    const std::vector<Case> cases = {
        {{"--help"}, 0, ""},
        {{}, 2, "catalog-make: give a source folder and -o FOLDER (or --check)"},
        {{"src"}, 2, "catalog-make: give a source folder and -o FOLDER (or --check)"},
        {{"src", "-o"}, 2, "catalog-make: -o needs a folder"},
        {{"src", "--fast", "-o", "x"}, 2, "catalog-make: unknown option --fast"},
        {{"a", "b", "-o", "x"}, 2, "catalog-make: only one source folder is allowed"},
        {{"/nonexistent-folder", "--check"},
         1,
         "/nonexistent-folder/catalogue.json: cannot read /nonexistent-folder/catalogue.json"},
    };
    for (const Case &c : cases) {
        const fixture::ToolRun r = fixture::run(catalog::runMake, c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    // The usage text goes to standard output, which the loop above does not look at.
    EXPECT_NE(fixture::run(catalog::runMake, {"--help"}).out.find("Usage: catalog-make"),
              std::string::npos);
}

// Each tool answers "--help" and "-h" with its usage on standard output and
// success, whatever else is on the command line of the tools that read
// options; a call it does not understand with the fault and the usage on
// standard error and exit code 2.
TEST(ToolCommandLines, HelpGoesToStandardOutputAndWrongCallsToStandardError) {
    struct Case {
        // The tool's entry function is part of the case, so one loop can run all three programs.
        fixture::ToolMain tool;
        std::vector<std::string> args;
        int status;
        std::string usage;
    };
    // The folders named here need not exist: help and unknown options are settled before a folder
    // is opened, or the result would be 1 instead of 0 or 2. For the viewer the unknown option is
    // tried both in the folder's place and in the command's.
    const std::vector<Case> cases = {
        {catalog::runMake, {"--help"}, 0, "Usage: catalog-make"},
        {catalog::runMake, {"src", "-h"}, 0, "Usage: catalog-make"},
        {catalog::runMake, {"src", "--bogus"}, 2, "Usage: catalog-make"},
        {catalog::runMake, {}, 2, "Usage: catalog-make"},
        {catalog::runDump, {"--help"}, 0, "Usage: catalog-dump"},
        {catalog::runDump, {"a", "b", "-h"}, 0, "Usage: catalog-dump"},
        {catalog::runDump, {"a", "b", "--bogus"}, 2, "Usage: catalog-dump"},
        {catalog::runView, {"--help"}, 0, "Usage: catalog-view"},
        {catalog::runView, {"-h"}, 0, "Usage: catalog-view"},
        {catalog::runView, {"--bogus"}, 2, "Usage: catalog-view"},
        {catalog::runView, {"folder", "--bogus"}, 2, "Usage: catalog-view"},
    };
    for (const Case &c : cases) {
        const fixture::ToolRun r = fixture::run(c.tool, c.args);
        EXPECT_EQ(r.status, c.status) << c.usage << " " << c.args.size();
        // Success is expected to fill standard output and failure standard error. Both references
        // point into r and are valid until the end of the loop body.
        const std::string &usageStream = c.status == 0 ? r.out : r.err;
        const std::string &otherStream = c.status == 0 ? r.err : r.out;
        EXPECT_NE(usageStream.find(c.usage), std::string::npos) << usageStream;
        // The other stream must stay unused, so the usage cannot appear on both.
        EXPECT_EQ(otherStream, "") << c.usage;
    }
}

} // namespace
