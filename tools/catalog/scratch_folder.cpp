/*
 * Makes a folder under a random name, trying again when the name is taken, and deletes it with its
 * content on destruction.
 */
#include "scratch_folder.h"

#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace catalog {

namespace {

constexpr int attempts = 100;

std::string randomSuffix(std::mt19937 &random) {
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // sizeof counts the closing NUL: 37 - 2 = 35, the index of the last letter.
    std::uniform_int_distribution<size_t> pick(0, sizeof digits - 2);
    std::string suffix(8, '0');
    for (char &c : suffix) {
        c = digits[pick(random)];
    }
    return suffix;
}

} // namespace

// create_directory reports whether it made the folder: one that exists
// already, whoever made it, is never taken.
ScratchFolder::ScratchFolder(const fs::path &parent, std::string_view prefix) {
    fs::create_directories(parent);
    std::mt19937 random(std::random_device{}());
    for (int i = 0; i < attempts; ++i) {
        const fs::path candidate = parent / (std::string(prefix) + randomSuffix(random));
        if (fs::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    // Reached when all tries hit existing names; other failures throw from create_directory()
    // itself.
    throw fs::filesystem_error("cannot make a scratch folder", parent,
                               std::make_error_code(std::errc::file_exists));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // A destructor must not throw, so a failed removal is passed over.
    fs::remove_all(path_, ignored);
}

} // namespace catalog
