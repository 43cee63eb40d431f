// Printing to a real system printer: scripts/cups-print-test.sh starts a
// private print server with a CUPS-PDF printer as its default, runs this
// program against it (CUPS_SERVER), and checks the PDF the printer wrote.

#include "print_fixture.h"
#include "uMetafilePrinter.h"
#include "uPrintOutput.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

namespace {

class CupsPrinter : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        qunsetenv("ORVELO_PDF_PRINTER");
    }
};

// The odd pages of a five-page document, as one job: the printer's PDF
// holds pages 1, 3 and 5.
TEST_F(CupsPrinter, OddPagesGoToTheSystemPrinterAsOneJob) {
    ASSERT_FALSE(QPrinterInfo::defaultPrinter().isNull()) << "no default printer";
    const auto document = Document(TableHtml(320));
    TMetafilePrinter pages;
    ASSERT_TRUE(pages.Render(*document, {}));
    ASSERT_GE(pages.PageCount(), 5);
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
    printer->setDocName(qEnvironmentVariable("ORVELO_CUPS_JOB"));
    QString error;
    EXPECT_TRUE(PrintToPrinter(pages, *printer, ChoosePages(5, TPageChoice::Odd), {}, &error))
        << error.toStdString();
}

} // namespace
