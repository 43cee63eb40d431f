#pragma once

// The order window ("struct_order.txt"): the order list's parts with their
// quantities and notes, which a double click on their cell edits; rows are
// removed one by one or all at once, and the list is copied to the
// clipboard or saved as a spreadsheet file. Every change is stored at once.

#include "skForm.h"
#include "uDescribedWindow.h"

#include <QPointer>
#include <QString>

#include <functional>

class QTreeWidgetItem;
class TOrderList;
class TSkLabel;
class TSkListView;
class TSkStract;

class TfrmOrder final : public TSkForm {
    Q_OBJECT
public:
    // The owner (the main window) keeps the order list alive while it lives.
    TfrmOrder(TOrderList &order, const TErrorSink &onError, QWidget *owner);
    ~TfrmOrder() override;
    Q_DISABLE_COPY_MOVE(TfrmOrder)

    // The columns a double click edits.
    static constexpr int kQuantityColumn = 5;
    static constexpr int kNoteColumn = 6;

    TSkListView *OrderView() const;
    // Asks where the spreadsheet file goes; empty: not saved. A file dialog
    // unless replaced (the tests answer it).
    std::function<QString()> ChooseCsvFile;

    void MakeOrderObject(QWidget *parent, const QString &name, const QString &type);
    // "order_copy", "order_export", "order_remove", "order_clear"; anything
    // else is shown.
    void DoOrderAction(const RHelpAction &request);
    // One row per line of the order list, and the total below.
    void FillOrder();
    // Writes the spreadsheet file; false (and a message) when it cannot.
    bool ExportCsv(const QString &path);
    void CopyOrder() const;
    // The order in the print preview over this window.
    void PrintOrder();
    void RemoveSelected();
    void ClearOrder();

signals:
    // The order list changed and was stored; false when the store failed.
    void OrderStored(bool stored);

private:
    void EditCell(QTreeWidgetItem *row, int column);
    void CellEdited(QTreeWidgetItem *row, int column);
    void Store();

    TOrderList &order;
    TSkStract *orderStruct = nullptr; // a Qt child; the destructor ends it first
    QPointer<TSkListView> orderView;
    QPointer<TSkLabel> totalLabel;
    bool filling = false; // the rows' own changes while FillOrder runs are no edits
};
