#include "modelbase.h"

#include "MDLFmodelbase.h"
#include "datafiles.h"
#include "stringpool.h"

void modelbase_init(model_base *mb) {
    mb->sdata = pool_new();
    mb->ndata = pool_new();
    mb->nsdata = pool_new();
    tree_init(&mb->models);
    pictures_init(&mb->pictures);
    infobase_init(&mb->info);
}

void modelbase_free(model_base *mb) {
    pool_free(mb->sdata);
    pool_free(mb->ndata);
    pool_free(mb->nsdata);
    mb->sdata = mb->ndata = mb->nsdata = NULL;
    infobase_free(&mb->info);
    tree_empty(&mb->models);
    pictures_close(&mb->pictures);
}

/* Reads "<dir>/<name>" into pool `s`; 0 or -1. */
static int32_t read_pool(string_pool *s, const char *dir, const char *name) {
    char path[DATA_PATH_SIZE];
    if (data_path(path, "%s/%s", dir, name) < 0)
        return -1;
    return data_read_pool(s, path);
}

int32_t modelbase_open(model_base *mb, const char *dir) {
    char path[DATA_PATH_SIZE];
    if (read_pool(mb->sdata, dir, "sdata.bin") < 0 || read_pool(mb->ndata, dir, "ndata.bin") < 0 ||
        mdlf_read_models(&mb->models, dir) < 0)
        return -1;
    if (data_path(path, "%s/pics.bin", dir) < 0 || pictures_open(&mb->pictures, path) < 0)
        return -1;
    if (read_pool(mb->nsdata, dir, "nsdata.bin") < 0)
        return -1;
    if (data_path(path, "%s/ninfo.bin", dir) == 0)
        infobase_read(&mb->info, path, pool_count(mb->ndata));
    return 0;
}
