// Shared fixture of the engine tests: a sample catalogue written into a
// temporary folder and opened through the public table.
#pragma once

#include "catalog_writer.h"
#include "kolvex.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kvtest {

// Model numbers of the sample catalogue.
constexpr int32_t kModel = 5;
constexpr int32_t kOtherModel = 7;

// A folder under the system's temporary folder, removed with its content.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The sample catalogue: described in engine_fixture.cpp, where every id the
// tests rely on is set.
catalog::Catalogue sampleCatalogue();

// Path of a per-model file: kind is "udata", "sdata" or "ddata".
std::filesystem::path modelFile(const std::filesystem::path &dir, const char *kind, int32_t model);

// Bytes of a tree file: magic, then each record as (id, v1..v4, children).
struct Record {
    int32_t id;
    int32_t values[4];
    int32_t children;
};
std::string treeFile(const char *magic, std::initializer_list<Record> records);

// Opens catalogues through InitBase and hands the table back in TearDown.
class EngineTest : public ::testing::Test {
protected:
    void TearDown() override;
    // Writes `cat` into the temporary folder.
    void write(const catalog::Catalogue &cat, bool compress = true);
    // InitBase on the temporary folder (FreeBase of any table held before).
    base_ops *open();
    // write + open, failing the test when InitBase fails.
    void openSample();
    void openCatalogue(const catalog::Catalogue &cat, bool compress = true);
    std::string dirText() const { return dir.path().string(); }

    TempDir dir;
    base_ops *ops = nullptr;
};

} // namespace kvtest
