/*
 * Checks the grid control's printed HTML, the size limit on printing and its column widths. Most
 * tests fill a small grid with cells that spell out their own row and column, so a printed table
 * shows which cells it took. The printing tests read the lines from PrintLines, while the limit
 * test goes through PrintGrid with the message and preview hooks replaced by recorders.
 */
#include "skGrid.h"
#include "skUtils.h"
#include "uHooks.h"

#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A grid of rows x (1 + data columns) cells "r,c".
void Fill(TSkGrid &grid, int rows, int cols) {
    grid.setRowCount(rows);
    grid.setColumnCount(cols);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            grid.SetCell(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        }
    }
}

// The data columns of each printed table, from its first row.
QList<QStringList> PrintedTables(const QStringList &lines) {
    // Walks the lines of PrintLines and relies on their exact indents. The first closing row tag
    // ends the collecting for a table, and a cell's text is the line right after its opening tag.
    QList<QStringList> tables;
    bool firstRow = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(u"<table")) {
            tables.append(QStringList());
            firstRow = true;
        } else if (lines[i] == u"  </tr>") {
            firstRow = false;
        } else if (firstRow && lines[i].startsWith(u"     <td")) {
            tables.last().append(lines[i + 1]);
        }
    }
    return tables;
}

TEST(Grid, PrintedTablesSplitTheDataColumnsIntoGroups) {
    struct RCase {
        int PrintColumns;
        QList<QStringList> Tables;
    };
    // Eleven columns are one fixed and ten data columns. With 4 to a table the data splits into 4,
    // 4 and 2, and each table repeats the fixed column "0,0" in front. A PrintColumns of 0 means
    // no splitting.
    const RCase cases[] = {
        {4,
         {{"0,0", "0,1", "0,2", "0,3", "0,4"},
          {"0,0", "0,5", "0,6", "0,7", "0,8"},
          {"0,0", "0,9", "0,10"}}},
        {0, {{"0,0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "0,10"}}},
    };
    for (const RCase &c : cases) {
        QWidget parent;
        TSkGrid grid(&parent);
        Fill(grid, 3, 11);
        grid.PrintColumns = c.PrintColumns;
        EXPECT_EQ(PrintedTables(grid.PrintLines()), c.Tables) << c.PrintColumns;
    }
}

TEST(Grid, PrintedCellsTakeTheirColours) {
    QWidget parent;
    TSkGrid grid(&parent);
    Fill(grid, 3, 2);
    // An empty cell is printed as "&nbsp", which is looked for below.
    grid.SetCell(2, 1, QString());
    grid.FixedColour = QColor(255, 0, 0);
    // The channels differ, so a swapped order would show in "#123456"; the digits are printed in
    // upper case, as "#FF0000" shows.
    grid.EvenColour = QColor(0x12, 0x34, 0x56);
    const QStringList lines = grid.PrintLines();
    EXPECT_EQ(lines[0], QStringLiteral(
                            "<table width=100% border=\"1\" cellpadding=\"2\" cellspacing=\"0\">"));
    EXPECT_EQ(lines.mid(1, 4), (QStringList{QStringLiteral("  <tr>"),
                                            QStringLiteral("     <td bgcolor=\"#FF0000\">"),
                                            QStringLiteral("0,0"), QStringLiteral("      </td>")}));
    EXPECT_TRUE(lines.contains(QStringLiteral("     <td>"))); // row 1: odd, not set
    EXPECT_TRUE(lines.contains(QStringLiteral("     <td bgcolor=\"#123456\">")));
    EXPECT_TRUE(lines.contains(QStringLiteral("&nbsp")));
    EXPECT_EQ(lines.last(), QStringLiteral("</table><p>"));
}

TEST(Grid, TooLargeAGridIsNotPrinted) {
    QStringList messages;
    SetMessageHook([&](const QString &text, TMessageKind) { messages.append(text); });
    int previews = 0;
    // Counts previews instead of opening one. Both hooks are global and hold references to locals
    // of this test, so they are cleared before it ends.
    SetPrintEntryPoints([&](QWidget *, const QTextDocument &) { ++previews; }, {});
    QWidget parent;
    TSkGrid grid(&parent);
    // With two columns, 501 rows are refused with a message and no preview, while 500 are still
    // printed: the limit itself is allowed.
    grid.setRowCount(501);
    grid.setColumnCount(2);
    grid.PrintGrid();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Слишком большая таблица")});
    EXPECT_EQ(previews, 0);
    grid.setRowCount(500);
    grid.PrintGrid();
    EXPECT_EQ(previews, 1);
    SetPrintEntryPoints({}, {});
    SetMessageHook({});
}

TEST(Grid, TheFixedColumnKeepsItsWidth) {
    QWidget parent;
    TSkGrid grid(&parent);
    Fill(grid, 2, 3);
    grid.SetFixedColWidth(120);
    // Set after the fixed width on purpose of order: the common cell width must reach the data
    // columns and leave column 0 at 120.
    grid.SetCellWidth(40);
    EXPECT_EQ(grid.columnWidth(0), 120);
    EXPECT_EQ(grid.columnWidth(2), 40);
}

} // namespace
