// Fuzzes the tree reader: the input becomes the model tree and the assembly
// tree. First byte: bit 0 keeps the input's own magic (else the right one is
// put in front), bit 1 gzips the tree, bit 2 then cuts the gzip stream in half.
#include "catalog_writer.h"
#include "engine_fuzz.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const uint8_t flags = data[0];
    const std::string body(reinterpret_cast<const char *>(data + 1), size - 1);
    const auto file = [&](const char *magic) {
        std::string bytes = flags & 1 ? body : magic + body;
        if (flags & 2) {
            bytes = catalog::gzip(bytes);
            if (flags & 4) {
                bytes.resize(bytes.size() / 2);
            }
        }
        return bytes;
    };
    enginefuzz::replace("models.bin", file("MDLF"));
    enginefuzz::replace("udata/" + catalog::modelFileName(enginefuzz::model) + ".bin",
                        file("UNTF"));
    enginefuzz::exercise();
    return 0;
}
