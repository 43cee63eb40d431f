// The engine library exports InitBase and FreeBase and nothing else of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Defined dynamic symbols of the library, from `nm -D --defined-only`.
std::set<std::string> exportedSymbols(const std::string &library) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + library + "'";
    FILE *nm = popen(command.c_str(), "r");
    if (!nm) {
        return names;
    }
    char line[1024];
    while (fgets(line, sizeof line, nm)) {
        char address[64], type[8], name[900];
        if (sscanf(line, "%63s %7s %899s", address, type, name) == 3) {
            names.insert(name);
        }
    }
    EXPECT_EQ(pclose(nm), 0) << command;
    return names;
}

// Symbols the linker itself defines in every shared object.
bool linkerDefined(const std::string &name) {
    return name == "_init" || name == "_fini" || name == "_edata" || name == "_end" ||
           name == "__bss_start";
}

TEST(KolvexSymbols, ExportsOnlyInitBaseAndFreeBase) {
    std::set<std::string> ours;
    for (const std::string &name : exportedSymbols(KOLVEX_LIBRARY)) {
        if (!linkerDefined(name)) {
            ours.insert(name);
        }
    }
    EXPECT_EQ(ours, (std::set<std::string>{"FreeBase", "InitBase"}));
}

} // namespace
