// catalog-view: looks into a catalogue folder through the engine's
// operations table only, the way the program sees it: the summary, the model
// and assembly trees, the parts of an assembly, the two searches of the
// search window, and a picture with its callouts. Output is UTF-8 text;
// tables are tab-separated with a header line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace catalog {

// Runs the tool with its command-line arguments (without the program name);
// returns the exit status.
int runView(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace catalog
