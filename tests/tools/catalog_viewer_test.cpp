// The viewer's answers on the small source and on the demo catalogue, and
// its errors.
#include "catalog_viewer.h"
#include "make_command.h"
#include "source_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using fixture::TempFolder;

namespace {

// Compiles `files` once into a folder the tests of a suite share.
class CompiledCatalogue {
public:
    // The files are written out first because the compiler reads a folder. The options may be left
    // out here but not in the constructor below.
    explicit CompiledCatalogue(const fixture::Files &files,
                               const std::vector<std::string> &options = {}) {
        fixture::writeFiles(temp_ / "src", files);
        make((temp_ / "src").string(), options);
    }
    // Compiles an existing folder where it stands; only the result goes to the temporary folder.
    CompiledCatalogue(const fs::path &source, const std::vector<std::string> &options) {
        make(source.string(), options);
    }

    fixture::ToolRun view(const std::vector<std::string> &args) const {
        // The viewer expects the catalogue folder first, so callers pass only the command and its
        // arguments.
        std::vector<std::string> all = {folder().string()};
        all.insert(all.end(), args.begin(), args.end());
        return fixture::run(catalog::runView, all);
    }
    fs::path folder() const { return temp_ / "out"; }
    const TempFolder &temp() const { return temp_; }

private:
    // The options are taken by value because the source and the target are appended to them.
    void make(const std::string &source, std::vector<std::string> options) {
        options.insert(options.end(), {source, "-o", folder().string()});
        const fixture::ToolRun r = fixture::run(catalog::runMake, options);
        // A failed compile is recorded but does not stop the construction, so the tests of the
        // suite still run.
        EXPECT_EQ(r.status, 0) << r.err;
    }

    TempFolder temp_;
};

class ViewSmallSource : public ::testing::Test {
protected:
    // googletest calls this once before the first test of the suite and makes a new fixture object
    // for each test. The catalogue is therefore static, and the tests must only read it.
    static void SetUpTestSuite() {
        catalogue_ = std::make_unique<CompiledCatalogue>(fixture::smallSource());
    }
    static void TearDownTestSuite() { catalogue_.reset(); }

