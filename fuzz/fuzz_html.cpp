// Feeds arbitrary bytes to the page reading of the HTML panes: decoding,
// preparing, parsing and the fixes made to the parsed document.

#include "uHtmlDocument.h"
#include "uHtmlPage.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const RHtmlPage page = PrepareHtmlPage(
        DecodeHtmlPage(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    QTextDocument document;
    document.setDefaultStyleSheet(BodyStyleSheet(page));
    document.setHtml(page.Html);
    ApplyPercentWidths(document, page.PercentWidths, 400);
    return 0;
}
