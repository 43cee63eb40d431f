/*
 * Checks the printing of an assembly's parts from the text helpers up to the finished PDF. The
 * first tests call the template, table and label functions directly, without a window. The fixture
 * then runs the print action of the real main window, works the modal preview from a timer and
 * reads the PDF back as text. The print entry points and the printer variable belong to the whole
 * process, so they are set before the window opens and cleared in TearDown.
 */
#include "PreviewForm.h"
#include "demo_fixture.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uPartPrint.h"
#include "uPrintDocument.h"
#include "uPrintEntry.h"

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int32_t kBlock = 2;      // picture and parts
constexpr int32_t kOilFilter = 15; // parts, no picture

TEST(PartPrintTemplate, PlaceholdersAreReplacedEverywhereInAnyCase) {
    EXPECT_EQ(FillPrintTemplate(QStringLiteral("%NAME% / %name% %Jpg% %TABLE%"),
                                QStringLiteral("Узел"), QStringLiteral("p.bmp"),
                                QStringLiteral("<t>")),
              QStringLiteral("Узел / Узел p.bmp <t>"));
    EXPECT_EQ(FillPrintTemplate(QStringLiteral("без меток"), QStringLiteral("x"), {}, {}),
              QStringLiteral("без меток"));
}

TEST(PartPrintTemplate, TheTableTakesItsNaturalHeight) {
    const QString table = PartsTableHtml({QStringLiteral("Поз."), QStringLiteral("Номер")},
                                         {{QStringLiteral("1"), QStringLiteral("A-100")}});
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table width=\"100%\" height=\"1\"")));
    EXPECT_TRUE(table.contains(QStringLiteral(">A-100</td>")));
}

TEST(PartPrintTemplate, EachLabelIsWrittenAtItsMark) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage labelled = LabelPicture(picture, {{QRect(120, 30, 30, 20), QStringLiteral("12")}});
    // Grows to the bounding box of every pixel that is not pure white, so the soft edges of the
    // letters count as ink too. Uniting with the empty start rectangle simply gives the first
    // pixel found.
    QRect ink;
    for (int y = 0; y < labelled.height(); ++y) {
        for (int x = 0; x < labelled.width(); ++x) {
            if (labelled.pixel(x, y) != qRgb(255, 255, 255)) {
                ink = ink.united(QRect(x, y, 1, 1));
            }
        }
    }
    ASSERT_FALSE(ink.isEmpty());
    // The mark covers x 120 to 149 and begins at y 30. The ink has to start inside the left edge
    // and may end one pixel past the right one; the lower edge is not checked.
    EXPECT_GE(ink.left(), 121);
    EXPECT_LE(ink.right(), 150);
    EXPECT_GE(ink.top(), 30);
}

class PartPrint : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        // The run leaves temp.bmp under this folder and the PDF at the path set next, so both can
        // be checked within the temporary folder.
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("userdata")).toLocal8Bit());
        qputenv("ORVELO_PDF_PRINTER", Dir.filePath(QStringLiteral("printed.pdf")).toLocal8Bit());
        InstallPrintEntryPoints();
        Open();
    }
    void TearDown() override {
        SetPrintEntryPoints({}, {});
        qunsetenv("ORVELO_PDF_PRINTER");
        DemoCatalogue::TearDown();
    }
    // "print" (Ctrl+P, "but_print"), then the action on the preview once it
    // is up.
    void PrintWithPreview(const std::function<void(TfrmPreviewForm &)> &action) {
        // The print action returns only when the modal preview is closed, so the timer has to be
        // armed before RunAction and fires in the preview's own event loop. While no preview is
        // the active modal widget, poll arms itself again every 10 ms. It refers to itself and to
        // the locals by reference, which works because they outlive the blocked call.
        bool seen = false;
        std::function<void()> poll;
        poll = [&] {
            if (auto *preview =
                    qobject_cast<TfrmPreviewForm *>(QApplication::activeModalWidget())) {
                seen = true;
                action(*preview);
                preview->close();
            } else {
                QTimer::singleShot(10, poll);
            }
        };
        QTimer::singleShot(0, poll);
        Window->WorkStruct()->RunAction(QStringLiteral("print"));
        EXPECT_TRUE(seen);
    }
    static QString PdfText(const QString &pdf) {
        QProcess process;
        // The "-" makes pdftotext write to standard output. If the tool cannot be started the text
        // is empty, and a check for a given caption then fails.
        process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(PartPrint, PrintShowsTheAssemblyInThePreviewAndPrintsIt) {
    ShowAssembly(kBlock);
    ASSERT_TRUE(WorkButtonEnabled(QStringLiteral("but_print")));
    const QStringList rows = RowCaptions();
    int pages = 0;
    PrintWithPreview([&](TfrmPreviewForm &preview) {
        // Read here because the preview exists only during the callback; pages stays 0 if the
        // callback never runs.
        pages = preview.Pages().PageCount();
        preview.RunCommand(QStringLiteral("print"));
    });
    EXPECT_GE(pages, 1);
    const QString text = PdfText(Dir.filePath(QStringLiteral("printed.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Блок цилиндров"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Номер детали")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("userdata/temp.bmp"))));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(PartPrint, AnAssemblyWithPartsButNoPicturePrintsItsList) {
    ShowAssembly(kOilFilter);
    ASSERT_TRUE(WorkButtonEnabled(QStringLiteral("but_print")));
    PrintWithPreview([](TfrmPreviewForm &preview) { preview.RunCommand(QStringLiteral("print")); });
    EXPECT_TRUE(
        PdfText(Dir.filePath(QStringLiteral("printed.pdf"))).contains(RowCaptions().value(0)));
}

// A template missing from archive and disk gives an empty page; the
// preview shows it as one blank page.
TEST_F(PartPrint, AMissingTemplateGivesAnEmptyPage) {
    ShowAssembly(kBlock);
    EXPECT_TRUE(MakePartPrintPage(QStringLiteral("data\\missing.htm"), {}).isEmpty());
    TPrintDocument page;
    page.setHtml(QString());
    // Starts as true so that the check below proves the constructor set it to false.
    bool cancelled = true;
    TfrmPreviewForm preview(Window.get(), page, &cancelled);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(preview.Pages().PageCount(), 1);
}

} // namespace
