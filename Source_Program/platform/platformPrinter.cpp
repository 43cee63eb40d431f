#include "platformPrinter.h"

#include "platform.h"
#include "uHooks.h"

#include <QPrinterInfo>

namespace {

constexpr int kMaxPrinterEntry = 254;

} // namespace

QString GetPdfPrinterFile() {
    const QString file = qEnvironmentVariable("ORVELO_PDF_PRINTER");
    if (!file.isEmpty()) {
        return file;
    }
    return RegReadString(QStringLiteral("Software\\Norvik\\Pelmara"), QStringLiteral("PdfPrinter"));
}

QString GetDefaultPrinter() {
    QString entry;
    const QString pdf = GetPdfPrinterFile();
    if (!pdf.isEmpty()) {
        entry = QStringLiteral("PDF,pdf,") + pdf;
    } else {
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        if (!printer.isNull()) {
            // The port is left empty but its comma stays, so the entry keeps its three-part shape,
            // as in "Name,Model,".
            entry = printer.printerName() + u',' + printer.makeAndModel() + u',';
        }
    }
    return entry.left(kMaxPrinterEntry);
}

bool NoPrinter(const QString &message) {
    if (!GetDefaultPrinter().isEmpty()) {
        return false;
    }
    if (!message.isEmpty()) {
        ShowMessage(message, TMessageKind::Window);
    }
    return true;
}
