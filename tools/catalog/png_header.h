// The size of a PNG image, read from its header.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace catalog {

struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Width and height from the signature and the IHDR chunk; nullopt when the
// bytes do not start like a PNG image.
std::optional<ImageSize> pngSize(std::string_view bytes);

} // namespace catalog
