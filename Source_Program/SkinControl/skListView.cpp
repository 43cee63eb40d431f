/*
 * Builds a report list from a text resource or from single rows, and keeps each row's key and
 * number in a TData record under Qt::UserRole of its first column. Selection changes are passed on
 * row by row. FitLastColumn sizes the last column after a resize or a mouse release on the header
 * and records the result as a limit, which LimitLastColumn enforces while the user drags; the flag
 * fitting keeps their own width changes from being handled again.
 */
#include "skListView.h"

#include "gPack.h"
#include "skItemView.h"
#include "skShortCut.h"
#include "uLimits.h"
#include "uUtils.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Room left between the columns and the list's outer edge (frame and
// vertical scroll bar); growing and shrinking differ by one pixel.
constexpr int kRoomWhenWidening = 21;
constexpr int kRoomWhenNarrowing = 22;

} // namespace

TSkListView::TSkListView(QWidget *parent) : QTreeWidget(parent) {
    // QTreeWidget starts with one column, while AddColumn appends after the existing ones, so the
    // count has to begin at zero.
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    KeepSelectionVisible(this);
    // The mouse events of the header go to its viewport, so the filter must sit there to see the
    // release.
    header()->viewport()->installEventFilter(this);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { LimitLastColumn(column, width); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                // The loss is reported before the gain, so a listener that clears its state for
                // the old row does not wipe what it set for the new one.
                ReportSelection(deselected, false);
                ReportSelection(selected, true);
            });
}

void TSkListView::LoadList(const QString &name) {
    const QStringList lines = LoadArchiveList(name);
    if (lines.isEmpty()) {
        return;
    }
    const TUpdateLock lock(this);
    SetColumns(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString key = lines.at(i);
        // SplitFirst returns the part before the separator and leaves the rest in its argument.
        // From "Ann&&25&&Rome#:#k7" key keeps "k7" and cells gets "Ann&&25&&Rome"; "Ann" becomes
        // the caption, "25" and "Rome" the sub-items.
        QString cells = SplitFirst(key, QStringLiteral("#:#"));
        QTreeWidgetItem *row = AddRow(SplitFirst(cells, QStringLiteral("&&")), key, 0);
        while (!cells.isEmpty()) {
            AppendSubItem(row, SplitFirst(cells, QStringLiteral("&&")));
        }
    }
}

void TSkListView::SetColumns(const QString &header) {
    ClearRows(true);
    QString rest = header;
    do {
        // For "Name[120]&&Size" the first round takes "Name[120]", splits it into the caption
        // "Name" and "120]", and reads the width 120; "Size" has no bracket and so gets no width.
        QString column = SplitFirst(rest, QStringLiteral("&&"));
        AddColumn(SplitFirst(column, QStringLiteral("[")));
        const QString width = TextBefore(column, QStringLiteral("]"));
        if (!width.isEmpty()) {
            setColumnWidth(columnCount() - 1, ClampExtent(StrToInt(width)));
        }
    } while (!rest.isEmpty());
}

void TSkListView::AddColumn(const QString &caption) {
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
}

QTreeWidgetItem *TSkListView::AddRow(const QString &caption, const QString &key, int number) {
    QTreeWidgetItem *row = MakeRow(caption, key, number);
    addTopLevelItem(row);
    return row;
}

QTreeWidgetItem *TSkListView::QueueRow(const QString &caption, const QString &key, int number) {
    // The pointer returned stays valid through FlushRows, which moves the same object into the
    // list. The caller can therefore add sub-items while the row is still queued.
    return queuedRows.emplace_back(MakeRow(caption, key, number)).get();
}

void TSkListView::FlushRows() {
    QList<QTreeWidgetItem *> rows;
    rows.reserve(static_cast<qsizetype>(queuedRows.size()));
    for (std::unique_ptr<QTreeWidgetItem> &row : queuedRows) {
        // Ownership passes from the queue to the tree here; letting the unique_ptr keep the row
        // would delete it a second time.
        rows.append(row.release());
    }
    queuedRows.clear();
    addTopLevelItems(rows);
}

QTreeWidgetItem *TSkListView::MakeRow(const QString &caption, const QString &key,
                                      int number) const {
    auto *row = new QTreeWidgetItem;
    row->setText(0, caption);
    row->setData(0, Qt::UserRole, QVariant::fromValue(TData{key, number}));
    if (CheckBoxes) {
        // Without this flag a click cannot toggle the box. It is drawn all the same, because the
        // row holds a check state, which setCheckState supplies.
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
    }
    return row;
}

void TSkListView::AppendSubItem(QTreeWidgetItem *row, const QString &text) {
    row->setText(row->columnCount(), text);
}

void TSkListView::ClearRows(bool withColumns) {
    queuedRows.clear();
    clear();
    if (withColumns) {
        setColumnCount(0);
        // The old limit belonged to a column that is now gone; -1 suspends the limit until the
        // next fit.
        lastColumnMaxWidth = -1;
    }
}

