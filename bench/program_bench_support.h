// Helpers of the catalogue program's benchmarks: program folders made of a
// catalogue's linked files, and the benchmarks run inside the program's
// application object.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Links every entry of `data` into `folder`, all but the one named `except`.
void linkEntries(const std::filesystem::path &data, const QString &folder, const QString &except);

// A figure's goal: the benchmark's name and the most milliseconds it may take.
struct Goal {
    std::string Name;
    double Milliseconds;
};

// Runs the benchmarks `registerAll` registers, in the program's application
// object, with the program's messages written to standard error, then prints
// each figure that has a goal next to it. Offscreen unless QT_QPA_PLATFORM
// says otherwise.
int runInApplication(int argc, char **argv, const std::function<void()> &registerAll,
                     const std::vector<Goal> &goals = {});

} // namespace bench
