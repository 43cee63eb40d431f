#include "unitbase.h"

#include "UNTFunitbase.h"
#include "datafiles.h"
#include "memcheck.h"
#include "stringpool.h"

#include <algorithm>
#include <stdlib.h>

void unitbase_init(unit_base *ub) {
    ub->model = -1;
    tree_init(&ub->units);
    ub->pool = pool_new();
    parts_init(&ub->parts);
    ub->list = -1;
    ub->by_list = NULL;
    ub->by_list_count = 0;
}

/* Frees the list index; none is held after. */
static void drop_lists(unit_base *ub) {
    free(ub->by_list);
    ub->by_list = NULL;
    ub->by_list_count = 0;
}

/* Sorts the assemblies by parts list for unitbase_assembly_by_list; the
   stable sort keeps the index's ascending ids within one list. */
static void index_lists(unit_base *ub) {
    drop_lists(ub);
    const node_tree *tree = &ub->units;
    if (tree->index_count == 0) {
        return;
    }
    ub->by_list = (list_assembly *)malloc(sizeof *ub->by_list * (size_t)tree->index_count);
    KV_CHECK_ALLOC(ub->by_list, "kolvex");
    for (int32_t i = 0; i < tree->index_count; i++) {
        const tree_slot *slot = &tree->index[i];
        ub->by_list[i] = {tree->nodes[slot->node].values[UNIT_VALUE_PARTS_LIST], slot->id};
    }
    std::stable_sort(
        ub->by_list, ub->by_list + tree->index_count,
        [](const list_assembly &a, const list_assembly &b) { return a.list < b.list; });
    ub->by_list_count = tree->index_count;
}

void unitbase_free(unit_base *ub) {
    drop_lists(ub);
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
    if (data_path(path, "%s/sdata/%08i.bin", dir, model) < 0 ||
        data_read_pool(ub->pool, path) < 0) {
        return -1;
    }
    if (data_path(path, "%s/ddata/%08i.bin", dir, model) < 0) {
        return -1;
    }
    return parts_open(&ub->parts, path); /* closes the previous model's first */
}

int32_t unitbase_load(unit_base *ub, const char *dir, int32_t model) {
    if (model == ub->model && model != -1) {
        return 1;
    }
    const int32_t read = untf_read_units(&ub->units, dir, model);
    index_lists(ub); /* the tree may have changed even when the read failed */
    if (read < 0) {
        return 0;
    }
    if (load_pool_and_parts(ub, dir, model) < 0) {
        ub->model = -1;
        return 0;
    }
    ub->model = model;
    return 1;
}

/* A search of the sorted lists: a pass over the whole tree per call made
   listing thousands of search results slow. */
int32_t unitbase_assembly_by_list(const unit_base *ub, int32_t list) {
    const list_assembly *begin = ub->by_list;
    const list_assembly *end = begin + ub->by_list_count;
    const list_assembly *found = std::lower_bound(
        begin, end, list, [](const list_assembly &a, int32_t wanted) { return a.list < wanted; });
    return found != end && found->list == list ? found->id : 0;
}
