/*
 * Reader of the model tree file "models.bin" (gzip or plain), every number a
 * little-endian int32:
 *
 *   OFFSET  SIZE    FIELD
 *   0       4       magic: "MDLF"
 *   4       24 * n  node records in pre-order, root first (tree.h):
 *                   id, four values, number of children
 *
 * The engine hands the four values of a model out unchanged and gives them no
 * meaning of its own.
 */
#ifndef KOLVEX_MDLFMODELBASE_H
#define KOLVEX_MDLFMODELBASE_H

#include "tree.h"

/* Reads "<dir>/models.bin" into `models`. Returns 0; -1 when the file is
   missing or its magic is not "MDLF" (`models` is then unchanged). */
int32_t mdlf_read_models(node_tree *models, const char *dir);

#endif
