/*
 * Joins and splits the three fields of a part's text at its two separators.
 */
#include "part_text.h"

namespace catalog {

std::string composePartText(const PartText &parts) {
    return parts.name + "\t" + parts.hidden + "\n" + parts.remark;
}

PartText splitPartText(std::string_view text) {
    PartText parts;
    const size_t tab = text.find('\t');
    if (tab != std::string_view::npos) {
        parts.name = std::string(text.substr(0, tab));
        // The name is cut off before the line feed is sought, so one inside it does not count.
        text.remove_prefix(tab + 1);
    }
    const size_t feed = text.find('\n');
    if (feed != std::string_view::npos) {
        parts.hidden = std::string(text.substr(0, feed));
        text.remove_prefix(feed + 1);
    }
    parts.remark = std::string(text);
    return parts;
}

} // namespace catalog
