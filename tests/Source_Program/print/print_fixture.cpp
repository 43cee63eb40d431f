/*
 * Builds the surroundings the printing tests share and reads back the PDF files they produce.
 * SetUp packs the resource tree into an archive in the temporary folder and opens it, so the forms
 * have their interface before a test body starts. The HTML helpers make documents of a known size,
 * and the PDF helpers run command-line tools and pick values from their output.
 */
#include "print_fixture.h"

#include "gPack.h"
#include "gPackWriter.h"
#include "platform.h"
#include "uHooks.h"
#include "uPrintDocument.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

void PrintTest::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    qputenv("ORVELO_CONFIG_DIR", QFile::encodeName(Path(QStringLiteral("config"))));
    qputenv("ORVELO_PDF_PRINTER", QFile::encodeName(Path(QStringLiteral("printer.pdf"))));
    SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
    QList<RPackMember> members;
    const QString root = QStringLiteral(RESOURCES_DIR);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // Archive names are relative, lower case and use backslashes: with root "/r",
        // "/r/Img/A.bmp" becomes "img\a.bmp". The extra 1 skips the slash after the root.
        QString name = file.mid(root.size() + 1).replace(u'/', u'\\').toLower();
        members.append({name, in.readAll(), false});
    }
    QString error;
    const QString archive = Path(QStringLiteral("interface.dat"));
    ASSERT_TRUE(WriteArchive(archive, members, &error)) << error.toStdString();
    ASSERT_TRUE(OpenArchive(FromNativePath(archive)));
}

void PrintTest::TearDown() {
    // The archive lies in Dir, which is removed only when the fixture is destroyed, so it is
    // closed first.
    CloseArchive();
    SetMessageHook({});
    qunsetenv("ORVELO_PDF_PRINTER");
    qunsetenv("ORVELO_CONFIG_DIR");
}

std::unique_ptr<QTextDocument> PrintTest::Document(const QString &html) const {
    auto document = std::make_unique<TPrintDocument>();
    document->setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    document->setHtml(html);
    return document;
}

QString PrintTest::TableHtml(int rows, const QString &cellText) {
    QString html = QStringLiteral("<html><body><table height=\"1\" border=\"0\">"
                                  "<tr><td>Номер</td><td>Наименование</td></tr>");
    for (int i = 1; i <= rows; ++i) {
        // Row 7 is written as "N00007", a fixed width that keeps one row's number from matching
        // inside another's.
        html += QStringLiteral("<tr><td>N%1</td><td>%2</td></tr>")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(cellText.isEmpty() ? QStringLiteral("Деталь") : cellText);
    }
    return html + QStringLiteral("</table></body></html>");
}

QString PrintTest::Run(const QString &tool, const QStringList &arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A tool that can't start or runs over 30 seconds gives an empty string; the exit code isn't
    // looked at.
    if (!process.waitForFinished(30000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PrintTest::PdfPages(const QString &pdf) {
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    // Without a match the captured text is empty and toInt gives 0, so a failed tool shows up as a
    // wrong page count.
    return pages.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

QString PrintTest::PdfPageSize(const QString &pdf) {
    const QRegularExpression size(QStringLiteral("Page size:\\s+([^\\n]+)"));
    return size.match(Run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

QString PrintTest::PdfText(const QString &pdf, int page) {
    const QString number = QString::number(page);
    // Pages count from 1 here. The same number as first and last limits the output to one page,
    // and "-" sends it to standard output, where Run reads it.
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"),
                                             number, pdf, QStringLiteral("-")});
}
