// Helpers of the catalogue program's benchmarks: program folders made of a
// catalogue's linked files, and the benchmarks run inside the program's
// application object.
#pragma once

#include <QString>

#include <filesystem>
#include <functional>

namespace bench {

// Links every entry of `data` into `folder`, all but the one named `except`.
void linkEntries(const std::filesystem::path &data, const QString &folder, const QString &except);

// Runs the benchmarks `registerAll` registers, in the program's application
// object, with the program's messages written to standard error. Offscreen
// unless QT_QPA_PLATFORM says otherwise.
int runInApplication(int argc, char **argv, const std::function<void()> &registerAll);

} // namespace bench
