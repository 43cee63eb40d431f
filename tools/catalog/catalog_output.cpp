#include "catalog_output.h"

#include "scratch_folder.h"

#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace catalog {

namespace {

// Folders of the per-model files; every file in them named like
// "00000012.bin" belongs to the catalogue.
const char *const modelFolders[] = {"udata", "sdata", "ddata"};

bool isModelFileName(const std::string &name) {
    if (name.size() != 12 || name.substr(8) != ".bin") {
        return false;
    }
    return name.find_first_not_of("0123456789") == 8;
}

// Moves every file below `from` to the same place below `to`.
void moveFiles(const fs::path &from, const fs::path &to) {
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path target = to / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        fs::rename(entry.path(), target);
    }
}

void removeStaleModelFiles(const Catalogue &catalogue, const fs::path &folder) {
    std::set<std::string> current;
    for (const auto &[model, data] : catalogue.modelData) {
        current.insert(modelFileName(model) + ".bin");
    }
    for (const char *name : modelFolders) {
        const fs::path sub = folder / name;
        if (!fs::is_directory(sub)) {
            continue;
        }
        for (const fs::directory_entry &entry : fs::directory_iterator(sub)) {
            const std::string file = entry.path().filename().string();
            if (entry.is_regular_file() && isModelFileName(file) && current.count(file) == 0) {
                fs::remove(entry.path());
            }
        }
    }
}

} // namespace

// The files are written into a staging folder of a new name inside the
// target (on its file system, so that they move by renaming) and moved into
// place once all are written.
bool installCatalogue(const Catalogue &catalogue, const fs::path &folder, Diagnostics &diag) {
    std::optional<ScratchFolder> staging;
    try {
        staging.emplace(folder, ".catalogue-new-");
        writeCatalogue(staging->path(), catalogue);
    } catch (const std::exception &e) {
        diag.error(std::string("cannot write the catalogue: ") + e.what());
        return false;
    }
    try {
        moveFiles(staging->path(), folder);
        removeStaleModelFiles(catalogue, folder);
    } catch (const std::exception &e) {
        diag.error(std::string("cannot move the catalogue into place: ") + e.what());
        return false;
    }
    return true;
}

} // namespace catalog
