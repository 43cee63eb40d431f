/*
 * Checks the texts made from counts and years, and the functions that read models and their totals
 * from the catalogue. A test first builds a TFakeBase and fills its models, assemblies and lists;
 * the reading functions take at most a model number, so they find the fake without being handed
 * it. The last test calls them with no fake alive. Totals must come from the counts the index
 * gives, which the fake can raise above the records it holds.
 */
#include "uModelSummary.h"

#include "fake_base.h"
#include "uBase.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ModelSummary, CountsTakeTheRussianFormOfTheirNumber) {
    // The last digit picks the form, except that 11 to 14 take the third: 21 gives "узел" and 72
    // "узла", but 11 and 111 give "узлов", while 101 is back to "узел".
    const struct {
        int count;
        const char *text;
    } cases[] = {
        {1, "1 узел"},      {2, "2 узла"},     {4, "4 узла"},      {5, "5 узлов"},  {0, "0 узлов"},
        {11, "11 узлов"},   {12, "12 узлов"},  {14, "14 узлов"},   {21, "21 узел"}, {72, "72 узла"},
        {111, "111 узлов"}, {101, "101 узел"}, {846, "846 узлов"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RussianCount(c.count, QStringLiteral("узел"), QStringLiteral("узла"),
                               QStringLiteral("узлов")),
                  QString::fromUtf8(c.text))
            << c.count;
    }
}

TEST(ModelSummary, DetailsTellTheYearsGivenAndTheCounts) {
    // A year of 0 means not given. With 2014 and 2021 a range is told, with 2017 and 0 an open
    // start. The summaries leave the name empty, and the text still comes out whole.
    const struct {
        RModelSummary summary;
        const char *text;
    } cases[] = {
        {{QString(), 2014, 2021, 72, 846}, "Годы выпуска 2014–2021  ·  72 узла, 846 позиций"},
        {{QString(), 2017, 0, 1, 1}, "Выпускается с 2017 года  ·  1 узел, 1 позиция"},
        {{QString(), 0, 2020, 3, 22}, "3 узла, 22 позиции"}, // no first year: none told
        {{}, "0 узлов, 0 позиций"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ModelDetails(c.summary), QString::fromUtf8(c.text)) << c.text;
    }
}

// A model below a group of the model tree; its assemblies at two levels,
// one parts list whose index claims more parts than it holds records for.
class ModelSummaryOfAFake : public ::testing::Test {
protected:
    ModelSummaryOfAFake() {
        // The node whose model number is 0 is a group; the two below it carry the models 7 and
        // 101.
        fake.Models = {
            {1, 0, QStringLiteral("Легковые"), 0, 0, 0},
            {2, 1, QStringLiteral("Другая"), 7, 2001, 2005},
            {3, 1, QStringLiteral("Стриж"), 101, 2014, 2021},
        };
        // The numbers are the assembly, its parent and, as the last argument, its parts list. The
        // first assembly names no list and so adds nothing to the positions.
        fake.AddAssembly(1, 0, QStringLiteral("Двигатель"));
        fake.AddAssembly(2, 1, QStringLiteral("Блок"), 0, 1);
        fake.AddAssembly(3, 1, QStringLiteral("Головка"), 0, 2);
        fake.AddAssembly(4, 0, QStringLiteral("Кузов"), 0, 1); // a list shown twice
        fake.Lists[1] = {{QStringLiteral("Блок"), QStringLiteral("N1"), QStringLiteral("1")},
                         {QStringLiteral("Болт"), QStringLiteral("N2"), QStringLiteral("2")}};
        fake.Lists[2] = {{QStringLiteral("Головка"), QStringLiteral("N3"), QStringLiteral("1")}};
        // List 2 holds one record but claims two more, so it counts as 3.
        fake.ExtraCount[2] = 2;
    }
    TFakeBase fake;
};

TEST_F(ModelSummaryOfAFake, NamesTheModelAndCountsEveryAssemblyAndPosition) {
    const std::optional<RModelSummary> summary = ReadModelSummary(101);
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->Name, QStringLiteral("Стриж"));
    EXPECT_EQ(summary->YearFrom, 2014);
    EXPECT_EQ(summary->YearTo, 2021);
    EXPECT_EQ(summary->Assemblies, 4);
    // Assembly 2 gives 2, assembly 3 gives 3, and assembly 4 gives 2 again: a list counts once for
    // each assembly that shows it, 7 in all.
    EXPECT_EQ(summary->Positions, 2 + 3 + 2); // the index's counts, records unread
}

