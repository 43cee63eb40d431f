/* A plain C client of the engine, for builds where the C++ tests do not run
   (the Windows cross-build): opens the catalogue folder given as the only
   argument and prints how many top-level models it has.
   Exit 0 when the folder opens, 1 when InitBase refuses it, 2 on misuse. */
#include "kolvex.h"

#include <stdio.h>

int main(int argc, char **argv) {
    if (argc != 2) {
        fputs("usage: engine_check CATALOGUE-FOLDER\n", stderr);
        return 2;
    }
    base_ops *table = InitBase(argv[1], 0);
    if (table == NULL) {
        printf("%s: not a catalogue\n", argv[1]);
        return 1;
    }
    int models = 0;
    for (int32_t id = table->model_first_child(0); id > 0; id = table->model_next(id)) {
        ++models;
    }
    printf("%s: %d top-level models\n", argv[1], models);
    FreeBase(table);
    return 0;
}
