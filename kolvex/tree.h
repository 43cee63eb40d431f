/*
 * Trees: the model tree and the assembly tree of the loaded model share one
 * file format, this structure and its look-ups.
 *
 * Tree file (read through the gzip reader; layout of the uncompressed bytes,
 * every number a little-endian int32):
 *
 *   OFFSET  SIZE    FIELD
 *   0       4       magic: four ASCII bytes, "MDLF" or "UNTF" by tree
 *   4       24 * n  node records, the root first, then every node in
 *                   pre-order (a node, then its first child's whole subtree,
 *                   then its second child's, ...)
 *
 * Node record:
 *
 *   OFFSET  SIZE    FIELD
 *   0       4       id: 0 for the root, a distinct positive id otherwise
 *   4       16      values: four int32, meaning given by the tree's owner
 *   20      4       children: number of child records that follow
 *
 * Damaged files are read as far as they describe a tree: a record that the
 * stream does not hold whole is not created, so a node claiming more children
 * than the file holds keeps the ones present; negative counts mean none.
 */
#ifndef KOLVEX_TREE_H
#define KOLVEX_TREE_H

#include "datafiles.h"

#include <stdint.h>
#include <zlib.h>

/* One node. Links are positions in node_tree::nodes; -1 means none. */
struct tree_node {
    int32_t id;          /* as in the file */
    int32_t values[4];   /* as in the file */
    int32_t children;    /* children linked below: the listed ones read */
    int32_t parent;      /* -1 for the root */
    int32_t next;        /* next listed sibling; -1 for the last and the root */
    int32_t first_child; /* -1 for a leaf */
    int32_t last_child;  /* -1 for a leaf */
    int32_t listed;      /* 1 when node_by_id finds this node by its id (the
                            root always); 0 for a node whose id is below 1 or
                            repeats an earlier one: it is left out of its
                            parent's children, so every walk ends */
};

/* Index entry: a listed node's id and position. */
struct tree_slot {
    int32_t id;
    int32_t node;
};

struct node_tree {
    tree_node *nodes;    /* every node read, in file order; nodes[0] is the
                            root; null for an empty tree */
    int32_t count;       /* nodes read; 0 for an empty tree */
    int32_t capacity;    /* nodes allocated */
    int32_t max_id;      /* highest id read; 0 for an empty tree */
    tree_slot *index;    /* listed nodes with a positive id, ascending ids;
                            sized by the nodes read, however large the ids */
    int32_t index_count; /* entries in index */
};

/* An empty tree: answers as a tree holding a zeroed root alone. */
void tree_init(node_tree *tree);

/* Frees every node and the index; the tree becomes empty. */
void tree_empty(node_tree *tree);

/* Reads a tree file from an open gzip stream (which stays open) into `tree`.
   Returns 0; -1 when the first four bytes are not `magic` (the tree is then
   unchanged). Read failures and early ends are not failures: the tree holds
   the records read. Exhaustion ends the process. */
int32_t tree_read(node_tree *tree, gzFile in, const char *magic);

/* tree_read for the bytes that `read` gives from `source`. */
int32_t tree_read_source(node_tree *tree, data_source read, void *source, const char *magic);

/* Reads the file at `path` as above: inflated on a thread of its own while
   it is read (gunzip.h), or when it is no intact gzip file through the gzip
   reader. Returns 0, or -1
   when the file is missing or its magic is wrong (tree unchanged). */
int32_t tree_read_file(node_tree *tree, const char *path, const char *magic);

/* The node with `id`: the root for 0, none for an id below 0, above max_id or
   naming no node. Valid until the tree is emptied or read again. */
const tree_node *tree_node_by_id(const node_tree *tree, int32_t id);

/* Id of the first child of node `id`; 0 for a leaf or a missing node. */
int32_t tree_first_child(const node_tree *tree, int32_t id);

/* Id of the next sibling of node `id`; 0 for a last child, the root or a
   missing node. */
int32_t tree_next(const node_tree *tree, int32_t id);

/* Copies the four values of node `id` into out4 and returns 0; -1 for a
   missing node (out4 untouched). */
int32_t tree_values(const node_tree *tree, int32_t id, int32_t *out4);

/* Number of children of node `id` (those the walk lists); 0 when missing. */
int32_t tree_child_count(const node_tree *tree, int32_t id);

/* Id of the parent of node `id`; 0 for a child of the root, the root and a
   missing node. Walking parents always ends at 0. */
int32_t tree_parent(const node_tree *tree, int32_t id);

#endif
