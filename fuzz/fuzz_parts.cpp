// Fuzzes the parts file: the head is the 16,384-entry index, the rest the
// part records (see enginefuzz::headedFile for how an input is shaped).
#include "catalog_writer.h"
#include "engine_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::string file = enginefuzz::headedFile(data, size, "", catalog::partsIndexSize);
    enginefuzz::replace("ddata/" + catalog::modelFileName(enginefuzz::model) + ".bin", file);
    enginefuzz::exercise();
    return 0;
}
