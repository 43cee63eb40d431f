// catalog-view: see catalog_viewer.h.
#include "catalog_viewer.h"

#include <iostream>
#include <string>
#include <vector>

// Passes the arguments after the program name to runView and exits with its status.
int main(int argc, char **argv) {
    return catalog::runView(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
