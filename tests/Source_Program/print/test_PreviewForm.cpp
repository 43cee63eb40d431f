/*
 * Drives the print preview, its status window and the go-to-page dialog the way a user would,
 * through named commands, mouse clicks and key presses. Modal windows block the test while they
 * are open, so the reaction to one is queued beforehand with OnNextModal. Results are read from
 * the form's state, from the PDF files written into the fixture's folder and from the messages
 * caught by the hook. Page indexes in the form count from 0, while labels, the dialog and the PDF
 * tools count from 1.
 */
#include "Gopage.h"
#include "PreviewForm.h"
#include "PrintStatusFormEx.h"
#include "print_fixture.h"
#include "skComboBox.h"
#include "skLabel.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "uPreviewPage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <cmath>

namespace {

using PreviewTest = PrintTest;

// Runs the action on the next modal window to come up, once it is up.
void OnNextModal(const std::function<void(QWidget *)> &action) {
    // A zero timer fires once an event loop runs, which here is the loop of the modal window
    // itself. Call this before opening the window: afterwards the test is already blocked. While
    // no modal window is up, the action queues itself again.
    QTimer::singleShot(0, [action] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            action(modal);
        } else {
            OnNextModal(action);
        }
    });
}

TEST_F(PreviewTest, AOnePageDocumentHasNoNavigation) {
    const auto document = Document(QStringLiteral("<p>Одна страница</p>"));
    // Starts as true so that the false below proves the constructor has written it.
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(preview.Pages().PageCount(), 1);
    for (const char *action : {"prev_page", "next_page", "first_page", "last_page", "goto_page"}) {
        ASSERT_NE(preview.Button(QLatin1String(action)), nullptr) << action;
        EXPECT_FALSE(preview.Button(QLatin1String(action))->isEnabled()) << action;
    }
    ASSERT_NE(preview.PageList(), nullptr);
    EXPECT_EQ(preview.PageList()->count(), 1);
    EXPECT_EQ(preview.PageList()->itemText(0), u"1");
}

TEST_F(PreviewTest, EscClosesThePreview) {
    const auto document = Document(QStringLiteral("<p>x</p>"));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    // Queued before exec(), which returns only when the window has closed.
    OnNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    preview.exec();
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(PreviewTest, NavigationIsClampedAndFollowsThePage) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    const int count = preview.Pages().PageCount();
    ASSERT_GE(count, 3);
    preview.RunCommand(QStringLiteral("last_page"));
    // The last of `count` pages has index count - 1.
    EXPECT_EQ(preview.CurrentPage(), count - 1);
    EXPECT_FALSE(preview.Button(QStringLiteral("next_page"))->isEnabled());
    EXPECT_TRUE(preview.Button(QStringLiteral("prev_page"))->isEnabled());
    // Indexes outside the range are pulled to the nearest end: count + 5 shows the last page and
    // -3 the first.
    preview.ShowPage(count + 5);
    EXPECT_EQ(preview.CurrentPage(), count - 1);
    preview.ShowPage(-3);
    EXPECT_EQ(preview.CurrentPage(), 0);
    TSkStract *stract = preview.PreviewStruct();
    const TQuietErrors quiet(*stract);
    // The label shows the index plus one, so index 0 reads as page 1.
    EXPECT_EQ(stract->GetLabel(QStringLiteral("label_number"))->FullCaption(),
              QStringLiteral("Страница 1 из %1").arg(count));
}

TEST_F(PreviewTest, TwoPagesOnTheLastPageLeaveTheSecondBlank) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    preview.RunCommand(QStringLiteral("two_page"));
    preview.RunCommand(QStringLiteral("last_page"));
    EXPECT_TRUE(preview.PagePanel(1)->isVisibleTo(&preview));
    // With the last page in the first panel, the second one gets the index just past the end,
    // which equals the page count and has no page behind it.
    EXPECT_EQ(preview.PagePanel(1)->PageIndex(), preview.Pages().PageCount());
    EXPECT_TRUE(preview.Button(QStringLiteral("two_page"))->IsDown());
    EXPECT_FALSE(preview.Button(QStringLiteral("one_page"))->IsDown());
}

