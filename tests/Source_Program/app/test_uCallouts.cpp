/*
 * Checks the marks that lie over a picture's callouts: the rectangle worked out from a point and a
 * text size, the pixmap drawn for a highlighted label, and the state of the button itself.
 * MakeMark creates the button as a child of the panel, and the other functions read or change that
 * same button, so the last two tests follow one mark through being made, highlighted, made plain
 * and given another callout.
 */
#include "skSpeedButton.h"
#include "uCallouts.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(MarkBounds, CentredOnThePointFiveRightAndBelowTheCallout) {
    struct {
        int x, y;
        QSize text;
        // The height is the text's plus 2; the width is the text's plus 5, but at least the height
        // plus 3. For the first case the height is 19 + 2 = 21 and the width 24, since 10 + 5 is
        // less. The corner is then 100 + 5 - 24 / 2 = 93 and 50 + 5 - 21 / 2 = 45.
        QRect bounds;
    } const cases[] = {
        {100, 50, {10, 19}, {93, 45, 24, 21}}, // narrow: 3 wider than high
        {0, 0, {30, 19}, {-12, -5, 35, 21}},   // wide: text + 5
        {7, 3, {16, 14}, {2, 0, 21, 16}},      // odd sizes: halves drop the fraction
        {-3, -3, {16, 14}, {-8, -6, 21, 16}},  // towards zero, also left of the origin
    };
    for (const auto &c : cases) {
        EXPECT_EQ(MarkBounds(c.x, c.y, c.text), c.bounds) << c.x << "," << c.y;
    }
}

int Count(const QImage &image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only an exact, fully opaque match counts, so the blended pixels at the edges of
            // letters are left out.
            n += image.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// The leftmost column holding the colour; -1 when none does.
int LeftmostOf(const QImage &image, QRgb colour) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) == colour) {
                return x;
            }
        }
    }
    return -1;
}

TEST(HighlightGlyph, RedLabelOnYellowCentredInTheMark) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    const QImage wide = HighlightGlyph({60, 24}, font, QStringLiteral("12")).toImage();
    EXPECT_GT(Count(wide, qRgb(255, 0, 0)), 0);
    EXPECT_GT(Count(wide, qRgb(255, 255, 0)), 0);
    EXPECT_EQ(qAlpha(wide.pixel(0, 23)), 0); // outside the text: transparent
    // The label is drawn bold, so its width has to be measured with a bold copy of the font; the
    // plain one would give another left edge.
    QFont bold = font;
    bold.setBold(true);
    const int textWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral("12"));
    EXPECT_NEAR(LeftmostOf(wide, qRgb(255, 255, 0)), (60 - textWidth) / 2, 1);
    // A one-character label is drawn with a blank on each side.
    const QImage single = HighlightGlyph({60, 24}, font, QStringLiteral("7")).toImage();
    const int paddedWidth = QFontMetrics(bold).horizontalAdvance(QStringLiteral(" 7 "));
    EXPECT_NEAR(LeftmostOf(single, qRgb(255, 255, 0)), (60 - paddedWidth) / 2, 1);
}

TEST(Marks, PlainMarkShowsItsLabelHighlightedOneItsGlyph) {
    QWidget panel;
    TSkSpeedButton *mark = MakeMark(&panel, {4, 100, 50, QStringLiteral("12")});
    EXPECT_EQ(mark->parentWidget(), &panel);
    EXPECT_EQ(mark->text(), QStringLiteral("12"));
    EXPECT_EQ(MarkLabel(mark), QStringLiteral("12"));
    EXPECT_EQ(MarkIndex(mark), 4);
    // The mark's corner was found by subtracting half the size, rounded down, so adding the same
    // half gives the centre exactly: 100 + 5, whatever the font makes of the width.
    EXPECT_EQ(mark->x() + mark->width() / 2, 105);
    EXPECT_EQ(mark->y() + mark->height() / 2, 55);
    EXPECT_FALSE(IsMarkHighlighted(mark));
    SetMarkHighlighted(mark, true);
    EXPECT_TRUE(IsMarkHighlighted(mark));
    // Highlighting empties the button's text, so the label has to be kept elsewhere for the plain
    // mark to get it back below.
    EXPECT_TRUE(mark->text().isEmpty());
    SetMarkHighlighted(mark, false);
    EXPECT_FALSE(IsMarkHighlighted(mark));
    EXPECT_EQ(mark->text(), QStringLiteral("12"));
}

TEST(Marks, AMarkSetToAnotherCalloutShowsOnlyThatOnePlainly) {
    QWidget panel;
    TSkSpeedButton *first = MakeMark(&panel, {0, 10, 10, QStringLiteral("1")});
    TSkSpeedButton *mark = MakeMark(&panel, {4, 100, 50, QStringLiteral("12")});
    SetMarkHighlighted(mark, true);
    mark->hide();
    SetMarkCallout(mark, {7, 300, 200, QStringLiteral("A5")});
    // The panel is not shown, so isVisible would be false in either case; isHidden tells whether
    // the mark itself was hidden.
    EXPECT_FALSE(mark->isHidden());
    EXPECT_FALSE(IsMarkHighlighted(mark));
    EXPECT_EQ(mark->text(), QStringLiteral("A5"));
    EXPECT_EQ(MarkLabel(mark), QStringLiteral("A5"));
    EXPECT_EQ(mark->accessibleName(), QStringLiteral("Позиция A5"));
    EXPECT_EQ(mark->objectName(), QStringLiteral("mark_7"));
    EXPECT_EQ(MarkIndex(mark), 7);
    EXPECT_EQ(mark->x() + mark->width() / 2, 305);
    EXPECT_EQ(mark->y() + mark->height() / 2, 205);
    // The mark set last lies on top, as a mark made last does.
    SetMarkCallout(first, {1, 20, 20, QStringLiteral("2")});
    EXPECT_EQ(panel.children().last(), first);
}

} // namespace
