// Writes a catalogue source as files: the inverse of readSource.
#pragma once

#include "catalog_source.h"
#include "diagnostics.h"

#include <filesystem>

namespace catalog {

// Writes "catalogue.json" and every file the source names (model files,
// parts lists, callouts, info records, images) below `folder`, texts
// converted to UTF-8. False (reported) when a file cannot be written.
bool writeSource(const SourceCatalogue &source, const std::filesystem::path &folder,
                 Diagnostics &diag);

} // namespace catalog
