#include "uModelSummary.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelSummary, CountsTakeTheRussianFormOfTheirNumber) {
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

} // namespace
