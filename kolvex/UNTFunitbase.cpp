/*
 * Formats the path (model 42 gives udata/00000042.bin), failing before `units` is touched if it
 * overflows.
 */
#include "UNTFunitbase.h"

#include "datafiles.h"

int32_t untf_read_units(node_tree *units, const char *dir, int32_t model) {
    char path[DATA_PATH_SIZE];
    if (data_path(path, "%s/udata/%08i.bin", dir, model) < 0) {
        return -1;
    }
    return tree_read_file(units, path, "UNTF");
}
