// Fuzzes the parts file. First byte: bit 0 writes the rest as the whole file
// (short files, cut index); else the next two bytes give how many of the
// following bytes start the index, the index is padded to its full size with
// zeros and the remaining bytes are the part records.
#include "catalog_writer.h"
#include "engine_fuzz.h"

#include <algorithm>
#include <string>

namespace {
constexpr size_t indexSize = 16384 * 8;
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
        file = input.substr(3, indexBytes);
        file.resize(indexSize, '\0');
        file += input.substr(3 + indexBytes);
    }
    enginefuzz::replace("ddata/" + catalog::modelFileName(enginefuzz::model) + ".bin", file);
    enginefuzz::exercise();
    return 0;
}
