// The engine opened on one catalogue folder for the lifetime of the object.
// The engine keeps process-wide state: only one session may exist at a time.
#pragma once

#include "catalog_writer.h"
#include "kolvex.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace catalog {

// A copy of an engine string, which lives only until its pool is replaced;
// empty for null.
inline std::string copyText(const char *text) {
    return text != nullptr ? std::string(text) : std::string();
}

struct PictureEntry {
    int32_t length = 0; // image bytes
    int32_t count = 0;  // callout records
};

class EngineSession {
public:
    // Opens the catalogue in `folder`; ok() tells whether the engine took it.
    explicit EngineSession(const std::filesystem::path &folder);
    ~EngineSession();
    EngineSession(const EngineSession &) = delete;
    EngineSession &operator=(const EngineSession &) = delete;

    bool ok() const { return ops_ != nullptr; }
    // The operations table; only while ok().
    const base_ops &ops() const { return *ops_; }

    // The index entry of picture `p`; nullopt for a number outside 1-16384
    // or an entry that claims more bytes than "pics.bin" holds, so that no
    // buffer is sized from a damaged count.
    std::optional<PictureEntry> picture(int32_t p) const;
    // The image bytes of picture `p`; nullopt when they cannot be read.
    std::optional<std::string> image(int32_t p, const PictureEntry &entry) const;
    // The callout records of picture `p`, labels cut at their first zero
    // byte; nullopt when they cannot be read.
    std::optional<std::vector<Callout>> callouts(int32_t p, const PictureEntry &entry) const;

private:
    base_ops *ops_ = nullptr;
    uintmax_t picturesSize_ = 0;
};

} // namespace catalog
