// Shared driver of the engine's fuzz targets: a small valid catalogue in a
// temporary folder, one of whose files each input replaces; the engine then
// opens it and every operation of the table is exercised within bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace enginefuzz {

// The model the catalogue holds.
constexpr int32_t model = 1;

// Path of the catalogue file `name` (for example "pics.bin" or
// "udata/00000001.bin"); the catalogue is written on first use.
std::filesystem::path file(const std::filesystem::path &name);

// Writes `bytes` as catalogue file `name`.
void replace(const std::filesystem::path &name, std::string_view bytes);

// Shapes a fuzz input into a file with a fixed-size head. First byte: bit 0
// takes the rest as the whole file (short files, cut heads); else the next two
// bytes give how many of the following bytes start the head after `magic`,
// the head is padded with zeros to `headSize` and the remaining bytes follow.
std::string headedFile(const uint8_t *data, size_t size, std::string_view magic, size_t headSize);

// InitBase on the catalogue, model_load(model), every operation, FreeBase.
void exercise();

} // namespace enginefuzz
