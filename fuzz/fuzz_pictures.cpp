// Fuzzes the picture file: the head is the magic and the 16,384-entry index,
// the rest the picture blocks (see enginefuzz::headedFile for how an input is
// shaped).
#include "catalog_writer.h"
#include "engine_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::string file =
        enginefuzz::headedFile(data, size, "\x4A\xF6\x33\x5E", catalog::picturesHeaderSize);
    enginefuzz::replace("pics.bin", file);
    enginefuzz::exercise();
    return 0;
}
