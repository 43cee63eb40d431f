/*
 * The catalogue-wide base that InitBase opens from the data directory: the
 * sdata pool ("sdata.bin"), the ndata pool of part numbers
 * ("ndata.bin"), the model tree ("models.bin", MDLFmodelbase.h), the picture
 * file ("pics.bin", pictures.h), the nsdata pool ("nsdata.bin") and the
 * optional info records ("ninfo.bin", infobase.h). The pools are string pool
 * files (stringpool.h). The required files are read side by side on threads
 * of their own, all finished before modelbase_open returns.
 */
#ifndef KOLVEX_MODELBASE_H
#define KOLVEX_MODELBASE_H

#include "infobase.h"
#include "pictures.h"
#include "tree.h"

#include <stdint.h>

struct string_pool;

struct model_base {
    string_pool *sdata;    /* "sdata.bin"; never null between init and free */
    string_pool *ndata;    /* "ndata.bin": part numbers, tags are model bit sets */
    string_pool *nsdata;   /* "nsdata.bin" */
    node_tree models;      /* "models.bin" */
    picture_file pictures; /* "pics.bin", open until modelbase_free */
    info_base info;        /* "ninfo.bin"; empty without the file */
};

/* Empty pools, an empty model tree, no picture file, no info records. */
void modelbase_init(model_base *mb);

/* Releases everything and closes the picture file. */
void modelbase_free(model_base *mb);

/* Reads the files of `dir`. Returns 0; -1 when one of the required files is
   missing or damaged (what was read stays, the info records are not read). */
int32_t modelbase_open(model_base *mb, const char *dir);

#endif
