/*
 * Joins rendering, the dialogs and the output into two printing paths and registers them as entry
 * points. The preview path leaves the work to its form, which reports through a flag whether its
 * construction was cancelled. The direct path renders before it asks anything, because the page
 * count bounds the range offered in the dialog, and then prints the chosen indexes inside a status
 * window.
 */
#include "uPrintEntry.h"

#include "PreviewForm.h"
#include "PrintStatusFormEx.h"
#include "platformPrinter.h"
#include "skDialogs.h"
#include "skUtils.h"
#include "uPrintOutput.h"

#include <QPrintDialog>
#include <QPrinter>

void PreviewDocument(QWidget *owner, const QTextDocument &document) {
    bool cancelled = false;
    TfrmPreviewForm preview(owner, document, &cancelled);
    if (!cancelled) {
        preview.exec();
    }
}

// Any failure on the way only restores the cursor: nothing is shown.
void PrintDocumentWithDialog(const QTextDocument &document) {
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    if (printer == nullptr) {
        return;
    }
    TMetafilePrinter pages;
    SetBusyCursor(true);
    // With an empty progress this rendering cannot be stopped.
    const bool rendered = pages.Render(document, {});
    SetBusyCursor(false);
    if (!rendered) {
        return;
    }
    QList<int> indexes = ChoosePages(pages.PageCount(), TPageChoice::All);
    if (GetPdfPrinterFile().isEmpty()) {
        // PrintToPrinter sets this layout again after the dialog, so the job keeps the sheet its
        // pages were recorded for.
        printer->setPageLayout(pages.Layout());
        QPrintDialog dialog(printer.get());
        dialog.setOption(QAbstractPrintDialog::PrintPageRange);
        // Keeps the range valid at 1 to 1 even when there are no pages.
        dialog.setMinMax(1, std::max(pages.PageCount(), 1));
        dialog.setFromTo(1, std::max(pages.PageCount(), 1));
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        if (printer->printRange() == QPrinter::PageRange) {
            indexes = PagesOfRanges(printer->pageRanges(), pages.PageCount());
        }
    }
    QString error;
    TPrnStatusForm status(nullptr);
    status.RunJob([&](const TPrintProgress &progress) {
        return PrintToPrinter(pages, *printer, indexes, progress, &error);
    });
}

void InstallPrintEntryPoints() {
    SetPrintEntryPoints(PreviewDocument, PrintDocumentWithDialog);
}
