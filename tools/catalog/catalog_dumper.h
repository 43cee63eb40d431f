// Reads a catalogue folder back into its source form, through the engine's
// operations table (trees, parts, pictures, info records) and the engine's
// own pool reader (the strings no record refers to).
#pragma once

#include "catalog_source.h"
#include "diagnostics.h"

#include <filesystem>
#include <optional>

namespace catalog {

// The source of the catalogue in `folder`, images included, with the file
// names the dump will use: "models/<model>.json", "parts/<model>/<list>.csv",
// "pictures/<picture>.png" and ".csv", "info.csv". nullopt (reported) when
// the engine cannot open the catalogue or a model cannot be loaded.
std::optional<SourceCatalogue> readCatalogue(const std::filesystem::path &folder,
                                             Diagnostics &diag);

} // namespace catalog
