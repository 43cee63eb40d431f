// catalog-dump: see dump_command.h.
#include "dump_command.h"

#include <iostream>
#include <string>
#include <vector>

// The first argument, the program's own name, is dropped; runDump's result becomes the exit
// status.
int main(int argc, char **argv) {
    return catalog::runDump(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
