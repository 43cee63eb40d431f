/*
 * The loaded model: its assembly tree (UNTFunitbase.h), its model pool of
 * texts ("sdata/%08i.bin", see stringpool.h) and its parts file
 * (partsfile.h), plus the current parts list. One model is loaded at a time;
 * loading another replaces the three files step by step.
 */
#ifndef KOLVEX_UNITBASE_H
#define KOLVEX_UNITBASE_H

#include "partsfile.h"
#include "tree.h"

#include <stdint.h>

struct string_pool;

/* An assembly and its parts-list number. */
struct list_assembly {
    int32_t list;
    int32_t id;
};

struct unit_base {
    int32_t model;          /* number of the loaded model; -1 when none is */
    node_tree units;        /* assembly tree of the loaded model */
    string_pool *pool;      /* model pool; never null between init and free */
    parts_file parts;       /* parts file of the loaded model */
    int32_t list;           /* current parts list; -1 until parts_select */
    list_assembly *by_list; /* the assemblies of units' index, ascending by list and,
                               for one list, in index order; null when none */
    int32_t by_list_count;  /* entries in by_list */
};

/* No model loaded, no current list, an empty model pool. */
void unitbase_init(unit_base *ub);

/* Releases the tree, the pool and the parts file. */
void unitbase_free(unit_base *ub);

/* Loads model `model` from the data directory `dir`: its assembly tree, then
   its model pool, then its parts file. Returns 1 when it is loaded (at once
   when it already was), 0 on failure. A failure after the assembly tree was
   replaced leaves what was read so far and no model loaded, so a later call
   for any model reads its files again. The current list is kept. */
int32_t unitbase_load(unit_base *ub, const char *dir, int32_t model);

/* The lowest assembly id whose parts-list number is `list`; 0 if none. */
int32_t unitbase_assembly_by_list(const unit_base *ub, int32_t list);

#endif
