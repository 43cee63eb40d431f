/*
 * Builds the path, then leaves opening, magic check and parsing to tree_read_file.
 */
#include "MDLFmodelbase.h"

#include "datafiles.h"

int32_t mdlf_read_models(node_tree *models, const char *dir) {
    char path[DATA_PATH_SIZE];
    if (data_path(path, "%s/models.bin", dir) < 0) {
        return -1;
    }
    return tree_read_file(models, path, "MDLF");
}
