/*
 * Checks the order list by itself, without a window: how lines add up, how the list is stored and
 * read back, and how it is turned into CSV, tab-separated text and a printable page. Open() reads
 * the file and also ties the list to it, since Store() takes no path, so Open() has to come first
 * even when there is no file yet. Its result tells a missing file, a read one and a damaged one
 * apart, and a damaged one is moved to a .bak beside it.
 */
#include "platform.h"
#include "uOrderList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Lines built here differ only in number, quantity and label; the model and the place are the
// same, so an equal number and label make two of them the same part.
ROrderLine Line(const QString &number, int quantity = 1, const QString &label = "3") {
    return {number,
            QStringLiteral("Болт"),
            101,
            QStringLiteral("Стриж"),
            QStringLiteral("Двигатель › Блок"),
            label,
            quantity,
            QString()};
}

QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    // A file that can't be opened reads as empty, which can't match the non-empty bytes the tests
    // expect.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    // ASSERT_TRUE needs a function returning void and leaves only this helper, so the calling test
    // runs on after a failure. The file is closed, and its bytes written out, when the helper
    // returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class OrderListFile : public ::testing::Test {
protected:
    QString Path() const { return Dir.filePath(QStringLiteral("order.txt")); }
    // The list gets the path converted from the native form, while the tests reach the same file
    // by Path().
    QString File() const { return FromNativePath(Path()); }
    QTemporaryDir Dir;
    TOrderList List;
};

TEST(OrderList, TheSamePartAtTheSamePlaceAddsUpWithinBounds) {
    TOrderList list;
    list.Add(Line(QStringLiteral("5158-2"), 2));
    list.Add(Line(QStringLiteral("5158-2"), 3));
    list.Add(Line(QStringLiteral("5158-2"), 1, QStringLiteral("7"))); // another position
    list.Add(Line(QStringLiteral("700"), 0));                         // at least one
    // 5158-2 under label 3, the same number under label 7, and 700: the second call of Add() only
    // raised the first line to 2 + 3.
    ASSERT_EQ(list.Lines().size(), 3);
    EXPECT_EQ(list.Lines().at(0).Quantity, 5);
    EXPECT_EQ(list.Lines().at(2).Quantity, 1);
    // The line already has 1, so the sum would be 20001; it stops at the maximum.
    list.Add(Line(QStringLiteral("700"), 20000));
    EXPECT_EQ(list.Lines().at(2).Quantity, TOrderList::kMaxQuantity);

    const struct {
        int set;
        int kept;
    } quantities[] = {{4, 4}, {0, 1}, {-3, 1}, {123456, TOrderList::kMaxQuantity}};
    for (const auto &q : quantities) {
        // The bounds hold for a set quantity too: 0 and -3 become 1, and 123456 becomes the
        // maximum.
        list.SetQuantity(0, q.set);
        EXPECT_EQ(list.Lines().at(0).Quantity, q.kept) << q.set;
    }
    list.SetQuantity(7, 2); // no such row: nothing
    list.Remove(1);
    EXPECT_EQ(list.Lines().size(), 2);
    list.Clear();
    EXPECT_TRUE(list.Lines().isEmpty());
}

TEST_F(OrderListFile, IsReadBackWithTabsLineFeedsAndBackslashesInside) {
    EXPECT_EQ(List.Open(File()), TOrderList::EOpened::Missing);
    ROrderLine odd = Line(QStringLiteral("A\\B"), 4);
    // In the file a tab ends a field and a line feed ends a line, so both must be escaped inside a
    // note, and so must the backslash that marks an escape.
    odd.Note = QStringLiteral("до пятницы\tсрочно\nзвонить \\ Ивану");
    List.Add(odd);
    List.Add(Line(QStringLiteral("700")));
    ASSERT_TRUE(List.Store());

    TOrderList next;
    EXPECT_EQ(next.Open(File()), TOrderList::EOpened::Read);
    ASSERT_EQ(next.Lines().size(), 2);
    EXPECT_EQ(next.Lines().at(0).Number, QStringLiteral("A\\B"));
    EXPECT_EQ(next.Lines().at(0).Note, odd.Note);
    EXPECT_EQ(next.Lines().at(0).Quantity, 4);
    EXPECT_EQ(next.Lines().at(1).Assembly, QStringLiteral("Двигатель › Блок"));
    // A file that reads well stays in place; a .bak would mean it was taken for damaged.
    EXPECT_FALSE(QFile::exists(Path() + QStringLiteral(".bak")));
}

