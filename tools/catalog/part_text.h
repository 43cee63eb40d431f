// A part's text as the catalogue stores it: the name, a tab, a hidden middle
// text, a line feed and the remark. The program shows the name (the text
// before the first tab) and the remark (what follows the first line feed
// after that tab) and never the middle.
#pragma once

#include <string>
#include <string_view>

namespace catalog {

struct PartText {
    std::string name;
    std::string hidden;
    std::string remark;
};

// name + "\t" + hidden + "\n" + remark; always with both separators, so that
// the program shows exactly the name and the remark.
std::string composePartText(const PartText &parts);

// The program's reading of a stored text: the name is empty when the text
// has no tab; without a line feed after the tab the rest is the remark and
// nothing is hidden. splitPartText(composePartText(p)) == p for texts
// without tabs and line feeds in the name and the middle.
PartText splitPartText(std::string_view text);

} // namespace catalog
