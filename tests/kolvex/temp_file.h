// A file of the given bytes in the test's temporary folder, removed
// afterwards.
#pragma once

#include "catalog_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace kvtest {

class TempFile {
public:
    explicit TempFile(const std::string &bytes) {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::path(testing::TempDir()) /
                ("kolvex_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
        catalog::writeFile(path_, bytes);
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    const char *c_str() const { return path_.c_str(); }

private:
    std::filesystem::path path_;
};

} // namespace kvtest
