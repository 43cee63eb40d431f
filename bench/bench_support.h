// Measuring helpers of the engine benchmarks: resident memory, plain zlib
// reads as the baseline, and running a tool without a shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// VmRSS of this process in bytes, from /proc/self/status; 0 where the
// system has no such file.
int64_t residentBytes();

// Appends the content of `path` read through zlib's gzip reader (at most
// `limit` bytes) to `out`; returns the number of bytes read. Throws
// std::runtime_error when the file cannot be opened or read.
size_t gzreadInto(const std::filesystem::path &path, size_t limit, std::string &out);

// Runs `argv` (argv[0] looked up in PATH, no shell) and returns what it
// wrote to its standard output. Throws std::runtime_error when it cannot be
// started or does not exit with 0.
std::string runProgram(const std::vector<std::string> &argv);

} // namespace bench
