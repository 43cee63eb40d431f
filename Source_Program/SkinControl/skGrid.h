#pragma once

// The "grid" control: a grid of strings whose first row and column are
// fixed, with striped cells drawn by the control once a colour is described,
// and "grid_print", which prints the content as HTML tables of at most
// PrintColumns data columns each, column 0 repeated in every table.

#include "skControl.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QTableWidget>

class TSkGrid final : public QTableWidget, public TSkControl {
    Q_OBJECT
public:
    explicit TSkGrid(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkGrid)

    int PrintColumns = 0;     // data columns per printed table; 0: all in one
    QFont FixedFont;          // the fixed row and column
    QFont CellFont;           // the other cells
    QColor OddColour;         // invalid: not set
    QColor EvenColour;        // invalid: not set
    QColor FixedColour;       // invalid: not set
    bool StripeByRows = true; // false: the colours alternate by columns

    int FixedColWidth() const { return fixedColWidth; }
    // Stores the width and gives it to column 0.
    void SetFixedColWidth(int width);
    // The default column width; column 0 keeps a stored fixed width.
    void SetCellWidth(int width);
    bool OwnerDraw() const { return ownerDraw; }
    void SetOwnerDraw(bool on);

    QString Cell(int row, int col) const;
    void SetCell(int row, int col, const QString &text);

    // The printed tables' HTML lines (without the page around them).
    QStringList PrintLines() const;
    // "Слишком большая таблица" beyond 500 rows or columns; otherwise the
    // tables in the print preview, over the grid's parent.
    void PrintGrid();

private:
    QString PrintCell(int row, int col) const;
    QColor PrintColour(int row, int col) const;

    int fixedColWidth = 0; // 0: not set
    bool ownerDraw = false;
};
