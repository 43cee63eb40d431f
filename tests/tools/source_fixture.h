// Small catalogue sources written to temporary folders, and runs of the
// command-line tools with their output captured.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fixture {

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::filesystem::path &path() const { return path_; }
    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Relative file name -> content.
using Files = std::map<std::string, std::string>;

void writeFiles(const std::filesystem::path &folder, const Files &files);
std::string readFile(const std::filesystem::path &path);

// The start of a PNG file of that size: signature, header chunk and end
// chunk. Enough for everything that reads only the header.
std::string pngHeader(int width, int height);

// A valid source: two models (7 and 9) in a group, two pictures (one with
// callouts, one label at two places), three parts lists (one shared by both
// models, one written with semicolons, a byte order mark and quotes), info
// records (one for a part number no list uses), extra sdata and nsdata
// strings.
Files smallSource();

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

using ToolMain = int (*)(const std::vector<std::string> &, std::ostream &, std::ostream &);
ToolRun run(ToolMain tool, const std::vector<std::string> &args);

// The code page 1251 bytes of a UTF-8 text.
std::string cp(const std::string &utf8);

// An engine string, or "<null>".
inline std::string text(const char *s) {
    return s != nullptr ? std::string(s) : std::string("<null>");
}

// Every file below `folder` (relative name -> bytes).
Files readTree(const std::filesystem::path &folder);

} // namespace fixture
