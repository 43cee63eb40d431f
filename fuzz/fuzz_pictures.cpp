// Fuzzes the picture file. First byte: bit 0 writes the rest as the whole
// file (wrong magic, cut index); else the next two bytes give how many of the
// following bytes start the index after the right magic, the index is padded
// to its full size with zeros and the remaining bytes are the blocks.
#include "engine_fuzz.h"

#include <algorithm>
#include <string>

namespace {
constexpr size_t headSize = 4 + 16384 * 20;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::string file;
    if (data[0] & 1) {
        file = input.substr(1);
    } else {
        const size_t indexBytes = std::min<size_t>(data[1] | data[2] << 8, size - 3);
        file = "\x4A\xF6\x33\x5E" + input.substr(3, indexBytes);
        file.resize(headSize, '\0');
        file += input.substr(3 + indexBytes);
    }
    enginefuzz::replace("pics.bin", file);
    enginefuzz::exercise();
    return 0;
}
