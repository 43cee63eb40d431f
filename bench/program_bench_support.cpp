/*
 * Prepares program folders from links and runs benchmarks inside the program's application object.
 * The run registers the benchmarks, lets a reporter print them as usual while it collects each
 * one's best time, and afterwards sets those times against the goals.
 */
#include "program_bench_support.h"

#include "uApplication.h"
#include "uHooks.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace bench {

// Only the top level is walked: a subfolder becomes one link and is not entered.
void linkEntries(const std::filesystem::path &data, const QString &folder, const QString &except) {
    const QDir source(QString::fromStdString(data.string()));
    const QDir target(folder);
    for (const QString &name : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != except) {
            QFile::link(source.filePath(name), target.filePath(name));
        }
    }
}

namespace {

// Console output as usual; the fastest real time of each benchmark is kept
// for the figures printed after the runs.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The accumulated time is in seconds over all iterations: 2 s over 400 iterations
                // gives 5 ms.
                const double ms =
                    run.real_accumulated_time / static_cast<double>(run.iterations) * 1e3;
                const std::string name = run.run_name.function_name;
                if (fastest.count(name) == 0 || ms < fastest[name]) {
                    fastest[name] = ms;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintGoals(const std::vector<Goal> &goals) const {
        std::printf("\nFigures (goal in brackets)\n");
        for (const Goal &goal : goals) {
            // A goal whose benchmark did not run, for instance because a filter left it out,
            // prints nothing. A time equal to the goal counts as missed.
            const auto it = fastest.find(goal.Name);
            if (it != fastest.end()) {
                std::printf("  %s %.1f ms [< %.0f ms]%s\n", goal.Name.c_str(), it->second,
                            goal.Milliseconds, it->second < goal.Milliseconds ? "" : " missed");
            }
        }
    }

private:
    std::map<std::string, double> fastest;
};

} // namespace

int runInApplication(int argc, char **argv, const std::function<void()> &registerAll,
                     const std::vector<Goal> &goals) {
    // Qt chooses its platform when the application object is constructed, so the variable must be
    // set before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication app(argc, argv);
    SetMessageHook([](const QString &text, TMessageKind) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    // Registration comes before RunSpecifiedBenchmarks, which runs only what is registered by
    // then, and after the application object and message hook, so registerAll can use both.
    registerAll();
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!goals.empty()) {
        reporter.PrintGoals(goals);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
