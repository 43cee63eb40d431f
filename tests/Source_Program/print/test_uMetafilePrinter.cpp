/*
 * Follows a document from layout to paper: preparing it for a page size, rendering it into pages,
 * choosing pages and writing them to a printer or a PDF file. Layout rules are checked on the
 * document itself, the output by reading the PDF back or turning it into an image. The progress
 * callback runs through both rendering and writing; it gets 0 while formatting and a page number
 * from 1 afterwards, and returning true stops the work.
 */
#include "print_fixture.h"
#include "uMetafilePrinter.h"
#include "uPrintDocument.h"
#include "uPrintOutput.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

namespace {

using MetafilePrinterTest = PrintTest;

QString PictureHtml(const QString &path) {
    return QStringLiteral("<html><body><p>Узел</p><img src=\"%1\"></body></html>").arg(path);
}

QString SaveRedPicture(const QString &path, const QSize &size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Overwrites a picture already at that path, so a loop can reuse one file name.
    image.save(path, "BMP");
    return path;
}

// The table's rows, each as the top and bottom of its cells' text.
QList<std::pair<double, double>> RowExtents(QTextDocument &document) {
    QList<std::pair<double, double>> rows;
    QTextCursor cursor(&document);
    // The document starts with an empty block in front of the table; the next block is inside the
    // first cell, where currentTable() finds the table.
    cursor.movePosition(QTextCursor::NextBlock);
    QTextTable *table = cursor.currentTable();
    if (table == nullptr) {
        return rows;
    }
    for (int r = 0; r < table->rows(); ++r) {
        // Column 1 holds the caller's cell text, the one that can wrap and so sets the row's
        // height.
        const QTextTableCell cell = table->cellAt(r, 1);
        const QRectF box =
            document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block());
        rows.append({box.top(), box.bottom()});
    }
    return rows;
}

// The generated parts table says height="1": kept as a frame height, it
// squeezes 300 rows onto one page.
TEST_F(MetafilePrinterTest, ATableHeightDoesNotSqueezeTheRowsOntoOnePage) {
    const auto document = Document(TableHtml(300));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    EXPECT_GE(pages.PageCount(), 5);
}

// A picture wider than the page would widen the whole page and cut it at
// the right; a taller one would be sliced over pages.
TEST_F(MetafilePrinterTest, PicturesAreFittedToThePageAndSmallOnesKept) {
    struct RCase {
        QSize Picture;
        double MaxWidth; // of the whole document on a 700 x 1000 page
    };
    const RCase cases[] = {{{4000, 3000}, 700}, {{300, 2000}, 700}, {{1, 1}, 700}};
    for (const RCase &c : cases) {
        const QString path = SaveRedPicture(Path(QStringLiteral("p.bmp")), c.Picture);
        const auto document = Document(PictureHtml(path));
        const QSizeF page(700, 1000);
        // With no margin the full 700 x 1000 is available, so the limit can be compared with the
        // page width directly.
        document->setDocumentMargin(0);
        document->setPageSize(page);
        // Fitting needs the page size, so it is set first; the size is measured only after the
        // pictures have been fitted.
        PreparePrintDocument(*document, page);
        const QSizeF laid = document->documentLayout()->documentSize();
        EXPECT_LE(laid.width(), c.MaxWidth) << c.Picture.width();
        TMetafilePrinter pages;
        ASSERT_TRUE(pages.Render(*document, {}));
        // The 300 x 2000 picture is narrow enough but twice as high as the page; a single page
        // shows that height is limited as well.
        EXPECT_EQ(pages.PageCount(), 1) << c.Picture.width();
    }
}

TEST_F(MetafilePrinterTest, ARowOfTwoLinesIsNotSplitAcrossAPageEnd) {
    const QString longText(120, u'ж');
    // A space at position 30 splits the text into words of 30 and 89 letters, which makes the cell
    // wrap on the narrow page.
    const auto document = Document(TableHtml(60, QString(longText).replace(30, 1, u' ')));
    const QSizeF page(300, 400);
    document->setPageSize(page);
    PreparePrintDocument(*document, page);
    // A result above 0 shows that some row really had to be moved; otherwise the loop below would
    // pass without testing anything.
    EXPECT_GT(KeepRowsWhole(*document), 0);
    for (const auto &[top, bottom] : RowExtents(*document)) {
        // Both ends must fall on the same page. On a height of 400, a row from 380 to 410 gives 0
        // and 1 and fails. Taking 1 from the bottom lets a row end exactly at 400, since 399 is
        // still page 0.
        EXPECT_EQ(std::floor(top / page.height()), std::floor((bottom - 1) / page.height()))
            << top << " " << bottom;
    }
}

