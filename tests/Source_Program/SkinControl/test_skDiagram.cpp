// The "diagram" control and its bars.

#include "../archive/archive_fixture.h"

#include "skDiagram.h"
#include "uPoloska.h"

#include <QLocale>
#include <QWidget>

namespace {

// The locales are fixed here so that the results do not depend on the machine's settings.
const QLocale kC(QLocale::C);
const QLocale kRussian(QLocale::Russian);

// Text that is no finite number in the locale counts as 0: "1 000" and "1,5" in the C locale, an
// overflowing 1e400, nan. A line without an equals sign is dropped. Names match regardless of
// case, so "Oil=4", "oil=9" and "OIL=1" yield 4 three times, still one value per line.
TEST(DiagramValues, NumbersInTheLocaleAndTheFirstOfANameWins) {
    const struct {
        QStringList lines;
        QLocale locale;
        QList<double> values;
    } cases[] = {
        {{"a=10", "b=5", "c=0"}, kC, {10, 5, 0}},
        {{"a=2.5", "b=x", "c=", "d=1 000", "e=1,5"}, kC, {2.5, 0, 0, 0, 0}},
        {{"a=2,5", "b=2.5"}, kRussian, {2.5, 0}}, // a full stop is no separator here
        {{"a=-3", "b=-7"}, kC, {-3, -7}},
        {{"Oil=4", "oil=9", "OIL=1"}, kC, {4, 4, 4}},
        {{"no equals sign", "a=1"}, kC, {1}},
        {{"a=1e400", "b=nan"}, kC, {0, 0}},
    };
    for (const auto &c : cases) {
        QList<double> values;
        for (const RDiagramValue &value : ParseDiagramValues(c.lines, c.locale)) {
            values.append(value.Value);
        }
        EXPECT_EQ(values, c.values) << c.lines.join(u' ').toStdString();
    }
}

// The margins of 2 leave 200 of 204 pixels, so with a maximum of 10 the value 5 ends at 100. At
// width 6 there are 2 pixels for a maximum of 2, one per unit: 2.5 goes to 2 and 3.5 to 4, ties
// going to the even number. A maximum of 0 gives an edge of 0 instead of a division by zero.
TEST(StripLayout, BarsEndAtTheirShareOfTheWidthRoundedToEven) {
    const struct {
        int width;
        double max;
        double value;
        int right; // the bar's right edge, exclusive
    } cases[] = {
        {204, 10, 10, 200}, {204, 10, 5, 100}, {204, 10, 0, 0},
        {6, 2, 2.5, 2},     {6, 2, 3.5, 4},    {204, 0, 5, 0},
    };
    for (const auto &c : cases) {
        const RStripLayout layout = CalcStripLayout({c.width, 20}, c.max, c.value, 2, 2);
        // QRect::right() and bottom() name the last pixel inside, hence the added 1 to compare
        // exclusive edges.
        EXPECT_EQ(layout.Bar.right() + 1, c.right) << c.value;
        EXPECT_EQ(layout.Bar.left(), 2);
        EXPECT_EQ(layout.Bar.bottom() + 1, 16);
        EXPECT_EQ(layout.Separator, QRect(0, 18, c.width, 2));
        EXPECT_EQ(layout.Text, QRect(QPoint(7, 2), QPoint(c.width - 5, 15)));
    }
}

// Digits are not grouped, even in Russian where the locale has a group separator, and the exponent
// is a capital E without a plus sign.
TEST(StripNumberText, ShortestFormWithTheLocalesSeparator) {
    EXPECT_EQ(StripNumberText(10, kC), QStringLiteral("10"));
    EXPECT_EQ(StripNumberText(2.5, kRussian), QStringLiteral("2,5"));
    EXPECT_EQ(StripNumberText(1234567, kRussian), QStringLiteral("1234567"));
    EXPECT_EQ(StripNumberText(1e20, kC), QStringLiteral("1E20"));
    EXPECT_EQ(StripNumberText(-0.1, kC), QStringLiteral("-0.1"));
}

class Diagram : public ArchiveTest {
protected:
    void SetUp() override {
        // Parent owns the diagram and deletes it, so the plain pointer needs no cleanup.
        Diagram_ = new TskDiagram(&Parent);
        Diagram_->setLocale(kC);
        // The height of 10 does not last: loading sets it to the number of bars times the line
        // height.
        Diagram_->resize(204, 10);
        Parent.show();
    }
    QWidget Parent;
    TskDiagram *Diagram_ = nullptr;
};

TEST_F(Diagram, OneBarPerLineScaledToTheLargest) {
    Diagram_->LoadValues({"a=10", "b=5", "c=0"});
    EXPECT_EQ(Diagram_->MaxValue(), 10);
    ASSERT_EQ(Diagram_->Strips().size(), 3);
    EXPECT_EQ(Diagram_->height(), 60);
    const TPoloska *second = Diagram_->Strips()[1];
    EXPECT_EQ(second->geometry(), QRect(0, 20, 204, 20));
    // The scale is pixels per unit: 204 less the two margins of 2, divided by the largest value,
    // 10, gives 20. The value 5 therefore ends at 100.
    EXPECT_DOUBLE_EQ(second->Layout().Scale, 20);
    EXPECT_EQ(second->Layout().Bar.right() + 1, 100);
    EXPECT_EQ(second->StripCaption, QStringLiteral("b"));
}

// The maximum never falls below 0, so with only negative values it stays 0 and so does the scale.
TEST_F(Diagram, AllNegativeValuesGiveNoBars) {
    Diagram_->LoadValues({"a=-1", "b=-2"});
    EXPECT_EQ(Diagram_->MaxValue(), 0);
    for (const TPoloska *strip : Diagram_->Strips()) {
        EXPECT_EQ(strip->Layout().Scale, 0);
    }
}

TEST_F(Diagram, ALineHeightBeforeLoadingSetsEveryBar) {
    Diagram_->SetLineHeight(30);
    Diagram_->LoadValues({"a=1", "b=2", "c=3", "d=4"});
    EXPECT_EQ(Diagram_->height(), 120);
    // Four bars of 30 make 120, and the fourth starts after three of them, at 90.
    EXPECT_EQ(Diagram_->Strips()[3]->geometry(), QRect(0, 90, 204, 30));
}

TEST_F(Diagram, ALargeFileAndAMissingOne) {
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        // The remainder by 7 runs from 0 to 6, which makes 6 the expected maximum.
        lines.append(QStringLiteral("part %1=%2").arg(i).arg(i % 7));
    }
    WriteFile(QStringLiteral("values.txt"), lines.join(u'\n').toLatin1());
    Diagram_->LoadFile(ProgramPath(QStringLiteral("values.txt")));
    EXPECT_EQ(Diagram_->Strips().size(), 10000);
    EXPECT_EQ(Diagram_->MaxValue(), 6);
    // A failed load must not leave the earlier 10000 bars standing, and it reports the file by
    // name in a single message.
    Diagram_->LoadFile(ProgramPath(QStringLiteral("missing.txt")));
    EXPECT_TRUE(Diagram_->Strips().isEmpty());
    ASSERT_EQ(Catcher.Messages.size(), 1);
    EXPECT_TRUE(Catcher.Messages[0].contains(QStringLiteral("missing.txt")));
}

} // namespace