    // For calls that must succeed. Tests of errors go to catalogue_->view instead, which returns
    // the status and both streams unchecked.
    static std::string view(const std::vector<std::string> &args) {
        const fixture::ToolRun r = catalogue_->view(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    static std::unique_ptr<CompiledCatalogue> catalogue_;
};

std::unique_ptr<CompiledCatalogue> ViewSmallSource::catalogue_;

TEST_F(ViewSmallSource, Trees) {
    // The id numbers the nodes from the top down, while the model column holds the number that the
    // other commands take: node 2 is model 7. A group has model 0, and each level indents the name
    // by two spaces.
    EXPECT_EQ(view({"models"}), "id\tmodel\tfrom\tto\tname\n"
                                "1\t0\t0\t0\tЛегковые\n"
                                "2\t7\t2014\t2020\t  Стриж\n"
                                "3\t9\t0\t0\t  Кречет\n");
    // A 0 in the picture or list column means there is none. Nodes 1 and 2 show the same picture,
    // and list 1 has the four parts that the parts command prints for assembly 2.
    EXPECT_EQ(view({"assemblies", "7"}), "id\tpicture\tlist\tparts\tname\n"
                                         "1\t1\t0\t0\tДвигатель\n"
                                         "2\t1\t1\t4\t  Блок цилиндров\n"
                                         "3\t0\t2\t1\t  Прокладки\n"
                                         "4\t2\t0\t0\tКузов\n");
}

TEST_F(ViewSmallSource, PartsShowNameRemarkAndInfoMark) {
    // The arguments are the model and the assembly id. The mark depends on the part number, so
    // both bolt rows carry it. The hidden text of part 2 is not printed, although the name search
    // finds it.
    EXPECT_EQ(view({"parts", "7", "2"}), "part\tlabel\tnumber\tinfo\tname\tremark\n"
                                         "1\t1\t2101-1002010\t*\tБлок цилиндров\tдо 03.2019\n"
                                         "2\t2\t00001-0081025\t*\tБолт М8х25\t\n"
                                         "3\t2\t00001-0081025\t*\tБолт М8х25\tдля двигателя 1.6\n"
                                         "4\t\t2101-1002099\t\tКомплект прокладок\t\n");
    EXPECT_EQ(view({"parts", "7", "1"}), "part\tlabel\tnumber\tinfo\tname\tremark\n")
        << "an assembly without a parts list";
}

TEST_F(ViewSmallSource, NumberSearchListsTheShownModelsPartsInNumberOrder) {
    const std::string header = "part\tnumber\tname\tassembly\tassembly name\n";
    // 2101-0000001 belongs to no model; 2101-1003020 only to model 7.
    EXPECT_EQ(view({"find-number", "7", "2101"}),
              header + "1\t2101-1002010\tБлок цилиндров\t2\tБлок цилиндров\n"
                       "4\t2101-1002099\tКомплект прокладок\t2\tБлок цилиндров\n"
                       "5\t2101-1003020\tПрокладка головки блока цилиндров\t3\tПрокладки\n");
    EXPECT_EQ(view({"find-number", "9", "2101"}),
              header + "1\t2101-1002010\tБлок цилиндров\t2\tБлок цилиндров\n"
                       "4\t2101-1002099\tКомплект прокладок\t2\tБлок цилиндров\n");
    // No number begins with 3, though several contain it. Finding nothing is still a success with
    // just the header.
    EXPECT_EQ(view({"find-number", "7", "3"}), header);
    EXPECT_EQ(view({"find-number", "7", ""}), header);
}

TEST_F(ViewSmallSource, NameSearchIgnoresCaseAndCoversTheWholeText) {
    const std::string header = "part\tnumber\tname\tassembly\tassembly name\n";
    const std::string bolts = "2\t00001-0081025\tБолт М8х25\t2\tБлок цилиндров\n"
                              "3\t00001-0081025\tБолт М8х25\t2\tБлок цилиндров\n";
    EXPECT_EQ(view({"find-name", "7", "БОЛТ"}), header + bolts);
    // The expected text is cut after the first line break, leaving the row of part 2, the only one
    // with this hidden text.
    EXPECT_EQ(view({"find-name", "7", "кат. 12"}), header + bolts.substr(0, bolts.find('\n') + 1))
        << "the hidden text is searched";
    // The match is in the remark, "толщина 1,2 мм", which the result rows do not show.
    EXPECT_EQ(view({"find-name", "7", "мм"}),
              header + "5\t2101-1003020\tПрокладка головки блока цилиндров\t3\tПрокладки\n")
        << "a match at the very end";
    // The remark "для двигателя 1.6" does not match either, because its word ends in another
    // letter.
    EXPECT_EQ(view({"find-name", "7", "Двигатель"}), header) << "assembly names are not part texts";
}

TEST_F(ViewSmallSource, PictureIsWrittenWithItsCallouts) {
    const fs::path png = catalogue_->temp() / "p.png";
    EXPECT_EQ(view({"picture", "1", png.string()}),
              "x\ty\tlabel\n10\t20\t1\n100\t50\t2\n120\t60\t2\n");
    // The fixture's image is nothing but this header, so the comparison covers the whole file.
    EXPECT_EQ(fixture::readFile(png), fixture::pngHeader(200, 150));
}

TEST_F(ViewSmallSource, Summary) {
    // The tree has 3 nodes for 2 models because the group counts as a node. Model 7 has 4 + 1
    // parts in its two lists. Three of them carry the info mark, but the count is 2 since two
    // bolts share one number.
    EXPECT_EQ(view({"summary"}), "Models: 2 (model tree of 3 nodes)\n"
                                 "Pictures: 2 (3 callouts)\n"
                                 "Model 7 \"Стриж\": 4 assemblies, 2 parts lists, 5 parts, 2 part "
                                 "numbers with info records\n"
                                 "Model 9 \"Кречет\": 3 assemblies, 2 parts lists, 5 parts, 2 part "
                                 "numbers with info records\n");
}

TEST_F(ViewSmallSource, Errors) {
    struct Case {
        std::vector<std::string> args; // after the folder
        int status;
        std::string err;
    };
    // A command that is wrong in form gives 2; one that asks for something the catalogue lacks
    // gives 1. The source has two pictures, so 0 and 3 lie just outside the range on either side,
    // each with its own message.
    const std::vector<Case> cases = {
        {{"list"}, 2, "catalog-view: unknown command \"list\""},
        {{"parts", "7"}, 2, "catalog-view: usage: catalog-view FOLDER parts MODEL ASSEMBLY"},
        {{"parts", "seven", "1"}, 2, "catalog-view: MODEL must be a number, not \"seven\""},
        {{"assemblies", "5"}, 1, "catalog-view: model 5 cannot be loaded"},
        {{"parts", "7", "99"}, 1, "catalog-view: model 7 has no assembly 99"},
        {{"picture", "0", "x.png"}, 1, "catalog-view: there is no picture 0"},
        {{"picture", "3", "x.png"}, 1, "catalog-view: picture 3 has no readable image"},
        {{"find-name", "7", "中"}, 1, "catalog-view: the search text holds a character"},
    };
    for (const Case &c : cases) {
        const fixture::ToolRun r = catalogue_->view(c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    }
    // Called directly, because the catalogue's own helper would put its valid folder in front.
    const fixture::ToolRun missing = fixture::run(catalog::runView, {"/nonexistent", "models"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot open the catalogue in /nonexistent"), std::string::npos);
    EXPECT_NE(fixture::run(catalog::runView, {"--help"}).out.find("find-number MODEL TEXT"),
              std::string::npos);
}

// The number search lists nothing when more than 30 part numbers of the
// catalogue begin with the text.
TEST(ViewNumberSearch, MoreThanThirtyNumbersListNothing) {
    fixture::Files source = fixture::smallSource();
    std::string list = "label,number,name\n";
    // From 10 to 39 makes 30 numbers, all with two digits, so each begins with "77-" and ten of
    // them with "77-1".
    for (int i = 10; i < 40; ++i) {
        list += "1,77-" + std::to_string(i) + ",Деталь\n";
    }
    source["parts/body9.csv"] = list;                 // 30 numbers "77-..."
    source["info.csv"] = "number,text\n77-99,Снят\n"; // the 31st, in no model
    const CompiledCatalogue catalogue(source);
    const fixture::ToolRun many = catalogue.view({"find-number", "9", "77-"});
    // Too many matches are not an error: the status stays 0, the table has only its header and the
    // reason goes to standard error. Model 9 itself has just 30 of these numbers; the info record
    // makes it 31, so the limit counts the whole catalogue.
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(many.out, "part\tnumber\tname\tassembly\tassembly name\n");
    EXPECT_EQ(many.err,
              "catalog-view: 31 part numbers begin with \"77-\"; the search window lists none "
              "beyond 30\n");
    const fixture::ToolRun thirty = catalogue.view({"find-number", "9", "77-1"});
    // Ten rows, 77-10 to 77-19, and the header make 11 lines.
    EXPECT_EQ(std::count(thirty.out.begin(), thirty.out.end(), '\n'), 11);
}

class ViewDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // make_unique cannot take a bare braced list, so the argument types are spelled out. The
        // path type selects the constructor that compiles in place.
        catalogue_ = std::make_unique<CompiledCatalogue>(
            fs::path(DEMO_SOURCE_DIR), std::vector<std::string>{"-I", DEMO_PICTURES_DIR});
    }
    static void TearDownTestSuite() { catalogue_.reset(); }

    // Returns the rows as fields without the header, so row.at(n) is column n counted from 0.
    static std::vector<std::vector<std::string>> table(const std::vector<std::string> &args) {
        const fixture::ToolRun r = catalogue_->view(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line); // the header
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream cells(line);
            // An empty cell between tabs is kept, but one at the end of the line is dropped:
            // "1\t2\t" gives two fields, not three. Callers use at, which throws instead of
            // reading past the row.
            for (std::string cell; std::getline(cells, cell, '\t');) {
                fields.push_back(cell);
            }
            rows.push_back(fields);
        }
        return rows;
    }

    static std::unique_ptr<CompiledCatalogue> catalogue_;
};

std::unique_ptr<CompiledCatalogue> ViewDemo::catalogue_;

TEST(ViewProgramFolder, TheBuildPutTheDemoCatalogueThere) {
    const fixture::ToolRun r = fixture::run(catalog::runView, {PROGRAM_DIR, "summary"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The blank after 101 keeps a longer number such as 1010 from matching.
    EXPECT_NE(r.out.find("Model 101 "), std::string::npos) << r.out;
}

TEST_F(ViewDemo, TheShownModelIsTheFirstModel) {
    const std::string shown = fixture::readFile(fs::path(DEMO_SOURCE_DIR) / "iselect_model.txt");
    const auto models = table({"models"});
    // Group nodes show model 0 and are passed over. The first other row is the first model in tree
    // order.
    const auto first = std::find_if(models.begin(), models.end(),
                                    [](const auto &row) { return row.at(1) != "0"; });
    ASSERT_NE(first, models.end());
    // The file must hold the number and one line break, nothing else.
    EXPECT_EQ(shown, first->at(1) + "\n");
    EXPECT_GE(models.size(), 3u);
}

TEST_F(ViewDemo, FirstModelIsLargeEnough) {
    const std::string model = fixture::readFile(fs::path(DEMO_SOURCE_DIR) / "iselect_model.txt");
    const auto assemblies = table({"assemblies", model.substr(0, model.find('\n'))});
    size_t top = 0;
    size_t deepest = 0;
    size_t parts = 0;
    bool pictureOnlyLeaf = false;
    bool listWithoutPicture = false;
    for (size_t i = 0; i < assemblies.size(); ++i) {
        const auto &row = assemblies[i];
        // Two leading spaces stand for one level: four spaces give depth 2.
        const size_t depth = row.at(4).find_first_not_of(' ') / 2;
        // A node's children follow it directly, so a node is a leaf if the next row is no deeper
        // or there is no next row. For depths 0, 1, 1, 0 the first row has children and the other
        // three are leaves.
        const bool leaf = i + 1 == assemblies.size() ||
                          assemblies[i + 1].at(4).find_first_not_of(' ') / 2 <= depth;
        top += depth == 0;
        // depth starts at 0, so the number of levels is one more.
        deepest = std::max(deepest, depth + 1);
        parts += std::stoul(row.at(3));
        // An assembly with a picture but no parts list and nothing below it; the line after looks
        // for the reverse, a list without a picture.
        pictureOnlyLeaf |= leaf && row.at(1) != "0" && row.at(2) == "0";
        listWithoutPicture |= row.at(1) == "0" && row.at(2) != "0";
    }
    EXPECT_GE(top, 8u);
    EXPECT_GE(deepest, 3u);
    EXPECT_GE(assemblies.size(), 60u);
    EXPECT_GE(parts, 800u);
    EXPECT_TRUE(pictureOnlyLeaf);
    EXPECT_TRUE(listWithoutPicture);
}

TEST_F(ViewDemo, SearchesFindTheGasketAndTheBolts) {
    // The mixed case shows that the search ignores case on the demo too. Exactly one part may
    // match, as the checks below read only the first row.
    const auto gasket = table({"find-name", "101", "прокладка ГОЛОВКИ блока"});
    ASSERT_EQ(gasket.size(), 1u);
    EXPECT_EQ(gasket[0].at(2), "Прокладка головки блока цилиндров");
    EXPECT_EQ(gasket[0].at(4), "Головка блока и прокладка");
    const auto bolts = table({"find-number", "101", "00000-108"});
    // An empty result would let the loop pass without checking anything.
    ASSERT_FALSE(bolts.empty());
    for (const auto &row : bolts) {
        // "00000-108" is 9 characters long, so this checks that each number begins with the search
        // text.
        EXPECT_EQ(row.at(1).substr(0, 9), "00000-108");
    }
}

TEST_F(ViewDemo, PicturesHaveRepeatedLabels) {
    int32_t repeated = 0;
    // table expects success for each picture, so the demo must have readable images for all
    // numbers from 1 to 40.
    for (int p = 1; p <= 40; ++p) {
        // The command needs a target for the image; the same file serves for each picture, since
        // only the printed callouts matter here.
        const auto callouts =
            table({"picture", std::to_string(p), (catalogue_->temp() / "p.png").string()});
        // The set is new for each picture, because the same label on two pictures is no
        // repetition.
        std::set<std::string> labels;
        for (const auto &row : callouts) {
            // insert reports false in second when the label is already there, which adds 1. The
            // labels 1, 2, 2 count as one repetition.
            repeated += !labels.insert(row.at(2)).second;
        }
    }
    EXPECT_GT(repeated, 0);
}

} // namespace
