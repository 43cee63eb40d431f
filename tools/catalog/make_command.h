// catalog-make: compiles a catalogue source folder into the data files.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace catalog {

// Runs the tool with its command-line arguments (without the program name);
// returns the exit status.
int runMake(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace catalog
