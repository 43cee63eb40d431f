/*
 * Engine entry: the process-wide state, InitBase, FreeBase and the table of
 * 37 operations. Every operation works on the one state below; the modules
 * it calls work on the structures handed to them.
 */
#include "kolvex.h"

#include "datafiles.h"
#include "memcheck.h"
#include "modelbase.h"
#include "stringpool.h"
#include "unitbase.h"

#include <stdlib.h>
#include <string.h>

/* Tag of the model pool strings that the substring search visits. */
enum { SEARCHABLE_TAG = 2 };

/* Everything the engine holds between InitBase and FreeBase. All zero (and
   so releasable) before the first InitBase and after FreeBase. */
static struct engine_state {
    char dir[DATA_PATH_SIZE]; /* data directory, for every later path */
    model_base base;          /* files read by InitBase */
    unit_base unit;           /* the loaded model and the current parts list */
} engine;

/* Releases whatever the engine holds; the state becomes all zero. */
static void engine_release(void) {
    modelbase_free(&engine.base);
    unitbase_free(&engine.unit);
    memset(&engine, 0, sizeof engine);
}

/* Model tree, slots 1-4. */

static int32_t op_model_first_child(int32_t id) {
    return tree_first_child(&engine.base.models, id);
}

static int32_t op_model_next(int32_t id) {
    return tree_next(&engine.base.models, id);
}

static int32_t op_model_values(int32_t id, int32_t *out4) {
    return tree_values(&engine.base.models, id, out4);
}

static int32_t op_model_child_count(int32_t id) {
    return tree_child_count(&engine.base.models, id);
}

/* Pool look-ups: texts stay valid until their pool is replaced. */

static const char *op_sdata_string(int32_t id) {
    return pool_string(engine.base.sdata, id);
}

static const char *op_model_pool_string(int32_t id) {
    return pool_string(engine.unit.pool, id);
}

static const char *op_ndata_string(int32_t id) {
    return pool_string(engine.base.ndata, id);
}

static const char *op_nsdata_string(int32_t id) {
    return pool_string(engine.base.nsdata, id);
}

/* The loaded model and its assembly tree, slots 6-12. */

static int32_t op_model_load(int32_t model) {
    return unitbase_load(&engine.unit, engine.dir, model);
}

static int32_t op_assembly_first_child(int32_t id) {
    return tree_first_child(&engine.unit.units, id);
}

static int32_t op_assembly_next(int32_t id) {
    return tree_next(&engine.unit.units, id);
}

static int32_t op_assembly_values(int32_t id, int32_t *out4) {
    return tree_values(&engine.unit.units, id, out4);
}

static int32_t op_assembly_child_count(int32_t id) {
    return tree_child_count(&engine.unit.units, id);
}

static int32_t op_assembly_parent(int32_t id) {
    return tree_parent(&engine.unit.units, id);
}

static int32_t op_assembly_by_list(int32_t list) {
    return unitbase_assembly_by_list(&engine.unit, list);
}

/* Parts of the loaded model, slots 14-18, 21, 22. */

static int32_t op_parts_select(int32_t list) {
    engine.unit.list = list;
    return 1;
}

static int32_t op_parts_first(void) {
    return parts_first(&engine.unit.parts, engine.unit.list);
}

static int32_t op_parts_next(int32_t part) {
    return parts_next(&engine.unit.parts, engine.unit.list, part);
}

static int32_t op_part_values(int32_t part, int32_t *out4) {
    return part_values(&engine.unit.parts, part, out4);
}

static int32_t op_part_list(int32_t part) {
    return part_list(&engine.unit.parts, part);
}

static int32_t op_part_find_first(int32_t text, int32_t number) {
    return part_find(&engine.unit.parts, 1, text, number);
}

static int32_t op_part_find_next(int32_t, int32_t text, int32_t number) {
    return part_find(&engine.unit.parts, 0, text, number);
}

/* Pictures, slots 23-25. */

static int32_t op_picture_info(int32_t p, int32_t *extra1, int32_t *extra2, int32_t *length,
                               int32_t *count) {
    return picture_info(&engine.base.pictures, p, extra1, extra2, length, count);
}

static int32_t op_picture_data(int32_t p, void *buffer, int32_t size) {
    return picture_data(&engine.base.pictures, p, buffer, size);
}

static int32_t op_picture_callouts(int32_t p, void *buffer) {
    return picture_callouts(&engine.base.pictures, p, buffer);
}

