// catalog-dump: turns a catalogue folder back into its source form.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace catalog {

// Runs the tool with its command-line arguments (without the program name);
// returns the exit status.
int runDump(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace catalog
