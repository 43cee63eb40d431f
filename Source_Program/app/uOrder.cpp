/*
 * Shows an order list as a table and carries the user's changes back into it. The list holds the
 * truth: an edit, removal or clearing goes there first, then Store saves it, rebuilds the rows
 * from it and emits OrderStored. Row i of the view therefore stands for line i of the list, which
 * editing and removing rely on. Copying, exporting and printing read the list, not the cells. The
 * constructor leaves the table empty until FillOrder runs.
 */
#include "uOrder.h"

#include "skCommand.h"
#include "skLabel.h"
#include "skListView.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uHooks.h"
#include "uOrderList.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextDocument>

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_order.txt");
const QString kNotSaved = QStringLiteral("Файл не записан: %1");

} // namespace

TfrmOrder::TfrmOrder(TOrderList &orderList, const TErrorSink &onError, QWidget *owner)
    : TSkForm(owner), order(orderList) {
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(QStringLiteral("Заказ"));
    ChooseCsvFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить заказ"),
                                            QStringLiteral("заказ.csv"),
                                            QStringLiteral("Таблица CSV (*.csv)"));
    };
    orderStruct = new TSkStract(this, QStringLiteral("struct_order.txt"));
    LoadWindowStruct(
        *orderStruct, onError, this, [this](const RHelpAction &request) { DoOrderAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeOrderObject(parent, name, type);
        });
    orderStruct->Activate();
    const TQuietErrors quiet(*orderStruct);
    totalLabel = orderStruct->GetLabel(QStringLiteral("label_total"));
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TfrmOrder::~TfrmOrder() {
    delete orderStruct;
}

TSkListView *TfrmOrder::OrderView() const {
    return orderView;
}

void TfrmOrder::MakeOrderObject(QWidget *parent, const QString &name, const QString &type) {
    TSkListView *list = MakeWindowList(*orderStruct, parent, name, type);
    if (list == nullptr) {
        return;
    }
    orderView = list;
    list->LoadList(kColumnsFile);
    // With the view's own triggers off, a double click opens an editor only through EditCell,
    // which lets just the quantity and note columns pass.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(list, &QTreeWidget::itemDoubleClicked, this, &TfrmOrder::EditCell);
    connect(list, &QTreeWidget::itemChanged, this, &TfrmOrder::CellEdited);
}

void TfrmOrder::DoOrderAction(const RHelpAction &request) {
    const std::optional<RCommand> command = FirstCommand(request.Action);
    if (!command) {
        return;
    }
    if (command->Name == u"order_copy") {
        CopyOrder();
    } else if (command->Name == u"order_export") {
        // An empty function object would throw when called, so it counts as a cancelled dialog:
        // the path stays empty and nothing is written.
        const QString path = ChooseCsvFile ? ChooseCsvFile() : QString();
        if (!path.isEmpty()) {
            ExportCsv(path);
        }
    } else if (command->Name == u"order_remove") {
        RemoveSelected();
    } else if (command->Name == u"order_clear") {
        ClearOrder();
    } else if (command->Name == u"order_print") {
        PrintOrder();
    } else {
        ShowMessage(command->Name);
    }
}

void TfrmOrder::PrintOrder() {
    QTextDocument page;
    page.setHtml(order.Html(QDate::currentDate()));
    ShowPrintPreview(this, page);
}

void TfrmOrder::FillOrder() {
    if (orderView == nullptr) {
        return;
    }
    // Filling the rows makes the view emit itemChanged. Without this flag CellEdited would take
    // that for an edit and call Store, which calls FillOrder again.
    filling = true;
    orderView->ClearRows(false);
    int pieces = 0;
    for (const ROrderLine &line : order.Lines()) {
        QTreeWidgetItem *row = orderView->AddRow(line.Number, QString(), 0);
        const QString cells[] = {
            line.Name, line.ModelName, line.Assembly, line.Label, QString::number(line.Quantity),
            line.Note};
        // Column 0 is left to AddRow, so cells is shifted by one: column 5 takes cells[4], the
        // quantity, and column 6 takes cells[5], the note. The array's order must match
        // kQuantityColumn and kNoteColumn.
        for (int column = 1; column <= kNoteColumn; ++column) {
            row->setText(column, cells[column - 1]);
        }
        // editItem opens no editor on an item without this flag. It covers the whole row, so
        // EditCell has to pick the columns.
        row->setFlags(row->flags() | Qt::ItemIsEditable);
        pieces += line.Quantity;
    }
    filling = false;
    if (totalLabel != nullptr) {
        totalLabel->SetFullCaption(
            QStringLiteral("Строк: %1, деталей: %2").arg(order.Lines().size()).arg(pieces));
    }
}

void TfrmOrder::EditCell(QTreeWidgetItem *row, int column) {
    if (column == kQuantityColumn || column == kNoteColumn) {
        orderView->editItem(row, column);
    }
}

// A quantity that is no number keeps the one before; the cell shows what
// the list holds.
void TfrmOrder::CellEdited(QTreeWidgetItem *row, int column) {
    if (filling) {
        return;
    }
    const int index = orderView->indexOfTopLevelItem(row);
    if (index < 0 || index >= order.Lines().size()) {
        return;
    }
    if (column == kQuantityColumn) {
        bool number = false;
        // Text such as " 3 " gives 3, while "abc" or an empty cell leaves number false and the old
        // quantity is set again. Store still runs then, to put the old number back in the cell.
        const int quantity = row->text(column).trimmed().toInt(&number);
        order.SetQuantity(index, number ? quantity : order.Lines().at(index).Quantity);
    } else if (column == kNoteColumn) {
        order.SetNote(index, row->text(column));
    } else {
        return;
    }
    Store();
}

void TfrmOrder::Store() {
    const bool stored = order.Store();
    // Read before FillOrder clears the rows. After a removal it is still the removed row's index:
    // with three rows, removing index 1 selects the row that moved up, while removing index 2
    // finds no item and leaves no row current.
    const int selected = orderView != nullptr ? orderView->SelectedIndex() : -1;
    FillOrder();
    if (orderView != nullptr && selected >= 0) {
        orderView->setCurrentItem(orderView->topLevelItem(selected));
    }
    emit OrderStored(stored);
}

bool TfrmOrder::ExportCsv(const QString &path) {
    QSaveFile output(path);
    const QByteArray bytes = order.Csv();
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // existing file of that name as it was.
    if (output.open(QIODevice::WriteOnly) && output.write(bytes) == bytes.size() &&
        output.commit()) {
        return true;
    }
    ShowMessage(kNotSaved.arg(path));
    return false;
}

void TfrmOrder::CopyOrder() const {
    QGuiApplication::clipboard()->setText(order.Tsv());
}

void TfrmOrder::RemoveSelected() {
    if (orderView != nullptr && orderView->SelectedIndex() >= 0) {
        order.Remove(orderView->SelectedIndex());
        Store();
    }
}

void TfrmOrder::ClearOrder() {
    order.Clear();
    Store();
}