/* Part numbers by prefix and part texts by substring, slots 26-32. */

static int32_t op_ndata_prefix_count(const char *prefix) {
    return pool_prefix_count(engine.base.ndata, prefix);
}

/* Only the part numbers of the loaded model: tag bit (model & 31); with no
   model loaded (-1) that is bit 31. */
static prefix_iterator *op_ndata_iter_open(const char *prefix) {
    int32_t mask = (int32_t)(1u << (engine.unit.model & 31));
    return pool_iter_open(engine.base.ndata, prefix, mask);
}

static int32_t op_ndata_iter_next(prefix_iterator *it, char *out, int32_t out_size) {
    return pool_iter_next(it, out, out_size);
}

static void op_ndata_iter_close(prefix_iterator *it) {
    pool_iter_close(it);
}

static substring_search *op_substring_open(const char *pattern) {
    return pool_search_open(engine.unit.pool, pattern, SEARCHABLE_TAG);
}

static int32_t op_substring_next(substring_search *s, char *out, int32_t out_size) {
    return pool_search_next(s, out, out_size);
}

static void op_substring_close(substring_search *s) {
    pool_search_close(s);
}

/* Info records, slots 33-36. */

static int32_t op_info_exists(int32_t id) {
    return info_exists(&engine.base.info, id);
}

static const info_record *op_info_first(int32_t id) {
    return info_first(&engine.base.info, id);
}

static const info_record *op_info_next(int32_t, const info_record *rec) {
    return info_next(&engine.base.info, rec);
}

static int32_t op_info_values(const info_record *rec, int32_t *out5) {
    return info_values(rec, out5);
}

static const base_ops operations = {
    .reserved = 0,
    .model_first_child = op_model_first_child,
    .model_next = op_model_next,
    .model_values = op_model_values,
    .model_child_count = op_model_child_count,
    .sdata_string = op_sdata_string,
    .model_load = op_model_load,
    .assembly_first_child = op_assembly_first_child,
    .assembly_next = op_assembly_next,
    .assembly_values = op_assembly_values,
    .assembly_child_count = op_assembly_child_count,
    .assembly_parent = op_assembly_parent,
    .assembly_by_list = op_assembly_by_list,
    .assembly_string = op_model_pool_string,
    .parts_select = op_parts_select,
    .parts_first = op_parts_first,
    .parts_next = op_parts_next,
    .part_values = op_part_values,
    .part_list = op_part_list,
    .part_string = op_model_pool_string,
    .ndata_string = op_ndata_string,
    .part_find_first = op_part_find_first,
    .part_find_next = op_part_find_next,
    .picture_info = op_picture_info,
    .picture_data = op_picture_data,
    .picture_callouts = op_picture_callouts,
    .ndata_prefix_count = op_ndata_prefix_count,
    .ndata_iter_open = op_ndata_iter_open,
    .ndata_iter_next = op_ndata_iter_next,
    .ndata_iter_close = op_ndata_iter_close,
    .substring_open = op_substring_open,
    .substring_next = op_substring_next,
    .substring_close = op_substring_close,
    .info_exists = op_info_exists,
    .info_first = op_info_first,
    .info_next = op_info_next,
    .info_values = op_info_values,
    .nsdata_string = op_nsdata_string,
};

/* Opens the catalogue in `dir`: state emptied (a repeated call starts
   afresh), then the files of modelbase_open. Returns a new table that the
   caller hands back to FreeBase, or null when `dir` does not fit the path
   buffer or a required file is missing or damaged; what was read before the
   failure stays until FreeBase. Never changes the host's locale: letter case
   comes from the engine's own code page table. */
KOLVEX_API base_ops *InitBase(const char *dir, int32_t) {
    engine_release();
    if (!dir || strlen(dir) >= sizeof engine.dir) {
        return NULL;
    }
    memcpy(engine.dir, dir, strlen(dir) + 1);
    modelbase_init(&engine.base);
    unitbase_init(&engine.unit);
    if (modelbase_open(&engine.base, engine.dir) < 0) {
        return NULL;
    }
    base_ops *table = (base_ops *)malloc(sizeof *table);
    KV_CHECK_ALLOC(table, "kolvex");
    *table = operations;
    return table;
}

/* Releases every structure of the engine, closes its files and frees
   `table` (null allowed). */
KOLVEX_API void FreeBase(base_ops *table) {
    engine_release();
    free(table);
}
