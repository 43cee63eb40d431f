// HTML grids in described windows: their keys, the table they generate and
// show, and printing what they show.
#include "described_fixture.h"

#include "skHtmlGrid.h"
#include "skUtils.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// Two rows of two cells; "B" is left empty.
const QString kTable = QStringLiteral("2#2#ignored\nA\n\nC\nD\n");

// One description of a grid and the exact lines it must generate. The keys are kept in the order
// written, because some cases differ only in that order.
struct RGridCase {
    const char *name;
    const char *keys; // of the section "G", after its type
    QStringList html; // what the grid generates
};

// GoogleTest finds this overload through the namespace of RGridCase, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes and not by name.
void PrintTo(const RGridCase &row, std::ostream *os) {
    *os << row.name;
}

// The opening tag when no size or spacing key is given: the table fills the pane both ways. Cases
// that set sizes spell out their own tag.
const QString kStart = QStringLiteral(
    R"(<table width="100%" height="100%" border="0" cellpadding="5" cellspacing="1">)");

// By default the first row is #CCCCCC and the second #FFFFFF. With color_line=0 the colour goes by
// column, so A and C are navy and the cells beside them #EEEEEE. Widths of 120 and 80 make a table
// 200 wide and appear only on first-row cells, and a size of -1 drops its attribute. With row=1
// the loaded table keeps A and C. An empty loaded cell becomes "&nbsp;", but a cell made by the
// line and row keys holds a plain space.
const RGridCase kGridCases[] = {
    {"the loaded table with the default look",
     "load=t.txt\n",
     {kStart, "<tr>", R"(<td bgcolor="#CCCCCC">A</td>)", R"(<td bgcolor="#CCCCCC">&nbsp;</td>)",
      "</tr>", "<tr>", R"(<td bgcolor="#FFFFFF">C</td>)", R"(<td bgcolor="#FFFFFF">D</td>)",
      "</tr>", "</table>"}},
    {"colours are written as they are and may stripe the columns",
     "load=t.txt\ncolor_even=#EEEEEE\ncolor_noteven=navy\ncolor_line=0\n",
     {kStart, "<tr>", R"(<td bgcolor="navy">A</td>)", R"(<td bgcolor="#EEEEEE">&nbsp;</td>)",
      "</tr>", "<tr>", R"(<td bgcolor="navy">C</td>)", R"(<td bgcolor="#EEEEEE">D</td>)", "</tr>",
      "</table>"}},
    {"column widths sum up to the table width and size the first row",
     "load=t.txt\nwidth_one_row=120\nwidth_row=80\nsize_bordur=3\nheight_table=-1\n",
     {R"(<table width="200" border="0" cellpadding="5" cellspacing="3">)", "<tr>",
      R"(<td Width="120" bgcolor="#CCCCCC">A</td>)",
      R"(<td Width="80" bgcolor="#CCCCCC">&nbsp;</td>)", "</tr>", "<tr>",
      R"(<td bgcolor="#FFFFFF">C</td>)", R"(<td bgcolor="#FFFFFF">D</td>)", "</tr>", "</table>"}},
    {"table sizes without column widths",
     "load=t.txt\nwidth_table=-1\nheight_table=300\nrow=1\n",
     {R"(<table height="300" border="0" cellpadding="5" cellspacing="1">)", "<tr>",
      R"(<td bgcolor="#CCCCCC">A</td>)", "</tr>", "<tr>", R"(<td bgcolor="#FFFFFF">C</td>)",
      "</tr>", "</table>"}},
    {"rows given by line before columns given by row",
     "line=2\nrow=1\n",
     {kStart, "<tr>", R"(<td bgcolor="#CCCCCC"> </td>)", "</tr>", "<tr>",
      R"(<td bgcolor="#FFFFFF"> </td>)", "</tr>", "</table>"}},
    {"columns given by row before rows given by line",
     "row=1\nline=2\n",
     {kStart, "<tr>", R"(<td bgcolor="#CCCCCC"> </td>)", "</tr>", "<tr>",
      R"(<td bgcolor="#FFFFFF"> </td>)", "</tr>", "</table>"}},
    {"a missing table member leaves the grid empty", "load=none.txt\n", {}},
};

// Opens a window whose only control is the grid "G", sized like the window, and keeps the
// interpreter so that a test can run commands on the grid.
class HtmlGridWindow : public DescribedWindowTest {
protected:
    // The keys go at the end of the section, after its position and size, so they are read in the
    // order the test wrote them. The result is null when "G" is not an HTML grid, which is why
    // callers assert on it before use.
    TskHtmlGrid *LoadGrid(const QString &keys) {
        // Added before the description loads, since a "load" key reads it then. Cases without that
        // key leave it unread.
        AddMember(QStringLiteral("t.txt"), kTable);
        AddMember(QStringLiteral("d.txt"),
                  QStringLiteral("[Main]\ntype=form\nwidth=400\nheight=300\n[G]\ntype=html_grid\n"
                                 "left=0\ntop=0\nwidth=400\nheight=300\n") +
                      keys);
        Described = &Load(QStringLiteral("d.txt"));
        return qobject_cast<TskHtmlGrid *>(
            Described->Objects().Find(TKind::HtmlGrid, QStringLiteral("G")));
    }
    TSkStract *Described = nullptr; // the window's interpreter, once loaded
};

// Joins the window fixture with the parameter, so each case runs in a window of its own.
class HtmlGridKeys : public HtmlGridWindow, public testing::WithParamInterface<RGridCase> {};

TEST_P(HtmlGridKeys, GenerateTheTable) {
    TskHtmlGrid *grid = LoadGrid(QString::fromUtf8(GetParam().keys));
    ASSERT_NE(grid, nullptr);
    // The lists are compared whole, so an extra, missing or reordered line fails. For the missing
    // member the expected list is empty: not even the table tag is generated.
    EXPECT_EQ(grid->Grid().GetHtmlLines(), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(Described, HtmlGridKeys, testing::ValuesIn(kGridCases));

// The table the pane shows: the outermost table, or the one inside the
// centring table.
QTextTable *ShownTable(const QTextDocument &document, bool centred) {
    // Qt keeps a table as a child frame of the frame around it, so an outermost table is a child
    // of the root frame.
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    if (frames.isEmpty()) {
        return nullptr;
    }
    if (!centred) {
        return qobject_cast<QTextTable *>(frames.first());
    }
    // In a centred grid the first frame is the centring table, and the table with the data is a
    // child frame of its cell.
    const QList<QTextFrame *> inner = frames.first()->childFrames();
    return inner.isEmpty() ? nullptr : qobject_cast<QTextTable *>(inner.first());
}

// Keys after "load" still reach the table shown: it is rendered once, after
// every key.
TEST_F(HtmlGridWindow, ShowsTheTableAsTheLastKeyLeftIt) {
    // Both row=1 and font_size come after "load". The first cuts the loaded table to one column,
    // which removes the empty cell and D and leaves A and C.
    TskHtmlGrid *grid = LoadGrid(QStringLiteral("load=t.txt\nrow=1\nfont_size=14\n"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->AutoRefresh());
    QTextTable *table = ShownTable(*grid->document(), false);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 1);
    // simplified() turns the breaks between cells into single spaces, so the check does not depend
    // on how the document separates them.
    EXPECT_EQ(grid->document()->toPlainText().simplified(), "A C");
    EXPECT_EQ(grid->document()->defaultFont().pointSize(), 14);
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST_F(HtmlGridWindow, ACentredGridSitsInAFullSizeCell) {
    TskHtmlGrid *grid = LoadGrid(QStringLiteral("center=1\nload=t.txt\n"));
    ASSERT_NE(grid, nullptr);
    const QList<QTextFrame *> frames = grid->document()->rootFrame()->childFrames();
    ASSERT_FALSE(frames.isEmpty());
    auto *outer = qobject_cast<QTextTable *>(frames.first());
    ASSERT_NE(outer, nullptr);
    // Rows times columns is 1 only for a single cell, so one comparison checks both counts.
    EXPECT_EQ(outer->rows() * outer->columns(), 1);
    QTextTable *table = ShownTable(*grid->document(), true);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
}

TEST_F(HtmlGridWindow, ShowsNothingNewWhileRefreshingIsOff) {
    TskHtmlGrid *grid = LoadGrid(QString());
    ASSERT_NE(grid, nullptr);
    // Must come before LoadTable. The grid still takes in the table, but the document stays as it
    // was until refreshing is on again.
    grid->SetAutoRefresh(false);
    grid->LoadTable(QStringLiteral("t.txt"));
    EXPECT_TRUE(grid->document()->toPlainText().isEmpty());
    // Switching it on is enough to show the table loaded in the meantime, with no second load. The
    // empty cell is only white space, so the text reads "A C D" with no trace of B.
    grid->SetAutoRefresh(true);
    EXPECT_EQ(grid->document()->toPlainText().simplified(), "A C D");
}

TEST_F(HtmlGridWindow, KeepsTheBorderColourItIsGiven) {
    TskHtmlGrid *grid = LoadGrid(QStringLiteral("color_bordur=#123456\nload=t.txt\n"));
    ASSERT_NE(grid, nullptr);
    // The colour is kept in the field only. The generated HTML does not contain it, as the next
    // check confirms.
    EXPECT_EQ(grid->BorderColour, "#123456");
    EXPECT_FALSE(grid->Grid().GetHtmlText().contains(QStringLiteral("#123456")));
}

// "html_print" and "html_preview" print an HTML table as they print a pane:
// the table it shows.
TEST_F(HtmlGridWindow, PrintsAndPreviewsTheTableShown) {
    TskHtmlGrid *grid = LoadGrid(QStringLiteral("load=t.txt\n"));
    ASSERT_NE(grid, nullptr);
    QStringList printed;
    SetPrintEntryPoints(
        [&](QWidget *, const QTextDocument &document) {
            printed.append(QStringLiteral("preview ") + document.toPlainText().simplified());
        },
        [&](const QTextDocument &document) {
            printed.append(QStringLiteral("dialog ") + document.toPlainText().simplified());
        });
    // Both commands find the grid by its section name, just as they find a pane.
    Described->RunAction(QStringLiteral("html_preview*G//html_print*G"));
    // Resets the entry points while the captured list still exists.
    SetPrintEntryPoints({}, {});
    EXPECT_EQ(printed, QStringList({"preview A C D", "dialog A C D"}));
}

} // namespace