TEST_F(MetafilePrinterTest, TheHeaderRowRepeatsOnEveryPage) {
    const auto document = Document(TableHtml(300));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    const QString pdf = Path(QStringLiteral("header.pdf"));
    QString error;
    ASSERT_TRUE(
        WritePdfFile(pages, pdf, ChoosePages(pages.PageCount(), TPageChoice::All), {}, &error))
        << error.toStdString();
    // Checked first because the loop below asks the PDF for pages by the renderer's count.
    ASSERT_EQ(PdfPages(pdf), pages.PageCount());
    for (int page = 1; page <= pages.PageCount(); ++page) {
        EXPECT_TRUE(PdfText(pdf, page).contains(QStringLiteral("Наименование"))) << page;
    }
    EXPECT_TRUE(PdfText(pdf, 1).contains(QStringLiteral("N00001")));
    EXPECT_TRUE(PdfText(pdf, pages.PageCount()).contains(QStringLiteral("N00300")));
    EXPECT_TRUE(PdfPageSize(pdf).contains(QStringLiteral("A4"))) << PdfPageSize(pdf).toStdString();
}

// Odd or even pages are one job: one job per page sent to a PDF file would
// leave only the last page.
TEST_F(MetafilePrinterTest, OddAndEvenPagesArePrintedAsOneJob) {
    const auto document = Document(TableHtml(200));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    ASSERT_GE(pages.PageCount(), 3);
    const struct {
        TPageChoice Choice;
        // For 5 pages the odd choice gives 3 and the even one 2; adding 1 before halving rounds
        // the odd count up.
        int Pages;
    } cases[] = {{TPageChoice::All, pages.PageCount()},
                 {TPageChoice::Odd, (pages.PageCount() + 1) / 2},
                 {TPageChoice::Even, pages.PageCount() / 2}};
    for (const auto &c : cases) {
        // A new printer for each choice, all writing to the same "printer.pdf", so the count read
        // afterwards belongs to the latest job.
        const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
        ASSERT_NE(printer, nullptr);
        QString error;
        ASSERT_TRUE(
            PrintToPrinter(pages, *printer, ChoosePages(pages.PageCount(), c.Choice), {}, &error));
        EXPECT_EQ(PdfPages(Path(QStringLiteral("printer.pdf"))), c.Pages);
    }
}

TEST_F(MetafilePrinterTest, PageRangesComeBackPageByPage) {
    // Ranges are written from 1 and come back as indexes from 0: "1,3-4" gives 0, 2 and 3.
    EXPECT_EQ(PagesOfRanges(QPageRanges::fromString(QStringLiteral("1,3-4")), 9),
              (QList<int>{0, 2, 3}));
    // A range running past the end is cut at the page count: "2-20" of 3 pages leaves indexes 1
    // and 2.
    EXPECT_EQ(PagesOfRanges(QPageRanges::fromString(QStringLiteral("2-20")), 3),
              (QList<int>{1, 2}));
    // No ranges at all means the whole document.
    EXPECT_EQ(PagesOfRanges(QPageRanges(), 2), (QList<int>{0, 1}));
    EXPECT_EQ(ChoosePages(5, TPageChoice::Odd), (QList<int>{0, 2, 4}));
    EXPECT_EQ(ChoosePages(5, TPageChoice::Even), (QList<int>{1, 3}));
}

