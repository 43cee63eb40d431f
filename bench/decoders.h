// Whole-buffer gzip decoders measured side by side on the catalogue's files:
// zlib's inflate, libdeflate and ISA-L. Each inflates every member of a
// gzip file held in memory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bench {

enum class Decoder { Zlib, Libdeflate, Isal };

// "zlib", "libdeflate" or "isa-l".
const char *decoderName(Decoder decoder);

// Every decoder, in the order the benchmark lists them.
const std::vector<Decoder> &allDecoders();

// Inflates the gzip members in `packed` into one block, as the engine does,
// and returns its size. Throws std::runtime_error when a member is damaged or
// cut short.
size_t inflateAll(Decoder decoder, std::string_view packed);

} // namespace bench
