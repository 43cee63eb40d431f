// make_synthetic FOLDER [full|small]: writes the synthetic benchmark catalogue
// into FOLDER unless an up-to-date copy is there already.
#include "synthetic_catalogue.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

// Exits with 2 for a bad command line, 1 when generation throws, and 0 whether the catalogue was
// written or already current.
int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FOLDER [full|small]\n", argv[0]);
        return 2;
    }
    const std::string_view kind = argc == 3 ? argv[2] : "full";
    // Without a second argument kind is "full" and passes, so argv[2] is present whenever the
    // message below prints it.
    if (kind != "full" && kind != "small") {
        std::fprintf(stderr, "unknown size '%s': use full or small\n", argv[2]);
        return 2;
    }
    try {
        // A steady clock keeps system time changes out of the figure, which also covers ensure's
        // up-to-date check.
        const auto start = std::chrono::steady_clock::now();
        const bool written = synthetic::ensure(argv[1], kind == "full" ? synthetic::Size::full()
                                                                       : synthetic::Size::small());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("%s: %s (%.1f s)\n", argv[1], written ? "written" : "up to date", took.count());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "make_synthetic: %s\n", e.what());
        return 1;
    }
    return 0;
}
