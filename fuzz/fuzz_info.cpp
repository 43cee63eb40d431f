// Fuzzes the info records: the input is "ninfo.bin" as it is.
#include "engine_fuzz.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    enginefuzz::replace("ninfo.bin", std::string(reinterpret_cast<const char *>(data), size));
    enginefuzz::exercise();
    return 0;
}
