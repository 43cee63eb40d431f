// Feeds a catalogue source, held in memory, through the source reader and
// the compiler. An input is the source's files one after the other, each
// after a line "== name"; a picture's image is a fixed small PNG head, since
// the images' bytes are not what this target reads.
#include "catalog_compiler.h"
#include "catalog_source.h"
#include "diagnostics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The PNG signature and the header chunk of a 64 by 48 picture.
const std::string kPngHead("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x30\x08\x06\0\0\0", 29);

catalog::SourceFiles SplitFiles(std::string_view input) {
    catalog::SourceFiles files;
    constexpr std::string_view mark = "== ";
    std::string *current = nullptr;
    while (!input.empty()) {
        const size_t end = std::min(input.find('\n'), input.size());
        const std::string_view line = input.substr(0, end);
        input.remove_prefix(std::min(end + 1, input.size()));
        if (line.substr(0, mark.size()) == mark) {
            current = &files[std::string(line.substr(mark.size()))];
        } else if (current != nullptr) {
            current->append(line).append("\n");
        }
    }
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const catalog::SourceFiles files =
        SplitFiles(std::string_view(reinterpret_cast<const char *>(data), size));
    catalog::Diagnostics diag;
    std::optional<catalog::SourceCatalogue> source = catalog::readSourceFiles(files, diag);
    if (!source) {
        return 0;
    }
    for (catalog::SourcePicture &picture : source->pictures) {
        picture.imageBytes = kPngHead;
    }
    catalog::compileCatalogue(*source, diag);
    return 0;
}
