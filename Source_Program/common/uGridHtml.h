#pragma once

// A grid of strings (rows by columns) that writes itself as an HTML table with
// striped rows or columns and column widths: the part print fills one from
// the parts list, and an HTML grid shows one. Widget-free.

#include <QList>
#include <QString>
#include <QStringList>

class TGridHtml final {
public:
    TGridHtml() = default;

    int TableWidth = 0;  // without column widths: 0 "100%", negative none, else pixels
    int TableHeight = 0; // 0 "100%", negative none, else pixels (the part print sets 1)
    int CellSpacing = 1;
    QString OddColour = QStringLiteral("#CCCCCC");  // rows (columns) 1, 3, ...
    QString EvenColour = QStringLiteral("#FFFFFF"); // rows (columns) 2, 4, ...
    bool StripeByRows = true;                       // false: the columns alternate
    int FirstColWidth = 0;                          // pixels; 0: not set
    int ColWidth = 0;                               // pixels of every column; 0: not set

    int RowCount() const { return rowCount; }
    int ColCount() const { return colCount; }
    // Adds empty rows at the end or drops rows from the end. A new row gets
    // ColCount cells of one blank, so that every row always holds ColCount
    // cells whichever of the two counts was set first.
    void SetRowCount(int count);
    // Drops cells from position count on, or appends cells of one blank.
    void SetColCount(int count);
    void SetSize(int rows, int cols);
    // The cells of row i (from 0); a cell is set by writing at its column.
    QStringList &Row(int i) { return rows[i]; }
    const QStringList &Row(int i) const { return rows[i]; }
    // Every cell becomes empty.
    void ClearCells();
    // A table text: line 0 "rows#cols", then one line per cell in row
    // order. Too few lines (or none) leave the grid as it was.
    void LoadFromList(const QStringList &lines);
    // LoadFromList of the lines of an archive member (or disk file).
    void LoadFromPack(const QString &name);
    // The table as HTML lines, rebuilt at each call; empty for no rows or
    // no columns.
    const QStringList &GetHtmlLines();
    // GetHtmlLines with CR LF after every line.
    QString GetHtmlText();

private:
    QString WidthAttribute() const;
    QString CellColour(int row, int col) const;
    int ColumnWidth(int col) const;

    int rowCount = 0;
    int colCount = 0;
    QList<QStringList> rows; // rowCount lists of colCount cells
    QStringList output;      // what GetHtmlLines made last
};