// Nothing is written half: a stopped job or a folder that cannot be written
// leaves the file as it was.
TEST_F(MetafilePrinterTest, APdfFileIsWrittenWholeOrNotAtAll) {
    const auto document = Document(TableHtml(200));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    const QString pdf = Path(QStringLiteral("kept.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString error;
    // Stopping at page 2 interrupts the job after output has begun, the case in which a
    // half-written file could be left behind.
    const TPrintProgress stopAtPage2 = [](int page) { return page == 2; };
    EXPECT_FALSE(WritePdfFile(pages, pdf, ChoosePages(pages.PageCount(), TPageChoice::All),
                              stopAtPage2, &error));
    // A stop asked for by the caller isn't an error, so the result is false with an empty text.
    EXPECT_TRUE(error.isEmpty());
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    // The pattern also matches names with something added after "kept.pdf", so a count of 1 shows
    // that no temporary file stayed.
    EXPECT_EQ(QDir(Dir.path()).entryList({QStringLiteral("kept.pdf*")}, QDir::Files).size(), 1);

    // "kept.pdf" is a file, so nothing can be created beneath it.
    const QString blocked = Path(QStringLiteral("kept.pdf/inside.pdf"));
    EXPECT_FALSE(WritePdfFile(pages, blocked, {0}, {}, &error));
    EXPECT_TRUE(error.contains(blocked)) << error.toStdString();
}

TEST_F(MetafilePrinterTest, ThePictureLiesInsideThePrintedPage) {
    const QString path = SaveRedPicture(Path(QStringLiteral("wide.bmp")), {4000, 3000});
    const auto document = Document(PictureHtml(path));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    ASSERT_EQ(pages.PageCount(), 1);
    const QString pdf = Path(QStringLiteral("picture.pdf"));
    QString error;
    ASSERT_TRUE(WritePdfFile(pages, pdf, {0}, {}, &error));
    Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("24"),
                                     QStringLiteral("-png"), pdf, Path(QStringLiteral("shot"))});
    // pdftoppm adds the page number to the given name, hence "shot-1.png".
    const QImage shot(Path(QStringLiteral("shot-1.png")));
    ASSERT_FALSE(shot.isNull());
    QRect red;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // Wide thresholds accept pixels whose red was altered slightly by scaling or
            // compression.
            if (qRed(shot.pixel(x, y)) > 200 && qGreen(shot.pixel(x, y)) < 60) {
                // Uniting with an empty rectangle gives the other one, so the first red pixel
                // starts the box and later ones widen it.
                red = red.united(QRect(x, y, 1, 1));
            }
        }
    }
    ASSERT_FALSE(red.isEmpty());
    // 20 mm margins at 24 dpi: about 19 pixels on each side.
    EXPECT_GE(red.left(), 15);
    // right() is the last red column itself, so width - 16 leaves 15 free columns, the same
    // allowance as on the left.
    EXPECT_LE(red.right(), shot.width() - 16);
}

TEST_F(MetafilePrinterTest, ProgressReportsFormattingThenEachPageAndCanStop) {
    const auto document = Document(TableHtml(200));
    TMetafilePrinter pages;
    QList<int> reported;
    ASSERT_TRUE(pages.Render(*document, [&](int page) {
        reported.append(page);
        return false;
    }));
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.first(), 0);
    QList<int> produced;
    for (const int page : reported) {
        // Formatting may report 0 more than once, so zeros are dropped before the page numbers are
        // compared with 1, 2, 3 and so on.
        if (page != 0) {
            produced.append(page);
        }
    }
    ASSERT_EQ(produced.size(), pages.PageCount());
    for (int i = 0; i < produced.size(); ++i) {
        EXPECT_EQ(produced[i], i + 1);
    }
    EXPECT_FALSE(pages.Render(*document, [](int page) { return page == 0; }));
    // A stopped rendering leaves no pages, not even those of the successful one before it.
    EXPECT_EQ(pages.PageCount(), 0);
}

// A printed grid is a row of tables: each one laid out gives the progress
// a chance to see a cancel before the next.
TEST_F(MetafilePrinterTest, FormattingReportsBetweenTablesAndCanStopThere) {
    const QString tables = TableHtml(30) + TableHtml(30) + TableHtml(30);
    const auto document = Document(tables);
    TMetafilePrinter pages;
    int formatting = 0;
    ASSERT_TRUE(pages.Render(*document, [&](int page) {
        formatting += page == 0;
        return false;
    }));
    // Three tables have to give at least four reports, so formatting is reported more often than
    // once per table.
    EXPECT_GE(formatting, 4);
    int seen = 0;
    // The counter grows only on formatting reports, and the second one stops the work. A third
    // would raise it to 3, so the 2 below proves that formatting ended there.
    EXPECT_FALSE(pages.Render(*document, [&](int page) { return page == 0 && ++seen == 2; }));
    EXPECT_EQ(seen, 2);
}

} // namespace
