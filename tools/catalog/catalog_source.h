// The source form of a catalogue, as the compiler reads it and the dumper
// writes it (docs/catalog-format.md): "catalogue.json" with the model tree,
// the pictures, the info file and the extra sdata and nsdata strings; one
// JSON file per model with its assembly tree; CSV files for parts lists,
// callouts and info records. Texts are held here in code page 1251.
#pragma once

#include "diagnostics.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace catalog {

// The longest position label the program shows and matches (callout marks
// keep the first 10 characters of their label).
constexpr size_t maxLabelLength = 10;
// Model and assembly trees deeper than this are refused by the reader and
// not written by the dumper; real catalogues stay far below.
constexpr int maxTreeDepth = 64;

struct SourcePart {
    SourcePlace place;
    std::string label;  // position label; may be empty
    std::string number; // part number; never empty
    std::string name;
    std::string hidden; // kept in the part's text but not shown
    std::string remark;
};

struct SourcePartsList {
    std::string path; // relative to the source folder, "/" separated
    std::vector<SourcePart> parts;
};

struct SourceCallout {
    SourcePlace place;
    int32_t x = 0;
    int32_t y = 0;
    std::string label; // 1 to 10 characters
};

struct SourcePicture {
    SourcePlace place;
    std::string name;     // how assemblies name it (UTF-8)
    std::string image;    // PNG file, relative to the source folder
    std::string callouts; // callouts CSV file; empty when the picture has none
    std::vector<SourceCallout> records;
    std::string imageBytes; // the PNG bytes, once loaded (loadImages)
};

struct SourceAssembly {
    SourcePlace place;
    std::string name;
    int picture = -1;   // index in SourceCatalogue::pictures; -1 = none
    int partsList = -1; // index in SourceCatalogue::partsLists; -1 = none
    std::vector<SourceAssembly> children;
};

// A node of the model tree: a model (model number above 0) or a group.
struct SourceModel {
    SourcePlace place;
    std::string name;
    int32_t model = 0; // number passed to model_load; 0 for a group
    int32_t yearFrom = 0;
    int32_t yearTo = 0;     // 0 = still made, or unknown
    std::string assemblies; // the model's assembly file; empty for a group
    std::vector<SourceAssembly> tree;
    std::vector<SourceModel> children;
};

struct SourceInfo {
    SourcePlace place;
    std::string number; // part number the record belongs to
    std::string text;   // may be empty
    std::array<int32_t, 3> values{};
};

struct SourceCatalogue {
    std::filesystem::path folder; // where the relative paths start
    std::vector<SourceModel> models;
    std::vector<SourcePicture> pictures;
    std::vector<SourcePartsList> partsLists; // each file once, in the order first named
    std::string infoFile;                    // empty when there are no info records
    std::vector<SourceInfo> info;
    std::vector<std::string> sdata;  // strings beyond the model names
    std::vector<std::string> nsdata; // strings beyond the info texts
};

// The name of the main file of a source folder.
inline constexpr const char *sourceMainFile = "catalogue.json";

// Reads the source in `folder`, every problem reported to `diag`; nullopt
// when there was any error. Image files are not read (see loadImages).
std::optional<SourceCatalogue> readSource(const std::filesystem::path &folder, Diagnostics &diag);

// The files of a source held in memory: relative name ("models/m7.json") to
// bytes.
using SourceFiles = std::map<std::string, std::string, std::less<>>;
// Reads a source from memory as readSource reads it from a folder; a name
// the map lacks reads as a missing file. Image files are not read.
std::optional<SourceCatalogue> readSourceFiles(const SourceFiles &files, Diagnostics &diag);

// Reads each picture's PNG file, looked up first in the source folder, then
// in each of `searchFolders` in turn (generated pictures live outside the
// source). False when one is missing (reported).
bool loadImages(SourceCatalogue &source, const std::vector<std::filesystem::path> &searchFolders,
                Diagnostics &diag);

// The largest source file read, JSON, CSV or picture: larger ones are refused
// before they are read.
inline constexpr std::uintmax_t maxSourceFileSize = std::uintmax_t{256} << 20;

// The bytes of a file; nullopt with `reason` set when it cannot be read. Only
// a regular file whose real path (symbolic links followed) lies inside the
// folder `within` is read, and only up to maxSourceFileSize bytes: a source
// never makes the compiler read elsewhere, wait on a pipe or read a device.
std::optional<std::string> readFileBytes(const std::filesystem::path &path,
                                         const std::filesystem::path &within, std::string &reason);

} // namespace catalog
