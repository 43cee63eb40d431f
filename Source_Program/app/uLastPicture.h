#pragma once

// The picture the catalogue page read last, kept decoded: an assembly shown
// again, or the next one on the same picture, does not read and decode it
// again. Decoding a large picture takes most of the time of showing it.

#include "uCatalog.h"

#include <cstdint>
#include <optional>

class TLastPicture final {
public:
    // What ReadPicture answers for the picture; the answer kept when the
    // last call asked the same.
    const std::optional<RPictureContent> &Read(int32_t picture, bool marksWanted);

private:
    bool held = false; // content answers for picture and marksWanted
    int32_t picture = 0;
    bool marksWanted = false;
    std::optional<RPictureContent> content;
};
