/*
 * Prints the failed allocation's details to stderr, then aborts, so control never returns.
 */
#include "memcheck.h"

#include <cstdio>
#include <cstdlib>

void kv_out_of_memory(const char *expression, const char *module, int line) {
    std::fprintf(stderr, "kolvex: assertion failed: %s, module %s, line %d (out of memory)\n",
                 expression, module, line);
    std::abort();
}
