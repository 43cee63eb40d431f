/*
 * Follows a part from the parts list of an assembly to the clipboard, the picture marks and the
 * order. The fixture opens the window on one assembly with a picture and parts, then the tests act
 * as a user would, by keys, menu items and toolbar actions. Added parts go into the order of the
 * session; the order window shows that order, writes edits back to it and exports, copies or
 * prints it. Building the main window anew on the same folder shows what was stored. Calls that
 * would open a file or print dialog are replaced by functions of the test.
 */
#include "demo_fixture.h"

#include "platform.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uCallouts.h"
#include "uMarkHint.h"
#include "uOrder.h"
#include "uOrderList.h"
#include "uPartMenu.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int32_t kValves = 5; // picture and parts, in model 101

class PartsAndOrder : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
        // The window must be open first; the tests then rely on the rows this assembly puts into
        // the list.
        ShowAssembly(kValves);
    }
    TSkListView *List() const { return Window->PartsList(); }
    void SelectRow(int index) { List()->setCurrentItem(List()->topLevelItem(index)); }
    TPartMenu *Menu() const { return List()->findChild<TPartMenu *>(); }
    // Triggers the item whose caption matches exactly. A missing caption is reported as a failure,
    // but the test goes on after it.
    void Choose(const QString &caption) {
        for (QAction *action : Menu()->Menu()->actions()) {
            if (action->text() == caption) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << caption.toStdString();
    }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }
    // Fetched through the current Window each time, so after a restart it is the order of the new
    // session.
    const TOrderList &Order() const { return Window->Session().Order(); }
    QString OrderFile() const { return Dir.filePath(QStringLiteral("userdata/orvelo_order.txt")); }
};

TEST_F(PartsAndOrder, TheRowMenuCopiesTheNumberAndAReference) {
    ASSERT_NE(Menu(), nullptr);
    SelectRow(1);
    const QTreeWidgetItem *row = List()->topLevelItem(1);
    QTest::keyClick(List(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), row->text(1));

    Choose(QStringLiteral("Копировать строку"));
    EXPECT_TRUE(
        Clipboard().startsWith(QStringLiteral("Зареон Стриж 1.6/1.8, седан › Двигатель › ")))
        << Clipboard().toStdString();
    // The reference ends with label, number and name, joined by commas, after the path of model
    // and assemblies. The label is trimmed, since column 0 may hold spaces around it.
    EXPECT_TRUE(Clipboard().contains(QStringLiteral(" › ") + row->text(0).trimmed() +
                                     QStringLiteral(", ") + row->text(1) + QStringLiteral(", ") +
                                     row->text(2)))
        << Clipboard().toStdString();
}

TEST_F(PartsAndOrder, ShowingOnThePictureHighlightsTheRowsMarks) {
    SelectRow(2);
    // Without this, a highlight left by selecting the row could satisfy the check although the
    // menu item did nothing.
    Window->HighlightCallouts(QString()); // nothing highlighted
    Choose(QStringLiteral("Показать на рисунке"));
    EXPECT_EQ(HighlightedLabels(), QStringList{List()->topLevelItem(2)->text(0).trimmed()});
}

TEST_F(PartsAndOrder, MarksTellTheNumberAndNameOfTheirParts) {
    const QTreeWidgetItem *row = List()->topLevelItem(0);
    const TSkSpeedButton *mark = Mark(row->text(0).trimmed());
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(MarkLabel(mark), row->text(0).trimmed()); // the label still matches the rows
    // Only a part of the hint is compared, "number — name", so it may tell more than this one row.
    EXPECT_TRUE(TMarkHint::Text(mark).contains(row->text(1) + QStringLiteral(" — ") + row->text(2)))
        << TMarkHint::Text(mark).toStdString();
}

