/*
 * Reader of a model's assembly tree "udata/%08i.bin" (gzip or plain; the
 * model number in eight digits with leading zeros), every number a
 * little-endian int32:
 *
 *   OFFSET  SIZE    FIELD
 *   0       4       magic: "UNTF"
 *   4       24 * n  node records in pre-order, root first (tree.h):
 *                   id, four values, number of children
 *
 * The root (id 0) stands for the model itself. Values of an assembly:
 *
 *   INDEX  FIELD
 *   0      name: model pool string id
 *   1      unused
 *   2      picture number, 1-16384 in "pics.bin"; 0 = no picture
 *   3      parts-list number, 1-16383 in the parts file; 0 = no parts list
 */
#ifndef KOLVEX_UNTFUNITBASE_H
#define KOLVEX_UNTFUNITBASE_H

#include "tree.h"

/* Position of the parts-list number among an assembly's values. */
enum { UNIT_VALUE_PARTS_LIST = 3 };

/* Reads "<dir>/udata/<model>.bin" into `units`. Returns 0; -1 when the file
   is missing or its magic is not "UNTF" (`units` is then unchanged). */
int32_t untf_read_units(node_tree *units, const char *dir, int32_t model);

#endif
