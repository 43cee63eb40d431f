// Sources and folders made to break the catalogue tools: files that are no
// regular files of the source, oversized files and fields, NUL bytes in
// JSON, and folders of the tools' own names already in the target.

#include "catalog_compiler.h"
#include "catalog_source.h"
#include "catalog_writer.h"
#include "dump_command.h"
#include "make_command.h"
#include "source_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using fixture::TempFolder;

namespace {

// Relative to the source folder, in the form the error messages are expected to show. In the small
// source only model 9 uses this list, so a test can replace it without touching the other model.
const std::string kList = "parts/body9.csv";

struct RHostileFileCase {
    const char *title;
    // Puts something in place of the source's parts list `file`.
    std::function<void(const TempFolder &temp, const fs::path &file)> make;
    const char *reason; // in the error
};

class HostileSourceFile : public testing::TestWithParam<RHostileFileCase> {};

// Every case swaps one parts list for something the compiler must turn down, then expects status 1
// and an error with both the file's name and the reason. Reading /dev/zero never reaches an end
// and opening a pipe without a writer blocks, so a lost check may show up as a hanging test and
// not as a failed one.
TEST_P(HostileSourceFile, IsRefusedWithoutBeingRead) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    const fs::path file = temp / "src" / kList;
    // The name must be free first: create_symlink and mkfifo both fail on an existing path.
    fs::remove(file);
    GetParam().make(temp, file);
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kList), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Compiler, HostileSourceFile,
    testing::Values(
        RHostileFileCase{"LinkToAFileOutside",
                         [](const TempFolder &temp, const fs::path &file) {
                             // The target is a well-formed parts list placed next to src, so its
                             // location is the only ground for refusing it.
                             fixture::writeFiles(temp.path(), {{"secret.csv", "label,number,name\n"
                                                                              "1,2,outside\n"}});
                             fs::create_symlink(temp / "secret.csv", file);
                         },
                         "lies outside"},
        RHostileFileCase{
            "LinkToADevice",
            [](const TempFolder &, const fs::path &file) { fs::create_symlink("/dev/zero", file); },
            "lies outside"},
        RHostileFileCase{"Pipe",
                         [](const TempFolder &, const fs::path &file) {
                             // A failed ASSERT leaves only this lambda. The test body goes on and
                             // then reports the wrong reason as well.
                             ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
                         },
                         "not a regular file"},
        RHostileFileCase{
            "Oversized",
            [](const TempFolder &, const fs::path &file) {
                fixture::writeFiles(file.parent_path(), {{file.filename().string(), "label\n"}});
                // One byte more than 256 MiB. The file is extended without writing data, so it
                // needs hardly any disk space where the file system supports holes.
                fs::resize_file(file, (std::uintmax_t{256} << 20) + 1); // sparse
            },
            "larger than"}),
    [](const testing::TestParamInfo<RHostileFileCase> &info) { return info.param.title; });

// A link inside the source to a file of the source stays allowed.
TEST(Compiler, FollowsLinksThatStayInsideTheSource) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    const fs::path file = temp / "src" / kList;
    fs::rename(file, temp / "src/parts/real.csv");
    // A relative target is resolved from the link's own folder, so this points to parts/real.csv
    // whatever the working directory is.
    fs::create_symlink("real.csv", file);
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// The compiler stops at the over-long field: what follows it is never read.
TEST(Compiler, StopsAtAFieldLongerThanAnyCatalogueText) {
    TempFolder temp;
    fixture::Files source = fixture::smallSource();
    source[kList] =
        "label,number,name\n1,2," + std::string(400000, 'x') + "\n2,3,\"broken\"quote\"\n";
    fixture::writeFiles(temp / "src", source);
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(kList + ":2: text too long"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("quoting"), std::string::npos) << r.err;
}

TEST(Compiler, RefusesJsonWithANulByte) {
    TempFolder temp;
    fixture::Files source = fixture::smallSource();
    // The length of 9 is needed: without it the string would end at the NUL, only a newline would
    // be added, and the JSON would still be valid.
    source["models/m9.json"] += std::string("\n\0garbage", 9);
    fixture::writeFiles(temp / "src", source);
    const fixture::ToolRun r = fixture::run(catalog::runMake, {"--check", (temp / "src").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NUL byte"), std::string::npos) << r.err;
}

// The in-memory reader (the fuzz target's) reads what the folder reader reads.
TEST(Compiler, ReadsASourceFromMemoryAsFromItsFolder) {
    TempFolder temp;
    const fixture::Files files = fixture::smallSource();
    fixture::writeFiles(temp / "src", files);
    catalog::Diagnostics diag;
    std::optional<catalog::SourceCatalogue> fromMemory =
        catalog::readSourceFiles(catalog::SourceFiles(files.begin(), files.end()), diag);
    ASSERT_TRUE(fromMemory) << (diag.messages().empty() ? "" : diag.messages().front());
    for (catalog::SourcePicture &picture : fromMemory->pictures) {
        // The test supplies the image contents itself, looked up by the picture's path, before the
        // catalogue is compiled. at() throws if the source names an image that is not in the map.
        picture.imageBytes = files.at(picture.image);
    }
    const std::optional<catalog::Catalogue> compiled = catalog::compileCatalogue(*fromMemory, diag);
    ASSERT_TRUE(compiled);
    catalog::writeCatalogue(temp / "memory", *compiled);
    ASSERT_EQ(
        fixture::run(catalog::runMake, {(temp / "src").string(), "-o", (temp / "disk").string()})
            .status,
        0);
    // Compares packed files byte for byte, which works only because gzip() gives the same output
    // for the same content.
    EXPECT_EQ(fixture::readTree(temp / "memory"), fixture::readTree(temp / "disk"));
}

// Folders that happen to carry the names the tools once used for their own
// scratch folders are the user's: the tools leave them as they are.
TEST(Tools, LeaveFoldersTheyDidNotMake) {
    TempFolder temp;
    fixture::writeFiles(temp / "src", fixture::smallSource());
    fixture::writeFiles(temp / "out/.catalogue-new", {{"mine.txt", "keep"}});
    ASSERT_EQ(
        fixture::run(catalog::runMake, {(temp / "src").string(), "-o", (temp / "out").string()})
            .status,
        0);
    EXPECT_EQ(fixture::readFile(temp / "out/.catalogue-new/mine.txt"), "keep");

    fixture::writeFiles(temp / "dump/.catalogue-check", {{"mine.txt", "keep"}});
    const fixture::ToolRun r = fixture::run(
        catalog::runDump, {"--force", (temp / "out").string(), (temp / "dump").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fixture::readFile(temp / "dump/.catalogue-check/mine.txt"), "keep");
    for (const fs::directory_entry &entry : fs::directory_iterator(temp / "out")) {
        // rfind with position 0 tests for a prefix. The hyphen at its end matters: the user's own
        // .catalogue-new does not match, while a leftover scratch folder with a suffix does.
        EXPECT_EQ(entry.path().filename().string().rfind(".catalogue-new-", 0), std::string::npos)
            << entry.path();
    }
}

} // namespace
