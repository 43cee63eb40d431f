/*
 * Chooses which recorded pages to print and sends them to a PDF file or a printer. Pages count
 * from 1 in ranges and from 0 in the index lists passed on to PrintPages. PrintToPrinter looks at
 * the printer's format: a PDF printer with a file name only lends that name to WritePdfFile, and
 * any other is painted on directly. Both ways return false for a cancel as well as for a failure,
 * and a cancel by itself sets no error text.
 */
#include "uPrintOutput.h"

#include "platformPrinter.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

QList<int> ChoosePages(int count, TPageChoice choice) {
    QList<int> pages;
    for (int i = 0; i < count; ++i) {
        const bool odd = (i + 1) % 2 == 1;
        // Of 5 pages, Odd keeps the indexes 0, 2 and 4, and a choice that is neither All nor Odd
        // keeps 1 and 3.
        if (choice == TPageChoice::All || (choice == TPageChoice::Odd) == odd) {
            pages.append(i);
        }
    }
    return pages;
}

QList<int> PagesOfRanges(const QPageRanges &ranges, int count) {
    if (ranges.isEmpty()) {
        return ChoosePages(count, TPageChoice::All);
    }
    QList<int> pages;
    for (const QPageRanges::Range &range : ranges.toRangeList()) {
        // Ranges are cut at the page count: 4 to 9 of 5 pages gives the indexes 3 and 4.
        for (int page = range.from; page <= range.to && page <= count; ++page) {
            pages.append(page - 1);
        }
    }
    return pages;
}

bool WritePdfFile(const TMetafilePrinter &pages, const QString &path, const QList<int> &indexes,
                  const TPrintProgress &progress, QString *error) {
    error->clear();
    // QSaveFile replaces the target only on commit, so a cancelled or failed run leaves an earlier
    // file of that name as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") +
                 file.errorString();
        return false;
    }
    bool complete = false;
    {
        // The inner scope ends the writer before the file it writes to is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("orvelo"));
        // The pages carry their margins: the writer's origin is the sheet's corner.
        QPageLayout sheet = pages.Layout();
        // The minimum goes first, since setMargins can refuse values below it.
        sheet.setMinimumMargins(QMarginsF());
        sheet.setMargins(QMarginsF());
        writer.setPageLayout(sheet);
        complete = pages.PrintPages(writer, indexes, progress);
    }
    if (!complete) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *error = QStringLiteral("Не удалось записать файл ") + path + QStringLiteral(": ") +
                 file.errorString();
        return false;
    }
    return true;
}

std::unique_ptr<QPrinter> MakeProgramPrinter() {
    const QString pdf = GetPdfPrinterFile();
    if (!pdf.isEmpty()) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        // Null stands for no default printer, and the caller has to check for it.
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool PrintToPrinter(const TMetafilePrinter &pages, QPrinter &printer, const QList<int> &indexes,
                    const TPrintProgress &progress, QString *error) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        return WritePdfFile(pages, printer.outputFileName(), indexes, progress, error);
    }
    error->clear();
    printer.setFullPage(true);
    printer.setPageLayout(pages.Layout());
    if (pages.PrintPages(printer, indexes, progress)) {
        return true;
    }
    // The state is read before abort, which changes it.
    if (printer.printerState() == QPrinter::Error) {
        *error = QStringLiteral("Принтер не доступен");
    }
    printer.abort();
    return false;
}
