// The message window, the list hint hook and the busy cursor.

#include "described_fixture.h"

#include "skDialogs.h"
#include "skLabel.h"
#include "skListHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

using MessageWindow = DescribedWindowTest;

// Reads what the modal window shows once it is up, then closes it.
QString ShownText(const std::function<void()> &show,
                  const std::function<QString(QWidget *)> &read) {
    // The timer is set before show() because show() blocks in the modal window's event loop, and
    // the timer fires inside that loop. The lambda uses the locals by reference, so show must run
    // such a loop before it returns. With no modal window the text stays empty.
    QString text;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            text = read(modal);
            // Closing ends the modal loop and lets show() return; the text is read first, while
            // the window is certain to exist.
            modal->close();
        }
    });
    show();
    return text;
}

// The text of the message box that a two-line message shows, if one does.
QString TwoLinesInABox() {
    return ShownText([] { ShowMessageWindow(QStringLiteral("Первая#13#10Вторая")); },
                     [](QWidget *modal) {
                         // Any other kind of modal window gives an empty string, so a matching
                         // text also proves that it was a message box.
                         auto *box = qobject_cast<QMessageBox *>(modal);
                         return box != nullptr ? box->text() : QString();
                     });
}

// The archive is written without struct_message.txt, which is what leads to the plain box. The
// mark #13#10 arrives as a single newline.
TEST_F(MessageWindow, WithoutItsDescriptionAMessageBoxShowsTheLines) {
    WriteArchive();
    EXPECT_EQ(TwoLinesInABox(), "Первая\nВторая");
}

TEST_F(MessageWindow, TheDescribedWindowShowsItInItsLabel) {
    AddMember(QStringLiteral("struct_message.txt"), QStringLiteral(R"([Message]
type=form
width=300
height=120
[label_messge]
type=label
align=client
)"));
    WriteArchive();
    const QString text = ShownText([] { ShowMessageWindow(QStringLiteral("Нет#13#10данных")); },
                                   [](QWidget *modal) {
                                       // The lookup uses the section name as the object name, so
                                       // the spelling must match the description exactly.
                                       auto *label = modal->findChild<TSkLabel *>("label_messge");
                                       return label != nullptr ? label->text() : QString();
                                   });
    EXPECT_EQ(text, "Нет\nданных");
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(MessageWindow, TheDescribedWindowBelongsToTheMainWindow) {
    AddMember(QStringLiteral("struct_message.txt"),
              QStringLiteral("[Message]\ntype=form\n[label_messge]\ntype=label\n"));
    AddMember(QStringLiteral("main.txt"), QStringLiteral("[Main]\ntype=form\n"));
    Load(QStringLiteral("main.txt")); // the first window: the main one
    Window->show();
    TfrmFORM other(nullptr);
    other.show();
    // Another window is made active on purpose: the message must belong to the main window and not
    // to whichever window has the focus.
    other.activateWindow();
    QWidget *owner = nullptr;
    ShownText([] { ShowMessageWindow(QStringLiteral("text")); },
              [&owner](QWidget *modal) {
                  owner = modal->parentWidget();
                  return QString();
              });
    EXPECT_EQ(owner, Window.get());
}

// The width is not a number, so the description exists but cannot be used, and the text must still
// reach the user.
TEST_F(MessageWindow, ADescriptionThatDoesNotConvertLeavesTheMessageBox) {
    AddMember(QStringLiteral("struct_message.txt"),
              QStringLiteral("[Message]\ntype=form\nwidth=wide\n"));
    WriteArchive();
    EXPECT_EQ(TwoLinesInABox(), "Первая\nВторая");
}

TEST(ListHint, CutItemShowsItsWholeTextOverItsRow) {
    InstallListHint();
    InstallListHint(); // once is enough; a second call adds nothing
    EXPECT_EQ(qApp->findChildren<QObject *>(QStringLiteral("skListHint")).size(), 1);
    QListWidget list;
    // Narrow enough to cut the second item while the first still fits, which the two halves of the
    // test depend on.
    list.resize(120, 100);
    list.addItem(QStringLiteral("short"));
    list.addItem(QStringLiteral("a rather long item that the list cuts"));
    list.show();
    const QRect row = list.visualItemRect(list.item(1));
    // Item views receive tooltip events on their viewport, so both the position and the receiver
    // are the viewport's and not the list's.
    QHelpEvent help(QEvent::ToolTip, row.center(), list.viewport()->mapToGlobal(row.center()));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "a rather long item that the list cuts");
    QToolTip::hideText();
    // QToolTip hides with a short delay, so without this wait the old text could still be there
    // when the first item is checked.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().isEmpty(); }));
    const QRect first = list.visualItemRect(list.item(0));
    QHelpEvent other(QEvent::ToolTip, first.center(), list.viewport()->mapToGlobal(first.center()));
    QApplication::sendEvent(list.viewport(), &other);
    EXPECT_TRUE(QToolTip::text().isEmpty());
}

TEST(BusyCursor, OneFalseBringsTheDefaultBackHoweverOftenItWasSet) {
    SetBusyCursor(true);
    // Qt keeps override cursors on a stack, so if each call pushed one, a single false would leave
    // a wait cursor behind.
    SetBusyCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusyCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetBusyCursor(false); // one more does no harm
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, LeavesOtherOverrideCursorsAlone) {
    QGuiApplication::setOverrideCursor(Qt::CrossCursor);
    SetBusyCursor(true);
    SetBusyCursor(false);
    // The extra false must not pop the cross cursor, which was pushed by someone else.
    SetBusyCursor(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    // The cursor stack belongs to the whole application, so the test takes its own cursor off
    // again for the tests that follow.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace
