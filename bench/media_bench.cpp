// The media controls on the demo's files: from loading a video to its first
// picture, and the memory five playing adverts add.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "gPack.h"
#include "platform.h"
#include "skGif.h"
#include "skMedia.h"
#include "skMediaPlayback.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>

#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

const QString kProgramDir = QStringLiteral(ORVELO_PROGRAM_DIR);

QString DemoFile(const QString &name) {
    return FromNativePath(kProgramDir + u'/' + name);
}

// Runs events until the condition holds or ten seconds have gone.
bool RunUntil(const std::function<bool()> &condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return condition();
}

double ResidentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE)) /
                                   (1024.0 * 1024.0)
                             : 0;
}

// A new media control each time, timed from the load to its first picture.
void BM_LoadToFirstFrame(benchmark::State &state) {
    const QString video = DemoFile(QStringLiteral("media/assembly.webm"));
    QWidget window;
    window.resize(320, 240);
    {
        TSkMedia warm(&window); // the first player of a process loads the plugins
        warm.LoadMedia(video);
        RunUntil([&warm] { return !warm.Picture().isNull(); });
    }
    for (auto _ : state) {
        auto media = std::make_unique<TSkMedia>(&window);
        const auto start = std::chrono::steady_clock::now();
        media->LoadMedia(video);
        if (!RunUntil([&media] { return !media->Picture().isNull(); })) {
            state.SkipWithError("no picture");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_LoadToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Five adverts in a window of their own, animating for two seconds; the
// counter is what window and adverts added to the process's resident memory.
void BM_FiveAdvertsPlaying(benchmark::State &state) {
    QStringList adverts;
    ListFiles(DemoFile(QStringLiteral("adv")), QStringLiteral("*.gif"), adverts);
    if (adverts.isEmpty()) {
        state.SkipWithError("no adverts in the program folder");
        return;
    }
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        QWidget window;
        window.resize(1000, 80);
        window.show();
        std::vector<TSkGif *> shown;
        for (int place = 0; place < 5; ++place) {
            auto *gif = new TSkGif(&window);
            gif->setGeometry(place * 170, 0, 160, 48);
            gif->show();
            gif->LoadGif(adverts[place % adverts.size()]);
            shown.push_back(gif);
        }
        QElapsedTimer playing;
        playing.start();
        RunUntil([&playing] { return playing.elapsed() > 2000; });
        state.counters["added_MB"] = ResidentMegabytes() - before;
    }
}
BENCHMARK(BM_FiveAdvertsPlaying)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    PinMediaBackend();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
