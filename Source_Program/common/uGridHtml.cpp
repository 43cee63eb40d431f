/*
 * Keeps a resizable grid of strings and turns it into the lines of an HTML table. Cells are
 * written through the row accessor or loaded from a list whose first line gives the counts;
 * loading goes through SetSize, which brings the row lists in step with rowCount and colCount.
 * GetHtmlLines walks the cells by those two counts, so a caller must not resize a row itself. The
 * lines live in a member that the next call rebuilds, so a reference to them shows the newest
 * table.
 */
#include "uGridHtml.h"

#include "gPack.h"
#include "uUtils.h"

#include <algorithm>

namespace {

const QString kBlankCell = QStringLiteral(" ");

QString Attribute(const QString &name, const QString &value) {
    return name + QStringLiteral("=\"") + value + u'"';
}

// "100%" for 0, pixels for a positive value, nothing for a negative one.
QString SizeValue(int size) {
    if (size < 0) {
        return {};
    }
    return size == 0 ? QStringLiteral("100%") : QString::number(size);
}

} // namespace

void TGridHtml::SetRowCount(int count) {
    // A negative count is taken as 0. The count is stored first because both loops run until the
    // list matches it.
    rowCount = std::max(count, 0);
    while (rows.size() > rowCount) {
        rows.removeLast();
    }
    while (rows.size() < rowCount) {
        rows.append(QStringList(colCount, kBlankCell));
    }
}

void TGridHtml::SetColCount(int count) {
    // Stored even while there are no rows, since SetRowCount takes the width of new rows from it.
    colCount = std::max(count, 0);
    for (QStringList &row : rows) {
        while (row.size() > colCount) {
            row.removeLast();
        }
        while (row.size() < colCount) {
            row.append(kBlankCell);
        }
    }
}

void TGridHtml::SetSize(int rowTotal, int colTotal) {
    SetRowCount(rowTotal);
    SetColCount(colTotal);
}

void TGridHtml::ClearCells() {
    // The cells stay, only their text goes. An empty cell is written as a non-breaking space,
    // while the blank of a new cell is written as it stands.
    for (QStringList &row : rows) {
        row.fill(QString());
    }
}

void TGridHtml::LoadFromList(const QStringList &lines) {
    if (lines.isEmpty()) {
        return;
    }
    // A first line without "#" has no second field; value() then gives an empty string, toInt
    // fails and the list is refused.
    const QStringList counts = lines.first().split(u'#');
    bool rowsOk = false;
    bool colsOk = false;
    const int rowTotal = counts.value(0).trimmed().toInt(&rowsOk);
    const int colTotal = counts.value(1).trimmed().toInt(&colsOk);
    // The checks come before SetSize, so a refused list changes nothing. The product is taken in
    // 64 bits because two large counts could overflow int.
    if (!rowsOk || !colsOk || rowTotal < 0 || colTotal < 0 ||
        lines.size() - 1 < qint64(rowTotal) * colTotal) {
        return;
    }
    SetSize(rowTotal, colTotal);
    ClearCells();
    for (int i = 0; i < rowTotal; ++i) {
        for (int j = 0; j < colTotal; ++j) {
            rows[i][j] = lines[1 + i * colTotal + j];
        }
    }
}

void TGridHtml::LoadFromPack(const QString &name) {
    LoadFromList(LoadArchiveList(name));
}

int TGridHtml::ColumnWidth(int col) const {
    if (col == 0 && FirstColWidth > 0) {
        return FirstColWidth;
    }
    return ColWidth;
}

QString TGridHtml::WidthAttribute() const {
    // A first column of 50 and a ColWidth of 100 over three columns give 50 + 2 * 100 = 250. A sum
    // of 0 leaves the choice to TableWidth.
    int sum = 0;
    if (FirstColWidth > 0) {
        sum = FirstColWidth + (colCount - 1) * ColWidth;
    } else {
        sum = colCount * ColWidth;
    }
    const QString value = sum != 0 ? QString::number(sum) : SizeValue(TableWidth);
    return value.isEmpty() ? QString() : u' ' + Attribute(QStringLiteral("width"), value);
}

// Rows and columns count from 1 here: the first one is odd.
QString TGridHtml::CellColour(int row, int col) const {
    const int number = (StripeByRows ? row : col) + 1;
    return IsEven(number) ? EvenColour : OddColour;
}

const QStringList &TGridHtml::GetHtmlLines() {
    output.clear();
    if (rowCount == 0 || colCount == 0) {
        return output;
    }
    QString start = QStringLiteral("<table") + WidthAttribute();
    const QString height = SizeValue(TableHeight);
    if (!height.isEmpty()) {
        start += u' ' + Attribute(QStringLiteral("height"), height);
    }
    start += u' ' + Attribute(QStringLiteral("border"), QStringLiteral("0"));
    start += u' ' + Attribute(QStringLiteral("cellpadding"), QStringLiteral("5"));
    start += u' ' + Attribute(QStringLiteral("cellspacing"), QString::number(CellSpacing)) + u'>';
    output.append(start);
    for (int i = 0; i < rowCount; ++i) {
        output.append(QStringLiteral("<tr>"));
        for (int j = 0; j < colCount; ++j) {
            QString cell = QStringLiteral("<td ");
            // One cell with a width is enough to size its column, so the later rows carry none.
            if (i == 0 && ColumnWidth(j) > 0) {
                cell += Attribute(QStringLiteral("Width"), QString::number(ColumnWidth(j))) + u' ';
            }
            cell += Attribute(QStringLiteral("bgcolor"), CellColour(i, j)) + u'>';
            const QString &text = rows[i][j];
            cell += text.isEmpty() ? QStringLiteral("&nbsp;") : text;
            output.append(cell + QStringLiteral("</td>"));
        }
        output.append(QStringLiteral("</tr>"));
    }
    output.append(QStringLiteral("</table>"));
    return output;
}

QString TGridHtml::GetHtmlText() {
    QString text;
    for (const QString &line : GetHtmlLines()) {
        text += line + QStringLiteral("\r\n");
    }
    return text;
}
