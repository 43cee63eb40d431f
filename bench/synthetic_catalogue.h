// A large catalogue made up from a fixed seed, for the engine benchmarks.
// The same size always gives the same files.
#pragma once

#include "catalog_writer.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace synthetic {

struct Size {
    int32_t partNumbers; // strings of the ndata pool
    int32_t partNames;   // part texts (tag 2) in the benchmarked model's pool
    int32_t partsLists;  // parts lists of the benchmarked model, 1 to 16,383
    int32_t partRecords; // part records of the benchmarked model
    int32_t pictures;    // pictures in pics.bin, 1 to 16,384
    int32_t callouts;    // callouts per picture
    int32_t infoRecords; // records in ninfo.bin
    int32_t smallModels; // further models with a few parts each

    // The catalogue the benchmarks measure: a million part numbers.
    static Size full();
    // The same shape with ten thousand part numbers, for scaling figures.
    static Size small();
};

// The model whose files carry the sizes above; the others are small.
constexpr int32_t benchModel = 1;

// A code page 1251 search pattern in mixed letter case; about 1% of the part
// names contain it, ignoring case.
std::string searchPattern();

// The same word as the part names spell it, for byte-exact tools.
std::string exactPattern();

// The part names of the benchmarked model, one per line (cp1251), written
// beside the catalogue files.
constexpr const char *partNamesFile = "part_names.txt";

// The records of parts list `list` (1 to `lists`) when `records` are spread
// evenly over the lists in order: each list starts where the one before ends.
catalog::PartsRange listRecords(int32_t list, int32_t lists, int32_t records);

// Writes the catalogue of `size` into `dir` unless a complete one of the same
// size and generator version is there already. Returns true when it wrote.
bool ensure(const std::filesystem::path &dir, const Size &size);

} // namespace synthetic
