// A minimal PNG encoder for generated test pictures: 8-bit greyscale, one
// IDAT chunk, no interlacing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// PNG file bytes of a width x height greyscale image; `pixels` holds the rows
// top to bottom, width bytes each. Throws std::invalid_argument when the
// sizes do not match.
std::string encodeGreyPng(uint32_t width, uint32_t height, const std::vector<uint8_t> &pixels);

} // namespace bench
