// Turns a catalogue source into the catalogue's data files (in memory). The
// compiler assigns every string id, tree id, picture number and parts-list
// number itself, in the order the source names things, so the same source
// always gives the same bytes and the dumper's source gives them back:
//
// - sdata: the model tree's names in pre-order, then the extra sdata strings;
// - model tree ids in pre-order; values: sdata id of the name, model number
//   (0 for a group), first year, last year;
// - per model: assembly ids in pre-order; parts lists numbered in the order
//   assemblies first name them; model pool: assembly names in pre-order, then
//   per parts list and row its text (tag 2) and its label;
// - ndata: part numbers as the models' parts lists meet them (models in tree
//   order), tag bit (model & 31) for each model using them; then part numbers
//   only info records name;
// - info records sorted by the ndata id of their part number (stable); nsdata:
//   their texts in that order, then the extra nsdata strings;
// - pictures numbered from 1 in source order; extra1 and extra2 hold the
//   image's width and height.
#pragma once

#include "catalog_source.h"
#include "catalog_writer.h"
#include "diagnostics.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace catalog {

// The whole catalogue; nullopt when the source breaks a limit of the files
// (every problem reported). The source's images must be loaded.
std::optional<Catalogue> compileCatalogue(const SourceCatalogue &source, Diagnostics &diag);

// readSource, loadImages and compileCatalogue in one.
std::optional<Catalogue> compileSourceFolder(const std::filesystem::path &folder,
                                             const std::vector<std::filesystem::path> &imageFolders,
                                             Diagnostics &diag);

} // namespace catalog
