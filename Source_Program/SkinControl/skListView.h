#pragma once

#include <QItemSelection>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <vector>

// A multi-column report list whose rows carry a key and a number: filled from
// a list file or row by row by the application windows, which create it
// themselves. Its last column takes up the width the others leave.
//
// List file: line 1 holds the column specifications separated by "&&", each a
// caption optionally followed by "[" width "]"; every further line is a row,
// its cells separated by "&&" (the caption first, then the sub-items), then
// "#:#" and the row's key.
class TSkListView final : public QTreeWidget {
    Q_OBJECT
public:
    // The record of a row, kept in the row.
    struct TData {
        QString RowKey;
        int RowNumber = 0; // attached by the application; 0 for rows from a file
    };

    explicit TSkListView(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkListView)

    // Rows added from now on show a check box the user cannot change; the
    // application ticks it.
    bool CheckBoxes = false;

    // Columns and rows from the resource's lines. A resource without lines
    // (or a missing one, which the archive reports) changes nothing. Throws
    // EConvertError for a column width that is not an integer; the columns
    // before it stay and no row is added.
    void LoadList(const QString &name);
    // Removes rows and columns, then makes the header line's columns (at
    // least one); a column without width keeps the default width.
    void SetColumns(const QString &header);
    QTreeWidgetItem *AddRow(const QString &caption, const QString &key, int number);
    // A row kept aside until FlushRows adds every kept row in one insertion,
    // which the view lays out once instead of once per row. ClearRows drops
    // the kept rows too.
    QTreeWidgetItem *QueueRow(const QString &caption, const QString &key, int number);
    void FlushRows();
    // Puts the text into the first cell of the row that holds none yet.
    static void AppendSubItem(QTreeWidgetItem *row, const QString &text);
    // Removes every row, and with withColumns every column.
    void ClearRows(bool withColumns);

    // Empty (0) outside the rows or without a selection.
    QString GetRowKey(int row) const;
    QString GetSelectedKey() const;
    int GetRowNumber(int row) const;
    int GetSelectedNumber() const;
    // Index of the selected row; -1 without one.
    int SelectedIndex() const;
    // The first row, from start (0 when start is outside the rows) to the
    // last, whose caption begins with the text, compared in code page 1251
    // lower case; none for an empty text or when none does.
    QTreeWidgetItem *FindByCaptionPrefix(const QString &text, int start) const;

    // Widens or narrows the last column so that the columns end 21 pixels
    // (when widening; 22 when narrowing) short of the list's outer width, and
    // keeps the user from widening it further. Runs after every size change
    // and after a column divider is let go.
    void FitLastColumn();

    void SetSelectColor(const QColor &color);

signals:
    // A row's selection changed: once for every row that lost it and once for
    // the row that got it.
    void RowSelectionChanged(QTreeWidgetItem *row, bool selected);
    // Enter was pressed on the row under the focus mark, which is now the
    // selected one: the keyboard's double click.
    void RowEntered(QTreeWidgetItem *row);

protected:
    // Size changes of the list itself; those of its viewport (when the header
    // or a scroll bar comes or goes) do not fit the column.
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static std::optional<TData> Record(const QTreeWidgetItem *row);
    QTreeWidgetItem *MakeRow(const QString &caption, const QString &key, int number) const;
    void AddColumn(const QString &caption);
    void LimitLastColumn(int column, int width);
    void ReportSelection(const QItemSelection &selection, bool selected);

    bool fitting = false;                                     // FitLastColumn at work
    int lastColumnMaxWidth = -1;                              // -1: no limit
    std::vector<std::unique_ptr<QTreeWidgetItem>> queuedRows; // not in the list yet
};