// A list's end is searched for, not walked to: every length counts exactly.
TEST(ModelSummaryOfOneList, CountsEveryLength) {
    // Many lengths lie just below, at and just above a power of two (7, 8, 9 or 255, 256, 257),
    // where a search that doubles or halves its step most easily misses by one.
    for (const int length :
         {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 61, 64, 65, 100, 255, 256, 257, 400}) {
        TFakeBase fake;
        fake.AddAssembly(1, 0, QStringLiteral("Блок"), 0, 1);
        // For length 0 the assembly still refers to list 1, which then has no entry at all.
        // Otherwise one real record and length - 1 claimed ones make up the length: 400 is 1 +
        // 399.
        if (length > 0) {
            fake.Lists[1] = {{QStringLiteral("Болт"), QStringLiteral("N1"), QStringLiteral("1")}};
            fake.ExtraCount[1] = length - 1;
        }
        const std::optional<RModelSummary> summary = ReadModelSummary(101);
        ASSERT_TRUE(summary.has_value());
        EXPECT_EQ(summary->Positions, length);
    }
}

TEST_F(ModelSummaryOfAFake, FindsAModelAsTheListOfModelsHasIt) {
    // A second node for model 101, with another name and no years, would show if FindModel() took
    // a later node than the list does.
    fake.Models.push_back({4, 1, QStringLiteral("Стриж ещё раз"), 101, 0, 0});
    // Besides two known models, the numbers cover an unknown one, the 0 that the group node
    // carries, and a negative one; a group must not be found as a model.
    for (const int32_t model : {7, 101, 55, 0, -1}) {
        const QList<RModelEntry> models = ReadModels();
        const auto listed =
            std::find_if(models.begin(), models.end(),
                         [model](const RModelEntry &e) { return e.Model == model; });
        const std::optional<RModelEntry> found = FindModel(model);
        // Stops the test on a mismatch, so that listed is never dereferenced below when it is the
        // end of the list.
        ASSERT_EQ(found.has_value(), listed != models.end()) << model;
        if (found) {
            EXPECT_EQ(found->Name, listed->Name);
            EXPECT_EQ(found->YearFrom, listed->YearFrom);
            EXPECT_EQ(found->YearTo, listed->YearTo);
        }
    }
}

TEST_F(ModelSummaryOfAFake, AModelTheTreeDoesNotNameStillCounts) {
    // No node has model 55, so name and years stay empty, yet the summary exists: the totals don't
    // depend on the model tree.
    const std::optional<RModelSummary> summary = ReadModelSummary(55);
    ASSERT_TRUE(summary.has_value());
    EXPECT_TRUE(summary->Name.isEmpty());
    EXPECT_EQ(summary->YearFrom, 0);
    EXPECT_EQ(summary->Assemblies, 4);
}

TEST_F(ModelSummaryOfAFake, TheModelsAreListedInOrderWithoutGroupsOrRepeats) {
    fake.Models.push_back({4, 1, QStringLiteral("Стриж ещё раз"), 101, 0, 0});
    fake.Models.push_back({5, 1, QStringLiteral("Кречет"), 102, 2017, 0});
    const QList<RModelEntry> models = ReadModels();
    // Five nodes leave three models: node 1 is a group, and node 4 repeats model 101.
    ASSERT_EQ(models.size(), 3);
    const int32_t numbers[] = {7, 101, 102};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(models.at(i).Model, numbers[i]);
    }
    EXPECT_EQ(models.at(1).Name, QStringLiteral("Стриж")); // the first node of a model counts
    EXPECT_EQ(models.at(2).YearFrom, 2017);
}

TEST(ModelChoice, CaptionsTellTheYearsGiven) {
    // The years follow the name only when given, and a lone first year reads "с 2017". A model
    // without a name is called by its number.
    const struct {
        RModelEntry entry;
        const char *caption;
    } cases[] = {
        {{101, QStringLiteral("Стриж"), 2014, 2021}, "Стриж (2014–2021)"},
        {{102, QStringLiteral("Кречет"), 2017, 0}, "Кречет (с 2017)"},
        {{103, QStringLiteral("Сапсан"), 0, 0}, "Сапсан"},
        {{104, QString(), 0, 0}, "Модель 104"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ModelChoiceCaption(c.entry), QString::fromUtf8(c.caption));
    }
}

TEST(ModelSummaryWithoutACatalogue, IsNone) {
    // Having no catalogue is a normal answer here: no summary and an empty list.
    EXPECT_FALSE(ReadModelSummary(101).has_value());
    EXPECT_TRUE(ReadModels().isEmpty());
}

} // namespace
