// Printing: a 300-row assembly (a 1000 x 700 picture with 40 marks and its
// parts table) from the part print's page to the first preview page
// painted, against 400 ms; and 20 recorded pages written to a PDF file,
// against 0.5 s. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise; also what a grid of 500 x 100 cells costs to page. Reads the
// template from the program folder's interface.dat.

#include "gPack.h"
#include "platform.h"
#include "skGrid.h"
#include "skUtils.h"
#include "uHooks.h"
#include "uMetafilePrinter.h"
#include "uPartPrint.h"
#include "uPrintDocument.h"
#include "uPrintOutput.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

RPartPrintContent Assembly(int rows) {
    RPartPrintContent content;
    content.Name = QStringLiteral("Блок цилиндров");
    content.Picture = QImage(1000, 700, QImage::Format_RGB32);
    content.Picture.fill(Qt::white);
    for (int i = 0; i < 40; ++i) {
        content.Marks.append({QRect(20 + i * 24, 40 + (i % 7) * 90, 22, 18), QString::number(i)});
    }
    content.Captions = {QStringLiteral("Поз."), QStringLiteral("Номер детали"),
                        QStringLiteral("Наименование"), QStringLiteral("Кол.")};
    for (int i = 0; i < rows; ++i) {
        content.Rows.append({QString::number(i % 40), QStringLiteral("21083-1002%1").arg(i),
                             QStringLiteral("Деталь блока цилиндров номер %1").arg(i),
                             QStringLiteral("1")});
    }
    return content;
}

// The page made, set into a document, rendered, and the first page painted
// at the preview's fit-page size.
void PartPrintToFirstPage(benchmark::State &state) {
    const RPartPrintContent content = Assembly(300);
    int pages = 0;
    for (auto _ : state) {
        TPrintDocument document;
        document.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
        document.setHtml(MakePartPrintPage(QStringLiteral("data\\hablon_print.htm"), content));
        TMetafilePrinter printer;
        printer.Render(document, {});
        QImage panel(QSize(420, 594), QImage::Format_RGB32);
        panel.fill(Qt::white);
        QPainter painter(&panel);
        printer.PaintPage(painter, 0, QRectF(panel.rect()));
        pages = printer.PageCount();
    }
    state.counters["pages"] = pages;
}

void TwentyPagesToPdf(benchmark::State &state) {
    const RPartPrintContent content = Assembly(760);
    TPrintDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    document.setHtml(PartsTableHtml(content.Captions, content.Rows));
    TMetafilePrinter printer;
    printer.Render(document, {});
    const QList<int> pages = ChoosePages(std::min(printer.PageCount(), 20), TPageChoice::All);
    QTemporaryDir dir;
    QString error;
    for (auto _ : state) {
        WritePdfFile(printer, dir.filePath(QStringLiteral("out.pdf")), pages, {}, &error);
    }
    state.counters["pages"] = double(pages.size());
}

// A grid of 500 rows by 100 columns as printed: Qt lays a document out in
// one call, so a cancel is seen only once its pages are produced.
void LargeGridPages(benchmark::State &state) {
    QWidget parent;
    TSkGrid grid(&parent);
    grid.setRowCount(500);
    grid.setColumnCount(100);
    for (int r = 0; r < 500; ++r) {
        for (int c = 0; c < 100; ++c) {
            grid.SetCell(r, c, QString::number(r * 100 + c));
        }
    }
    grid.PrintColumns = 10;
    QStringList lines = grid.PrintLines();
    CloseHtmlPage(lines);
    OpenHtmlPage(lines, QString());
    int pages = 0;
    for (auto _ : state) {
        QTextDocument document;
        document.setHtml(lines.join(u'\n'));
        TMetafilePrinter printer;
        printer.Render(document, {});
        pages = printer.PageCount();
    }
    state.counters["pages"] = pages;
}

BENCHMARK(PartPrintToFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(TwentyPagesToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(LargeGridPages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    SetMessageHook([](const QString &text, TMessageKind) { qWarning("%s", qPrintable(text)); });
    OpenArchive(FromNativePath(QStringLiteral(ORVELO_PROGRAM_DIR "/interface.dat")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