TEST_F(PreviewTest, ZoomListAndClicksSetTheScale) {
    const auto document = Document(QStringLiteral("<p>x</p>"));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    preview.resize(900, 700);
    preview.ZoomList()->setCurrentIndex(9); // "200%"
    // Choosing an entry isn't enough in these tests; the "zoom" command follows it to apply the
    // choice.
    preview.RunCommand(QStringLiteral("zoom"));
    EXPECT_DOUBLE_EQ(preview.Scale(), 2.0);
    preview.ZoomList()->setCurrentIndex(0);
    preview.RunCommand(QStringLiteral("zoom"));
    // The first entry of the list isn't a fixed percentage: it switches to fitting the page and to
    // the one-page view.
    EXPECT_TRUE(preview.Button(QStringLiteral("fit_page"))->IsDown());
    EXPECT_TRUE(preview.Button(QStringLiteral("one_page"))->IsDown());

    preview.ZoomList()->setCurrentIndex(2);
    preview.ZoomList()->setCurrentIndex(11); // 400 %
    preview.RunCommand(QStringLiteral("zoom"));
    // Clicks zoom in by 1.25 while the scale is below 20: from 400 % eight
    // times (to about 2384 %), then no more.
    for (int i = 0; i < 10; ++i) {
        QTest::mouseClick(preview.PagePanel(0), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // Seven steps reach 4.0 * 1.25^7, about 19.07, still below 20, so an eighth is taken to about
    // 23.84. The ninth and tenth clicks find the scale above the limit and change nothing.
    EXPECT_DOUBLE_EQ(preview.Scale(), 4.0 * std::pow(1.25, 8));
    // The right button takes one step back, even from above the limit.
    QTest::mouseClick(preview.PagePanel(0), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(preview.Scale(), 4.0 * std::pow(1.25, 7));
    // After the clicks the list no longer stands at entry 11, since the scale has left 400 %.
    EXPECT_EQ(preview.ZoomList()->currentIndex(), 2);
}

TEST_F(PreviewTest, PrintZoomStaysBetweenHalfAndOneAndAHalf) {
    const auto document = Document(TableHtml(40));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    preview.RunCommand(QStringLiteral("print_zoom"));
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(preview.PagePanel(0), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // PrintScale is the inverse of the zoom, hence 100 divided by it gives per cent. The limit is
    // tested before a step, not after: 125 % is below 150 %, so one more step to 156.25 % is
    // allowed and the remaining clicks do nothing.
    EXPECT_NEAR(100 / preview.PrintScale(), 156.25, 1e-9); // the last step from 125 %
    for (int i = 0; i < 12; ++i) {
        QTest::mouseClick(preview.PagePanel(0), Qt::RightButton, {}, QPoint(5, 5));
    }
    // Going down by 1.25 the zoom passes 125, 100, 80, 64 and 51.2 %. That is still above 50 %, so
    // a last step gives 40.96 %, and the other clicks leave it there.
    EXPECT_LT(100 / preview.PrintScale(), 50.0);
    EXPECT_GT(100 / preview.PrintScale(), 40.0);
}

TEST_F(PreviewTest, PrintingToThePdfSettingAndSavingGiveThePreviewedPages) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    const int count = preview.Pages().PageCount();
    preview.RunCommand(QStringLiteral("print"));
    EXPECT_EQ(PdfPages(Path(QStringLiteral("printer.pdf"))), count);
    preview.RunCommand(QStringLiteral("print_event"));
    // The second job replaces the file of the first and holds the even pages only: of 5 pages
    // these are 2 and 4, so the division rounds down.
    EXPECT_EQ(PdfPages(Path(QStringLiteral("printer.pdf"))), count / 2);

    const QString saved = Path(QStringLiteral("saved.pdf"));
    // Supplies the file name in place of asking the user, which would block the test.
    preview.AskPdfName = [&] { return saved; };
    preview.RunCommand(QStringLiteral("save_pdf"));
    EXPECT_EQ(PdfPages(saved), count);
    // Row 200 is the last of the table, so finding it on the last page shows that the end of the
    // document wasn't lost.
    EXPECT_TRUE(PdfText(saved, count).contains(QStringLiteral("N00200")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(PreviewTest, AFolderThatCannotBeWrittenIsSaidAndThePreviewStays) {
    const auto document = Document(QStringLiteral("<p>x</p>"));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    // SetUp has written "interface.dat" as an ordinary file, so a path leading through it can't be
    // created, whatever rights the user running the tests has.
    const QString blocked = Path(QStringLiteral("interface.dat/out.pdf"));
    preview.AskPdfName = [&] { return blocked; };
    preview.RunCommand(QStringLiteral("save_pdf"));
    ASSERT_EQ(Messages.size(), 1);
    // The message has to name the file that failed, and it must be the only one.
    EXPECT_TRUE(Messages.first().contains(blocked));
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(PreviewTest, PageNumbersArePrintedWhenSwitchedOn) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    preview.RunCommand(QStringLiteral("num_page"));
    EXPECT_TRUE(preview.Button(QStringLiteral("num_page"))->IsDown());
    preview.RunCommand(QStringLiteral("print"));
    const QString pdf = Path(QStringLiteral("printer.pdf"));
    // The page number comes first in the extracted text; without it page 2 would begin with table
    // text.
    EXPECT_TRUE(PdfText(pdf, 2).startsWith(u'2')) << PdfText(pdf, 2).left(40).toStdString();
}

TEST_F(PreviewTest, LandscapeGivesWiderPagesAndMoreOfThem) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    const int portrait = preview.Pages().PageCount();
    preview.RunCommand(QStringLiteral("orient_page"));
    EXPECT_TRUE(preview.Button(QStringLiteral("orient_page"))->IsDown());
    EXPECT_GT(preview.Pages().SheetSize().width(), preview.Pages().SheetSize().height());
    // A sheet turned sideways is lower and holds fewer rows, so the same table needs more pages.
    EXPECT_GT(preview.Pages().PageCount(), portrait);
}

TEST_F(PreviewTest, PaperChosenInThePrintDialogMakesThePagesAgain) {
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    const int a4 = preview.Pages().PageCount();
    // An unchanged layout returns false: there is nothing to make again.
    EXPECT_FALSE(preview.FollowPrinterPaper(preview.Pages().Layout()));
    QPageLayout a5 = preview.Pages().Layout();
    a5.setPageSize(QPageSize(QPageSize::A5));
    EXPECT_TRUE(preview.FollowPrinterPaper(a5));
    // A5 is half the size of A4, so the table spreads over more pages.
    EXPECT_GT(preview.Pages().PageCount(), a4);
    QPageLayout turned = a5;
    turned.setOrientation(QPageLayout::Landscape);
    EXPECT_TRUE(preview.FollowPrinterPaper(turned));
    // The orientation button has to follow a change made outside the form, or it would show
    // portrait over landscape pages.
    EXPECT_TRUE(preview.Button(QStringLiteral("orient_page"))->IsDown());
}

// ---- the status window ----

TEST_F(PreviewTest, CancellingTheFirstRenderingIsReported) {
    const auto document = Document(TableHtml(200));
    // The constructor itself opens the status window while it renders, so the key press must be
    // queued before the form is created.
    OnNextModal([](QWidget *status) { QTest::keyClick(status, Qt::Key_Escape); });
    // Starts as false, the opposite of the other tests, because here the constructor has to set it
    // to true.
    bool cancelled = false;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(preview.Pages().PageCount(), 0);
}

TEST_F(PreviewTest, TheStatusWindowReportsPagesAndEveryWayOfClosingCancels) {
    const std::function<void(TPrnStatusForm &)> closes[] = {
        [](TPrnStatusForm &status) { QTest::keyClick(&status, Qt::Key_Escape); },
        [](TPrnStatusForm &status) { status.close(); },
        [](TPrnStatusForm &status) {
            status.StatusStruct()->RunAction(QStringLiteral("cancel_print"));
        },
    };
    for (const auto &close : closes) {
        TPrnStatusForm status(nullptr);
        QWidget *button =
            qobject_cast<QWidget *>(status.StatusStruct()->GetControl(QStringLiteral("but_close")));
        ASSERT_NE(button, nullptr);
        QStringList captions;
        bool hiddenAtFormatting = false;
        int produced = 0;
        // The job calls progress(0) for formatting and then progress(n) before producing page n;
        // true from it means stop. RunJob's own result tells whether the user cancelled.
        const bool cancelled = status.RunJob([&](const TPrintProgress &progress) {
            EXPECT_TRUE(status.isVisible());
            if (progress(0)) {
                return false;
            }
            // The closing button is hidden during formatting and shown again by the time the job
            // ends.
            hiddenAtFormatting = button->isHidden();
            captions.append(status.MessageLabel()->FullCaption());
            for (int page = 1; page <= 5; ++page) {
                if (page == 3) {
                    // Closes the window from inside the job, just before page 3 is reported, so
                    // progress(3) is the first call that can return true.
                    close(status);
                }
                if (progress(page)) {
                    return false;
                }
                ++produced;
                captions.append(status.MessageLabel()->FullCaption());
            }
            return true;
        });
        EXPECT_TRUE(cancelled);
        EXPECT_TRUE(hiddenAtFormatting);
        EXPECT_FALSE(button->isHidden());
        // Pages 1 and 2 were counted before the cancel; page 3 was refused before its count and
        // caption were taken.
        EXPECT_EQ(produced, 2);
        EXPECT_EQ(captions,
                  (QStringList{QStringLiteral("Форматирование"), QStringLiteral("Номер страницы 1"),
                               QStringLiteral("Номер страницы 2")}));
        EXPECT_FALSE(status.isVisible());
    }
}

TEST_F(PreviewTest, AJobThatThrowsClosesTheStatusWindow) {
    TPrnStatusForm status(nullptr);
    // The exception has to reach the caller, yet the window mustn't stay open behind it.
    EXPECT_THROW(
        status.RunJob([](const TPrintProgress &) -> bool { throw std::runtime_error("x"); }),
        std::runtime_error);
    EXPECT_FALSE(status.isVisible());
}

// ---- the go-to-page dialog ----

TEST_F(PreviewTest, GoToPageEndsWithOkOnlyOnOk) {
    const std::function<void(TGoPageForm &)> ways[] = {
        [](TGoPageForm &d) { QTest::keyClick(d.PageNum(), Qt::Key_Escape); },
        [](TGoPageForm &d) { d.CancelButton()->click(); },
        [](TGoPageForm &d) { d.close(); },
    };
    for (const auto &way : ways) {
        TGoPageForm dialog(nullptr);
        // Capturing `way` and `dialog` by reference is fine because exec() returns only after the
        // action has closed the dialog.
        OnNextModal([&](QWidget *) { way(dialog); });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    const auto document = Document(TableHtml(200));
    bool cancelled = true;
    TfrmPreviewForm preview(nullptr, *document, &cancelled);
    OnNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<TGoPageForm *>(modal);
        // A failed ASSERT leaves only this lambda, not the test around it.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PageNum()->value(), 1);
        dialog->PageNum()->setValue(3);
        dialog->OkButton()->click();
    });
    preview.RunCommand(QStringLiteral("goto_page"));
    // Page 3 as typed by the user is index 2 in the form.
    EXPECT_EQ(preview.CurrentPage(), 2);
}

} // namespace