TEST_F(PartsAndOrder, AnOrderOfSeveralPartsIsKeptAndExportedForASpreadsheet) {
    // The three rows enter the order by three ways: Ctrl+Enter, the add_order action and the row
    // menu. The first is added twice and must become one line of quantity 2.
    SelectRow(0);
    QTest::keyClick(List(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(List(), Qt::Key_Return, Qt::ControlModifier); // the same part again: 2
    SelectRow(1);
    Window->WorkStruct()->RunAction(QStringLiteral("add_order"));
    SelectRow(2);
    Choose(QStringLiteral("Добавить в заказ"));
    ASSERT_EQ(Order().Lines().size(), 3);
    EXPECT_EQ(Order().Lines().at(0).Quantity, 2);
    EXPECT_EQ(Order().Lines().at(0).Number, List()->topLevelItem(0)->text(1));

    TfrmOrder *window = Window->OrderWindow();
    window->FillOrder();
    TSkListView *view = window->OrderView();
    ASSERT_EQ(view->topLevelItemCount(), 3);
    view->topLevelItem(1)->setText(TfrmOrder::kQuantityColumn, QStringLiteral("5"));
    // The semicolon is there on purpose: it is also the CSV separator, so the export has to put
    // this note in quotes.
    view->topLevelItem(1)->setText(TfrmOrder::kNoteColumn, QStringLiteral("срочно; до пятницы"));
    view->topLevelItem(2)->setText(TfrmOrder::kQuantityColumn, QStringLiteral("много"));
    EXPECT_EQ(Order().Lines().at(1).Quantity, 5);
    EXPECT_EQ(Order().Lines().at(2).Quantity, 1); // no number: kept
    // The refused text is also replaced in the cell, so that the view and the order agree again.
    EXPECT_EQ(view->topLevelItem(2)->text(TfrmOrder::kQuantityColumn), QStringLiteral("1"));

    const QString csv = Dir.filePath(QStringLiteral("order.csv"));
    // Answers the question for a file name with a fixed path, so no dialog waits for a user.
    window->ChooseCsvFile = [csv] { return csv; };
    RHelpAction request;
    request.Action = QStringLiteral("order_export");
    window->DoOrderAction(request);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the BOM. The last row also ends in CRLF, which leaves an empty
    // string after the split; once that is removed, a header and three lines remain.
    QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    rows.removeAll(QString());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("Номер;Наименование;Модель;")));
    EXPECT_TRUE(rows.at(2).endsWith(QStringLiteral(";5;\"срочно; до пятницы\"")))
        << rows.at(2).toStdString();

    window->CopyOrder();
    // The header and the three lines each end in a line feed.
    EXPECT_EQ(Clipboard().count(u'\n'), 4);
    QString printed;
    // The replacement keeps the page as text instead of printing it. It holds a reference to the
    // local variable printed, so the entry points must be reset before the test ends.
    SetPrintEntryPoints(
        [&printed](QWidget *, const QTextDocument &page) { printed = page.toPlainText(); }, {});
    window->PrintOrder();
    SetPrintEntryPoints({}, {});
    EXPECT_TRUE(printed.contains(Order().Lines().at(0).Number));
    EXPECT_TRUE(printed.contains(QStringLiteral("срочно; до пятницы")));

    Window.reset(); // the next run reads the order back
    Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
    ASSERT_EQ(Order().Lines().size(), 3);
    EXPECT_EQ(Order().Lines().at(1).Note, QStringLiteral("срочно; до пятницы"));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(PartsAndOrder, RowsAreRemovedOneByOneOrAllAtOnce) {
    for (int i = 0; i < 3; ++i) {
        SelectRow(i);
        Window->WorkStruct()->RunAction(QStringLiteral("add_order"));
    }
    TfrmOrder *window = Window->OrderWindow();
    window->FillOrder();
    // RemoveSelected() works on the row chosen in the view of the order, not in the parts list.
    window->OrderView()->setCurrentItem(window->OrderView()->topLevelItem(0));
    window->RemoveSelected();
    EXPECT_EQ(Order().Lines().size(), 2);
    EXPECT_EQ(window->OrderView()->topLevelItemCount(), 2);
    window->ClearOrder();
    EXPECT_TRUE(Order().Lines().isEmpty());
    // An emptied order has to be stored as well, or the removed parts would return at the next
    // start.
    Window.reset();
    Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
    EXPECT_TRUE(Order().Lines().isEmpty());
}

TEST_F(PartsAndOrder, ADamagedOrderFileIsSetAsideWithAMessage) {
    // The order file is read when a window is built, so the damage is done between two windows.
    Window.reset();
    QFile file(OrderFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("damaged");
    // Closing writes out what QFile still buffers; otherwise the new window could find an empty
    // file.
    file.close();
    Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
    EXPECT_TRUE(Order().Lines().isEmpty());
    // Asserted because first() below needs an entry; exactly one message is allowed.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(QStringLiteral("Файл заказа повреждён")));
    EXPECT_TRUE(QFile::exists(OrderFile() + QStringLiteral(".bak")));
}

} // namespace

namespace {

TEST_F(PartsAndOrder, InfoRecordsShowInTheRowsHintAndOnRequest) {
    // The row is found by its label. indexOf() gives -1 when there is none, which the assertion
    // catches before the index is used.
    const int withInfo = static_cast<int>(RowCaptions().indexOf(QStringLiteral("9")));
    ASSERT_GE(withInfo, 0);
    const QTreeWidgetItem *row = List()->topLevelItem(withInfo);
    // The check mark in column 0 is how a row shows that it has info records.
    ASSERT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_EQ(row->toolTip(1), QStringLiteral("Заменяется на номер с индексом -10"));

    SelectRow(withInfo);
    Choose(QStringLiteral("Сведения о детали"));
    EXPECT_EQ(Messages, QStringList{row->text(1) + QStringLiteral(" — ") + row->text(2) +
                                    QStringLiteral(":\nЗаменяется на номер с индексом -10")});
    // Emptied so that the last check sees only what the row without records causes.
    Messages.clear();
    SelectRow(0); // no info records: nothing to tell
    Choose(QStringLiteral("Сведения о детали"));
    EXPECT_TRUE(Messages.isEmpty());
}

} // namespace
