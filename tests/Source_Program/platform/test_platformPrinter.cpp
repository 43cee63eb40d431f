/*
 * Tests how the program picks its printer and when it reports having none. A fresh temporary
 * folder serves as the configuration folder, and a message hook collects what would be shown, so a
 * test can compare both the returned text and the messages. A PDF file named in the environment or
 * in the stored setting stands for a printer; without it the result depends on the machine.
 */
#include "platformPrinter.h"

#include "platform.h"
#include "uHooks.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        qputenv("ORVELO_CONFIG_DIR", QFile::encodeName(Dir.path()));
        qunsetenv("ORVELO_PDF_PRINTER");
        SetMessageHook([this](const QString &text, TMessageKind kind) {
            Messages.append(text);
            Kinds.append(kind);
        });
    }
    void TearDown() override {
        // The hook set in SetUp holds `this`, so it has to go before the fixture is destroyed.
        SetMessageHook({});
        qunsetenv("ORVELO_CONFIG_DIR");
        qunsetenv("ORVELO_PDF_PRINTER");
    }

    QTemporaryDir Dir;
    QStringList Messages;
    QList<TMessageKind> Kinds;
};

TEST_F(PrinterTest, PdfFileStandsInForAPrinter) {
    qputenv("ORVELO_PDF_PRINTER", "/tmp/out.pdf");
    EXPECT_EQ(GetPdfPrinterFile(), u"/tmp/out.pdf");
    EXPECT_EQ(GetDefaultPrinter(), u"PDF,pdf,/tmp/out.pdf");
    EXPECT_FALSE(NoPrinter(QStringLiteral("Принтер не найден")));
    EXPECT_TRUE(Messages.isEmpty());

    qunsetenv("ORVELO_PDF_PRINTER");
    RegWriteString(QStringLiteral("Software\\Norvik\\Pelmara"), QStringLiteral("PdfPrinter"),
                   QString(300, u'p'));
    // "PDF,pdf," and 300 letters would make 308 characters; the result is cut to 254.
    EXPECT_EQ(GetDefaultPrinter().size(), 254);
}

// Where the system has a default printer, that printer is the program's
// and nothing is said; where it has none, the message is shown.
TEST_F(PrinterTest, NoPrinterShowsTheMessageInTheProgramWindow) {
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (!system.isNull()) {
        EXPECT_TRUE(GetDefaultPrinter().startsWith(system.printerName() + u','));
        EXPECT_FALSE(NoPrinter(QStringLiteral("Принтер не найден")));
        EXPECT_TRUE(Messages.isEmpty());
        return;
    }
    EXPECT_EQ(GetDefaultPrinter(), u"");
    EXPECT_TRUE(NoPrinter(QStringLiteral("Принтер не найден")));
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Принтер не найден")});
    EXPECT_EQ(Kinds, QList<TMessageKind>{TMessageKind::Window});
    // An empty text still answers that there is no printer, but adds no message.
    EXPECT_TRUE(NoPrinter(QString()));
    EXPECT_EQ(Messages.size(), 1);
}

} // namespace
