#pragma once

// A folder of the tool's own, made under a new name that nothing else uses,
// and removed with everything in it when the object goes: a tool never
// removes a folder it did not make.

#include <filesystem>
#include <string_view>

namespace catalog {

class ScratchFolder {
public:
    // Makes "<parent>/<prefix>XXXXXXXX" with a name not taken yet (the parent
    // is made first when missing); throws std::filesystem::filesystem_error
    // when none can be made.
    ScratchFolder(const std::filesystem::path &parent, std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace catalog