std::optional<TSkListView::TData> TSkListView::Record(const QTreeWidgetItem *row) {
    if (row == nullptr) {
        return std::nullopt;
    }
    return RecordIn<TData>(row->data(0, Qt::UserRole));
}

QString TSkListView::GetRowKey(int row) const {
    // topLevelItem gives null for an index outside the rows, including the -1 of SelectedIndex,
    // and Record turns null into no record.
    const std::optional<TData> record = Record(topLevelItem(row));
    return record ? record->RowKey : QString();
}

QString TSkListView::GetSelectedKey() const {
    return GetRowKey(SelectedIndex());
}

int TSkListView::GetRowNumber(int row) const {
    const std::optional<TData> record = Record(topLevelItem(row));
    return record ? record->RowNumber : 0;
}

int TSkListView::GetSelectedNumber() const {
    return GetRowNumber(SelectedIndex());
}

int TSkListView::SelectedIndex() const {
    QTreeWidgetItem *row = selectedItems().value(0);
    return row != nullptr ? indexOfTopLevelItem(row) : -1;
}

QTreeWidgetItem *TSkListView::FindByCaptionPrefix(const QString &text, int start) const {
    const int count = topLevelItemCount();
    QStringList captions;
    captions.reserve(count);
    for (int i = 0; i < count; ++i) {
        captions.append(topLevelItem(i)->text(0));
    }
    const int from = start >= 0 && start < count ? start : 0;
    const int found = FindInList(captions, text, from, {}, true);
    return found >= 0 ? topLevelItem(found) : nullptr;
}

void TSkListView::FitLastColumn() {
    if (fitting || columnCount() == 0) {
        return;
    }
    // setColumnWidth emits sectionResized at once, which leads into LimitLastColumn; the flag
    // makes that call return and is reset on leaving the scope.
    const QScopedValueRollback<bool> busy(fitting, true);
    const int last = columnCount() - 1;
    lastColumnMaxWidth = -1;
    int total = 0;
    for (int column = 0; column <= last; ++column) {
        total += columnWidth(column);
    }
    const int outer = width();
    int lastWidth = columnWidth(last);
    if (outer > total) {
        // Columns of 100, 150 and 50 in a list 400 wide leave 100 over: the last becomes 50 + 100
        // - 21 = 129 and the total 379.
        lastWidth += outer - total - kRoomWhenWidening;
    } else if (outer < total) {
        // Columns of 100, 100 and 150 in a list 300 wide are 50 too many: the last becomes 150 -
        // (50 + 22) = 78 and the total 278.
        lastWidth -= total - outer + kRoomWhenNarrowing;
    }
    // In a narrow list the computed width can fall below zero, so the header's minimum section
    // size is the floor.
    setColumnWidth(last, std::max(lastWidth, header()->minimumSectionSize()));
    lastColumnMaxWidth = columnWidth(last);
}

void TSkListView::LimitLastColumn(int column, int width) {
    // Only a last column growing past the recorded width is set back; narrowing it and dragging
    // the other dividers stay free.
    if (fitting || lastColumnMaxWidth < 0 || column != columnCount() - 1 ||
        width <= lastColumnMaxWidth) {
        return;
    }
    const QScopedValueRollback<bool> busy(fitting, true);
    setColumnWidth(column, lastColumnMaxWidth);
}

void TSkListView::ReportSelection(const QItemSelection &selection, bool selected) {
    for (const QModelIndex &index : selection.indexes()) {
        // Whole rows are selected, so the selection has an index for each cell; taking column 0
        // alone reports a row once.
        if (index.column() == 0) {
            emit RowSelectionChanged(itemFromIndex(index), selected);
        }
    }
}

void TSkListView::SetSelectColor(const QColor &color) {
    SetSelectionColor(this, color);
}

bool TSkListView::event(QEvent *event) {
    const bool handled = QTreeWidget::event(event);
    // A scroll area's resizeEvent also serves its viewport, so fitting there would react to scroll
    // bars coming and going.
    if (event->type() == QEvent::Resize) {
        FitLastColumn();
    }
    return handled;
}

bool TSkListView::eventFilter(QObject *watched, QEvent *event) {
    if (watched == header()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // After the header has ended the drag.
        QMetaObject::invokeMethod(this, &TSkListView::FitLastColumn, Qt::QueuedConnection);
    }
    return QTreeWidget::eventFilter(watched, event);
}

// Enter opens the row under the focus mark as a double click would, which
// selects the row first; the focus mark may have moved without selecting.
void TSkListView::keyPressEvent(QKeyEvent *event) {
    QTreeWidgetItem *row = currentItem();
    if (!IsEnterKey(event->key()) || row == nullptr) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // For a row not yet selected this emits RowSelectionChanged first, so listeners know the new
    // selection by the time RowEntered arrives.
    setCurrentItem(row);
    emit RowEntered(row);
}