TEST_F(OrderListFile, ADamagedFileIsSetAsideAndTheListStartsEmpty) {
    // After the header a line has eight fields: number, name, model, model name, assembly, label,
    // quantity and note. The last tab stands before an empty note and is needed for the count.
    const QByteArray good = "orvelo order 1\n5158\tБолт\t101\tСтриж\tБлок\t3\t2\t\n";
    const QByteArray cases[] = {
        "not an order\n",
        "orvelo order 1\n5158\tБолт\t101\n",                      // too few fields
        "orvelo order 1\n5158\tБолт\tx\tСтриж\tБлок\t3\t2\t\n",   // a model that is no number
        "orvelo order 1\n5158\tБолт\t101\tСтриж\tБлок\t3\t0\t\n", // no quantity
        QByteArray(TOrderList::kMaxFileSize + 1, 'x'),            // huge
    };
    for (const QByteArray &bytes : cases) {
        WriteBytes(Path(), bytes);
        EXPECT_EQ(List.Open(File()), TOrderList::EOpened::Damaged) << bytes.left(40).data();
        EXPECT_TRUE(List.Lines().isEmpty());
        // From the second case on, the .bak of the case before already exists, so equal bytes also
        // show that it gets replaced.
        EXPECT_EQ(ReadBytes(Path() + QStringLiteral(".bak")), bytes);
        EXPECT_FALSE(QFile::exists(Path()));
    }
    WriteBytes(Path(), good);
    EXPECT_EQ(List.Open(File()), TOrderList::EOpened::Read);
    EXPECT_EQ(List.Lines().size(), 1);
}

TEST_F(OrderListFile, AFailedWriteIsToldAndKeepsTheList) {
    List.Open(File());
    // A directory with the name of the order file makes the write fail. It is made after Open(),
    // which still has to find the path free.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("order.txt"))); // nothing can replace it
    List.Add(Line(QStringLiteral("700")));
    EXPECT_FALSE(List.Store());
    EXPECT_EQ(List.Lines().size(), 1);
}

TEST(OrderListExport, CsvIsUtf8WithBomSemicolonsAndAHeader) {
    TOrderList list;
    ROrderLine quoted = Line(QStringLiteral("5158-2"), 3);
    // Holds both characters that CSV treats specially: the semicolon forces quotes around the
    // field, and the quotes inside it are doubled.
    quoted.Name = QStringLiteral("Болт; \"усиленный\"");
    list.Add(quoted);
    const QByteArray csv = list.Csv();
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    const QStringList rows = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 3); // the header, the line and the empty rest after the last end
    EXPECT_EQ(rows.at(0), QStringLiteral("Номер;Наименование;Модель;Узел;Позиция;Количество;"
                                         "Примечание"));
    EXPECT_EQ(rows.at(1), QStringLiteral("5158-2;\"Болт; \"\"усиленный\"\"\";Стриж;"
                                         "Двигатель › Блок;3;3;"));
    // With tabs as separators neither semicolon nor quotes need treatment, so the name stays as it
    // was typed, and lines end in a bare line feed.
    EXPECT_EQ(list.Tsv(), QStringLiteral("Номер\tНаименование\tМодель\tУзел\tПозиция\t"
                                         "Количество\tПримечание\n"
                                         "5158-2\tБолт; \"усиленный\"\tСтриж\tДвигатель › "
                                         "Блок\t3\t3\t\n"));
}

// The printed page is a table under the title and the day: one row per line
// under the header, the cells as the clerk sees them (markup shown as text).
TEST(OrderListExport, PrintsAsATableUnderTheTitleAndTheDay) {
    TOrderList list;
    ROrderLine marked = Line(QStringLiteral("5158-2"), 3);
    // Html() has to escape this: setHtml() would otherwise take the tags as bold type, and they
    // would be missing from the text of the cell.
    marked.Note = QStringLiteral("<b>срочно</b> & сразу");
    list.Add(marked);
    list.Add(Line(QStringLiteral("2241-1007010")));
    QTextDocument page;
    page.setHtml(list.Html(QDate(2026, 12, 21)));
    EXPECT_TRUE(page.toPlainText().startsWith(QStringLiteral("Заказ\n21.12.2026")));
    QTextTable *table = nullptr;
    // Looks for the first text block inside a table; currentTable() gives null for the title and
    // the day above it.
    for (QTextBlock block = page.begin(); block.isValid() && table == nullptr;
         block = block.next()) {
        table = QTextCursor(block).currentTable();
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 7);
    const auto cell = [table](int row, int col) {
        const QTextTableCell found = table->cellAt(row, col);
        QTextCursor cursor = found.firstCursorPosition();
        // KeepAnchor leaves the anchor at the start of the cell, so the selection spans all its
        // text; a plain move would select nothing.
        cursor.setPosition(found.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cell(0, 0), QStringLiteral("Номер"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("5158-2"));
    // Columns count from 0: 5 is the quantity and 6 the note.
    EXPECT_EQ(cell(1, 5), QStringLiteral("3"));
    EXPECT_EQ(cell(1, 6), QStringLiteral("<b>срочно</b> & сразу"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("2241-1007010"));
}

} // namespace
