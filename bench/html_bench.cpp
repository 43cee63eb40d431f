// HTML panes: a parts page of 300 rows with a 1000 x 700 picture loaded and
// laid out in a pane (goal: under 100 ms), and a strip of 30 thumbnails
// (goal: under 20 ms). Pages and pictures are read from an archive, as the
// program reads them. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "platform.h"
#include "program_bench_support.h"
#include "skHTML.h"
#include "skListImg.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 300;
constexpr int kThumbnails = 30;
// The figures beside their goals: "goal_ms" is the time one load may take.
constexpr double kPageGoalMs = 100;
constexpr double kStripGoalMs = 20;

QByteArray Png(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int x = 0; x < width; x += 40) {
        painter.drawLine(x, 0, width - x, height);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The part printing's page: a title, the picture, the table of parts.
QString PartsPage() {
    QString page =
        QStringLiteral("<html><body><h2>Головка блока цилиндров</h2>"
                       "<img src=\"pics\\assembly.png\" width=\"1000\" height=\"700\">"
                       "<table width=\"100%\" height=\"1\" border=\"1\" cellpadding=\"3\" "
                       "cellspacing=\"0\"><tr bgcolor=\"CCCCCC\"><th>Поз.</th>"
                       "<th>Номер</th><th>Наименование</th><th>Примечание</th></tr>");
    for (int row = 0; row < kRows; ++row) {
        page += QStringLiteral("<tr bgcolor=\"%1\"><td>%2</td><td>ZR-%3-01</td>"
                               "<td>Болт крепления крышки головки</td><td>&nbsp</td></tr>")
                    .arg(row % 2 == 0 ? QStringLiteral("FFFFFF") : QStringLiteral("EEEEEE"))
                    .arg(row + 1)
                    .arg(100000 + row);
    }
    return page + QStringLiteral("</table></body></html>");
}

QString StripList() {
    QStringList lines;
    for (int i = 0; i < kThumbnails; ++i) {
        lines.append(QStringLiteral("thumbs\\t%1.png=pics\\p%1.jpg;Рисунок %1").arg(i));
    }
    return lines.join(u'\n');
}

// The archive of the benchmarks, written once beside the program, where the
// strip's names (full names under the program folder) find its members.
class TBenchArchive final {
public:
    TBenchArchive() {
        QList<RPackMember> members = {
            {QStringLiteral("parts.htm"), ToCp1251(PartsPage()), false},
            {QStringLiteral("pics\\assembly.png"), Png(1000, 700), false},
            {QStringLiteral("strip.txt"), ToCp1251(StripList()), false},
        };
        const QByteArray thumbnail = Png(48, 48);
        for (int i = 0; i < kThumbnails; ++i) {
            members.append({QStringLiteral("thumbs\\t%1.png").arg(i), thumbnail, false});
        }
        const QString path =
            QCoreApplication::applicationDirPath() + QStringLiteral("/html_bench.dat");
        QString error;
        if (!WriteArchive(path, members, &error) || !OpenArchive(FromNativePath(path))) {
            qFatal("cannot write the benchmark archive: %s", qPrintable(error));
        }
    }
};

// With the argument 0 the pane has no vertical bar: what the bar costs.
void PartsPageInPane(benchmark::State &state) {
    static const TBenchArchive archive;
    TSkHtml pane(nullptr);
    pane.SetVertAllowed(state.range(0) != 0);
    pane.resize(900, 700);
    pane.show();
    for (auto _ : state) {
        pane.LoadHtmlFile(QStringLiteral("parts.htm"));
        benchmark::DoNotOptimize(pane.document()->documentLayout()->documentSize());
    }
    state.counters["goal_ms"] = kPageGoalMs;
}

void StripOfThirtyThumbnails(benchmark::State &state) {
    static const TBenchArchive archive;
    TListImg strip(nullptr);
    strip.resize(600, 70);
    strip.show();
    for (auto _ : state) {
        strip.LoadList(QStringLiteral("strip.txt"));
        benchmark::DoNotOptimize(strip.Pane()->document()->documentLayout()->documentSize());
    }
    state.counters["goal_ms"] = kStripGoalMs;
}

} // namespace

int main(int argc, char **argv) {
    return bench::runInApplication(argc, argv, [] {
        benchmark::RegisterBenchmark("PartsPageInPane", PartsPageInPane)
            ->Unit(benchmark::kMillisecond)
            ->Arg(1)
            ->Arg(0);
        benchmark::RegisterBenchmark("StripOfThirtyThumbnails", StripOfThirtyThumbnails)
            ->Unit(benchmark::kMillisecond);
    });
}
