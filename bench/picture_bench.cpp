// The catalogue page's picture: one zoom step on a 4000 x 3000 picture with
// 60 marks, repainted; and a refit while the window is dragged larger and
// smaller at "fit", with the slowest refit reported ("max_ms").
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   picture_bench [benchmark flags]

#include "program_bench_support.h"
#include "skPictureView.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "uCallouts.h"
#include "uPictureStage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr QSize kPicture(4000, 3000);
constexpr int kMarks = 60;

QImage Drawing() {
    QImage image(kPicture, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 4));
    for (int i = 0; i < 400; ++i) {
        painter.drawLine((i * 97) % 4000, (i * 53) % 3000, (i * 31) % 4000, (i * 71) % 3000);
    }
    return image;
}

// The page's scroll box with the marks' panel and the picture, as the
// catalogue page lays them out.
struct RPage {
    QWidget window;
    TSkScrollBox *scroll = new TSkScrollBox(&window);
    QWidget *panel = new QWidget(scroll->Content());
    TSkPictureView *view = new TSkPictureView(panel);
    TPictureStage stage{nullptr};

    RPage() {
        window.resize(1000, 700);
        scroll->setGeometry(0, 0, 1000, 700);
        stage.Attach(scroll, panel, view);
        window.show();
        stage.ShowPicture(Drawing());
        for (int i = 0; i < kMarks; ++i) {
            const RCallout callout{i, 60 + (i % 10) * 390, 60 + (i / 10) * 480,
                                   QString::number(i + 1)};
            stage.AddMark(MakeMark(panel, callout));
        }
        QCoreApplication::processEvents();
    }
};

void ZoomStep(benchmark::State &state) {
    RPage page;
    page.stage.SetFactor(1.0);
    bool in = true;
    for (auto _ : state) {
        if (in) {
            page.stage.ZoomIn();
        } else {
            page.stage.ZoomOut();
        }
        in = !in;
        page.scroll->viewport()->repaint();
    }
}

void RefitDuringDrag(benchmark::State &state) {
    RPage page;
    page.stage.FitToView();
    int step = 0;
    qint64 slowest = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const int grow = (step++ % 40) * 8;
        page.scroll->resize(700 + grow, 500 + grow / 2);
        page.stage.Relayout();
        page.scroll->viewport()->repaint();
        slowest = std::max(slowest, timer.nsecsElapsed());
    }
    state.counters["max_ms"] = double(slowest) / 1e6;
}

void RegisterAll() {
    benchmark::RegisterBenchmark("ZoomStep/4000x3000/60marks", ZoomStep)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RefitDuringDrag/4000x3000", RefitDuringDrag)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv) {
    return bench::runInApplication(argc, argv, RegisterAll);
}
