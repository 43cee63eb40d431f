#include "uGridHtml.h"

#include <gtest/gtest.h>

namespace {

TEST(GridHtml, TwoByTwoWithDefaults) {
    // ClearCells is what makes the cells come out as "&nbsp;" here. The size settings stay at
    // their defaults, which give 100% both ways, and the stripes alternate by row: grey for the
    // first, white for the second.
    TGridHtml grid;
    grid.SetSize(2, 2);
    grid.ClearCells();
    EXPECT_EQ(
        grid.GetHtmlLines(),
        (QStringList{QStringLiteral("<table width=\"100%\" height=\"100%\" border=\"0\" "
                                    "cellpadding=\"5\" cellspacing=\"1\">"),
                     QStringLiteral("<tr>"), QStringLiteral("<td bgcolor=\"#CCCCCC\">&nbsp;</td>"),
                     QStringLiteral("<td bgcolor=\"#CCCCCC\">&nbsp;</td>"), QStringLiteral("</tr>"),
                     QStringLiteral("<tr>"), QStringLiteral("<td bgcolor=\"#FFFFFF\">&nbsp;</td>"),
                     QStringLiteral("<td bgcolor=\"#FFFFFF\">&nbsp;</td>"), QStringLiteral("</tr>"),
                     QStringLiteral("</table>")}));
}

TEST(GridHtml, WidthsAndHeights) {
    struct RCase {
        int FirstColWidth;
        int ColWidth;
        int TableWidth;
        int TableHeight;
        QString Start;
        QString FirstCell;
    };
    // With a column width and a table width of 0 the table width is the sum of its four columns: 4
    // * 50 = 200, or 100 + 3 * 50 = 250 when the first column has its own width. A height of 0 is
    // written as 100%, and -1 leaves the attribute out.
    const RCase cases[] = {
        {0, 50, 0, 0, QStringLiteral("<table width=\"200\" height=\"100%\""),
         QStringLiteral("<td Width=\"50\" bgcolor")},
        {100, 50, 0, 0, QStringLiteral("<table width=\"250\" height=\"100%\""),
         QStringLiteral("<td Width=\"100\" bgcolor")},
        {0, 0, -1, 1, QStringLiteral("<table height=\"1\" border"), QStringLiteral("<td bgcolor")},
        {0, 0, 300, -1, QStringLiteral("<table width=\"300\" border"),
         QStringLiteral("<td bgcolor")},
    };
    for (const RCase &c : cases) {
        TGridHtml grid;
        grid.SetSize(2, 4);
        grid.FirstColWidth = c.FirstColWidth;
        grid.ColWidth = c.ColWidth;
        grid.TableWidth = c.TableWidth;
        grid.TableHeight = c.TableHeight;
        const QStringList lines = grid.GetHtmlLines();
        EXPECT_TRUE(lines[0].startsWith(c.Start)) << lines[0].toStdString();
        EXPECT_TRUE(lines[2].startsWith(c.FirstCell)) << lines[2].toStdString();
        EXPECT_FALSE(lines[7].contains(u"Width")) << lines[7].toStdString();
    }
}

TEST(GridHtml, SizesAndCells) {
    TGridHtml grid;
    grid.SetSize(5, 1);
    grid.Row(4)[0] = QStringLiteral("last");
    grid.SetColCount(2);
    // Cells added by a resize hold one blank, not "&nbsp;", so the markup below has "> </td>".
    // GetHtmlText ends the line with CR LF.
    EXPECT_EQ(grid.Row(0), (QStringList{QStringLiteral(" "), QStringLiteral(" ")}));
    EXPECT_TRUE(grid.GetHtmlText().contains(QStringLiteral("\"> </td>\r\n")));
    grid.SetRowCount(3);
    EXPECT_EQ(grid.RowCount(), 3);
    // Growing from 3 rows to 4 after the column count changed checks that the new row follows the
    // present 2 columns, not the 1 the grid began with.
    grid.SetRowCount(4); // a new row has every column's cell
    EXPECT_EQ(grid.Row(3).size(), 2);
    grid.StripeByRows = false;
    const QStringList lines = grid.GetHtmlLines();
    EXPECT_TRUE(lines[2].contains(u"#CCCCCC"));
    EXPECT_TRUE(lines[3].contains(u"#FFFFFF"));
}

TEST(GridHtml, TableTexts) {
    TGridHtml grid;
    // The first entry holds the two sizes, and what follows the second "#" is ignored. The next 2
    // * 2 = 4 entries fill the cells row by row, so "extra" is left over.
    grid.LoadFromList({QStringLiteral("2#2#x"), QStringLiteral("a"), QStringLiteral("b"),
                       QStringLiteral(""), QStringLiteral("d"), QStringLiteral("extra")});
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Row(0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Qt compares a null QString equal to an empty one, so this accepts either for the empty third
    // cell.
    EXPECT_EQ(grid.Row(1), (QStringList{QString(), QStringLiteral("d")}));
    // Too few cells change nothing.
    grid.LoadFromList({QStringLiteral("3#2"), QStringLiteral("1"), QStringLiteral("2"),
                       QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Row(0)[0], u"a");
    // A list without even the size entry leaves the loaded grid as it was.
    grid.LoadFromList({});
    EXPECT_EQ(grid.RowCount(), 2);
    TGridHtml empty;
    // A grid that was given no size yields no lines at all, not even an empty table tag.
    EXPECT_TRUE(empty.GetHtmlLines().isEmpty());
}

} // namespace
