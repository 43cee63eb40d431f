/*
 * Checks the fixed start of a PNG and reads two big-endian numbers behind it.
 */
#include "png_header.h"

#include <cstdint>

namespace catalog {

namespace {

uint32_t bigEndian(std::string_view b, size_t offset) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        // Without the cast a byte from 0x80 up could be sign-extended and spoil the higher bits.
        v = v << 8 | static_cast<uint8_t>(b[offset + i]);
    }
    return v;
}

} // namespace

std::optional<ImageSize> pngSize(std::string_view bytes) {
    // Signature (8 bytes), then the IHDR chunk: length 13, type, width, height.
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // 33 is the signature plus a whole IHDR chunk, 8 + 4 + 4 + 13 + 4; testing it first keeps the
    // reads in bounds.
    if (bytes.size() < 33 || bytes.substr(0, 8) != signature || bigEndian(bytes, 8) != 13 ||
        bytes.substr(12, 4) != "IHDR") {
        return std::nullopt;
    }
    const uint32_t width = bigEndian(bytes, 16);
    const uint32_t height = bigEndian(bytes, 20);
    // The upper limit keeps the casts below from changing the value.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) {
        return std::nullopt;
    }
    return ImageSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

} // namespace catalog
