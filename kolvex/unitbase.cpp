#include "unitbase.h"

#include "UNTFunitbase.h"
#include "datafiles.h"
#include "stringpool.h"

void unitbase_init(unit_base *ub) {
    ub->model = -1;
    tree_init(&ub->units);
    ub->pool = pool_new();
    parts_init(&ub->parts);
    ub->list = -1;
}

void unitbase_free(unit_base *ub) {
    tree_empty(&ub->units);
    pool_free(ub->pool);
    ub->pool = NULL;
    parts_close(&ub->parts);
    ub->model = -1;
    ub->list = -1;
}

/* Reads the model pool and opens the parts file of `model`; 0 or -1. */
static int32_t load_pool_and_parts(unit_base *ub, const char *dir, int32_t model) {
    char path[DATA_PATH_SIZE];
    if (data_path(path, "%s/sdata/%08i.bin", dir, model) < 0 || data_read_pool(ub->pool, path) < 0)
        return -1;
    if (data_path(path, "%s/ddata/%08i.bin", dir, model) < 0)
        return -1;
    return parts_open(&ub->parts, path); /* closes the previous model's first */
}

int32_t unitbase_load(unit_base *ub, const char *dir, int32_t model) {
    if (model == ub->model && model != -1)
        return 1;
    if (untf_read_units(&ub->units, dir, model) < 0)
        return 0;
    if (load_pool_and_parts(ub, dir, model) < 0) {
        ub->model = -1;
        return 0;
    }
    ub->model = model;
    return 1;
}

int32_t unitbase_assembly_by_list(const unit_base *ub, int32_t list) {
    return tree_lowest_id_with_value(&ub->units, UNIT_VALUE_PARTS_LIST, list);
}
