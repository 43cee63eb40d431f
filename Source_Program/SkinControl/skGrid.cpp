/*
 * Holds strings in a table widget, paints them through a delegate that reads the grid's public
 * colours and fonts at each painting, and writes the same cells out as HTML for printing. The
 * delegate and PrintColour each carry their own copy of the fixed-or-striped rule, so a change to
 * one needs the same change in the other for screen and paper to agree. Printing runs from
 * PrintGrid through PrintLines, which calls PrintCell for each cell.
 */
#include "skGrid.h"

#include "skUtils.h"
#include "uHooks.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>

#include <algorithm>

namespace {

// Limits rows and columns separately: a grid of 500 by 500 still prints, one with 501 of either
// does not.
constexpr int kMaxPrintedSize = 500;

// "RRGGBB" of a set colour, empty for one not set.
QString HexColour(const QColor &colour) {
    // An invalid QColor still names itself "#000000", so without this test a colour not set would
    // print as black.
    if (!colour.isValid()) {
        return {};
    }
    return colour.name(QColor::HexRgb).mid(1).toUpper();
}

// Draws the cells of an owner-drawn grid: the fixed row and column in the
// fixed colour and font, the others striped, the text wrapped.
class TGridCellPainter final : public QStyledItemDelegate {
public:
    explicit TGridCellPainter(TSkGrid *grid) : QStyledItemDelegate(grid), grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        if (!grid->OwnerDraw()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool fixed = index.row() == 0 || index.column() == 0;
        // The fixed row or column counts in the stripe index, so the first data row, 1, takes
        // OddColour and row 2 takes EvenColour.
        const int stripe = grid->StripeByRows ? index.row() : index.column();
        const QColor fill =
            fixed ? grid->FixedColour : (stripe % 2 == 0 ? grid->EvenColour : grid->OddColour);
        if (fill.isValid()) {
            painter->fillRect(option.rect, fill);
        }
        // The view paints its cells with one painter; the font set here must not carry over to
        // what is drawn next.
        painter->save();
        painter->setFont(fixed ? grid->FixedFont : grid->CellFont);
        painter->drawText(option.rect.adjusted(3, 1, 0, 0), Qt::TextWordWrap,
                          index.data().toString());
        painter->restore();
    }

private:
    TSkGrid *grid;
};

} // namespace

TSkGrid::TSkGrid(QWidget *parent) : QTableWidget(parent), FixedFont(font()), CellFont(font()) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The view does not take ownership of a delegate; the grid, passed as the parent, deletes it.
    setItemDelegate(new TGridCellPainter(this));
}

void TSkGrid::SetFixedColWidth(int width) {
    fixedColWidth = width;
    setColumnWidth(0, width);
}

void TSkGrid::SetCellWidth(int width) {
    // The default serves columns that SetCell adds later; the loop below sets those already there.
    horizontalHeader()->setDefaultSectionSize(width);
    for (int col = 0; col < columnCount(); ++col) {
        setColumnWidth(col, width);
    }
    // The loop has just overwritten column 0, so its stored width is put back.
    if (fixedColWidth > 0) {
        setColumnWidth(0, fixedColWidth);
    }
}

void TSkGrid::SetOwnerDraw(bool on) {
    ownerDraw = on;
    viewport()->update();
}

QString TSkGrid::Cell(int row, int col) const {
    const QTableWidgetItem *cell = item(row, col);
    return cell != nullptr ? cell->text() : QString();
}

void TSkGrid::SetCell(int row, int col, const QString &text) {
    // The table only grows here, just far enough to hold the cell: writing to row 7 of a 3-row
    // grid makes it 8 rows. An item set outside the table would not be stored.
    if (row >= rowCount()) {
        setRowCount(row + 1);
    }
    if (col >= columnCount()) {
        setColumnCount(col + 1);
    }
    setItem(row, col, new QTableWidgetItem(text));
}

// Row 0 and column 0 take the fixed colour; the others stripe by the index
// counted from 0.
QColor TSkGrid::PrintColour(int row, int col) const {
    if (row == 0 || col == 0) {
        return FixedColour;
    }
    return (StripeByRows ? row : col) % 2 == 0 ? EvenColour : OddColour;
}

QString TSkGrid::PrintCell(int row, int col) const {
    QString start = QStringLiteral("     <td");
    const QString colour = HexColour(PrintColour(row, col));
    if (!colour.isEmpty()) {
        start += QStringLiteral(" bgcolor=\"#") + colour + u'"';
    }
    const QString text = Cell(row, col);
    return start + QStringLiteral(">\n") + (text.isEmpty() ? QStringLiteral("&nbsp") : text) +
           QStringLiteral("\n      </td>");
}

QStringList TSkGrid::PrintLines() const {
    QStringList lines;
    const int dataColumns = std::max(columnCount() - 1, 0);
    const int group = PrintColumns > 0 ? PrintColumns : std::max(dataColumns, 1);
    // With 8 columns and PrintColumns 3 there are 7 data columns, and the tables start at columns
    // 1, 4 and 7, the last holding column 7 alone. The lower bound of 1 still gives one table when
    // there are no data columns; last is then 0 and the inner loop does not run.
    for (int first = 1; first <= std::max(dataColumns, 1); first += group) {
        lines.append(
            QStringLiteral("<table width=100% border=\"1\" cellpadding=\"2\" cellspacing=\"0\">"));
        const int last = std::min(first + group - 1, dataColumns);
        for (int row = 0; row < rowCount(); ++row) {
            lines.append(QStringLiteral("  <tr>"));
            // PrintCell returns several lines in one string; splitting keeps each list entry a
            // single line.
            lines.append(PrintCell(row, 0).split(u'\n'));
            for (int col = first; col <= last; ++col) {
                lines.append(PrintCell(row, col).split(u'\n'));
            }
            lines.append(QStringLiteral("  </tr>"));
        }
        lines.append(QStringLiteral("</table><p>"));
    }
    return lines;
}

void TSkGrid::PrintGrid() {
    if (columnCount() > kMaxPrintedSize || rowCount() > kMaxPrintedSize) {
        ShowMessage(QStringLiteral("Слишком большая таблица"), TMessageKind::Window);
        return;
    }
    QStringList lines = PrintLines();
    CloseHtmlPage(lines);
    OpenHtmlPage(lines, QString());
    QTextDocument document;
    document.setDefaultFont(CellFont);
    document.setHtml(lines.join(u'\n'));
    ShowPrintPreview(parentWidget(), document);
}
