// Puts a compiled catalogue into its folder without ever leaving half a
// catalogue there.
#pragma once

#include "catalog_writer.h"
#include "diagnostics.h"

#include <filesystem>

namespace catalog {

// Writes every data file into a temporary folder inside `folder`, then moves
// them into place and removes the per-model files of models the catalogue no
// longer has. Other files in `folder` are left alone. False (reported) when
// a file cannot be written; the folder then keeps its previous catalogue.
bool installCatalogue(const Catalogue &catalogue, const std::filesystem::path &folder,
                      Diagnostics &diag);

} // namespace catalog
