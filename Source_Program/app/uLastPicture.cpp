/*
 * Keeps one answer, an empty one too; the next differing call overwrites what the returned
 * reference shows.
 */
#include "uLastPicture.h"

const std::optional<RPictureContent> &TLastPicture::Read(int32_t number, bool withMarks) {
    if (!held || number != picture || withMarks != marksWanted) {
        content = ReadPicture(number, withMarks);
        picture = number;
        marksWanted = withMarks;
        held = true;
    }
    return content;
}
