// catalog-make: see make_command.h.
#include "make_command.h"

#include <iostream>
#include <string>
#include <vector>

// The first argument, the program's own name, is dropped; runMake's result becomes the exit
// status.
int main(int argc, char **argv) {
    return catalog::runMake(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
