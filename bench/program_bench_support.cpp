#include "program_bench_support.h"

#include "uApplication.h"
#include "uHooks.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

void linkEntries(const std::filesystem::path &data, const QString &folder, const QString &except) {
    const QDir source(QString::fromStdString(data.string()));
    const QDir target(folder);
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != except) {
            QFile::link(source.filePath(name), target.filePath(name));
        }
    }
}

int runInApplication(int argc, char **argv, const std::function<void()> &registerAll) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication app(argc, argv);
    SetMessageHook([](const QString &text, TMessageKind) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
