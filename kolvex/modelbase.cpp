#include "modelbase.h"

#include "MDLFmodelbase.h"
#include "datafiles.h"
#include "parallel.h"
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
    if (data_path(path, "%s/%s", dir, name) < 0) {
        return -1;
    }
    return data_read_pool(s, path);
}

/* One of the reads that modelbase_open runs side by side. */
struct base_read {
    model_base *mb;
    const char *dir;
    int32_t result; /* 0, or -1 when a required file is missing or damaged */
};

static void read_sdata(void *arg) {
    base_read *r = (base_read *)arg;
    r->result = read_pool(r->mb->sdata, r->dir, "sdata.bin");
}

/* The largest file, on the calling thread. */
static void read_ndata(void *arg) {
    base_read *r = (base_read *)arg;
    r->result = read_pool(r->mb->ndata, r->dir, "ndata.bin");
}

static void read_nsdata(void *arg) {
    base_read *r = (base_read *)arg;
    r->result = read_pool(r->mb->nsdata, r->dir, "nsdata.bin");
}

static void read_models_and_pictures(void *arg) {
    base_read *r = (base_read *)arg;
    char path[DATA_PATH_SIZE];
    r->result = mdlf_read_models(&r->mb->models, r->dir) < 0 ||
                        data_path(path, "%s/pics.bin", r->dir) < 0 ||
                        pictures_open(&r->mb->pictures, path) < 0
                    ? -1
                    : 0;
}

/* About how many bytes reading "<dir>/<name>" takes. */
static uint64_t read_cost(const char *dir, const char *name) {
    char path[DATA_PATH_SIZE];
    return data_path(path, "%s/%s", dir, name) == 0 ? data_size_hint(path) : 0;
}

/* The optional info records, all of them: the ndata pool's highest id,
   which limits them, is known once every read is done. */
static void read_info(void *arg) {
    base_read *r = (base_read *)arg;
    char path[DATA_PATH_SIZE];
    if (data_path(path, "%s/ninfo.bin", r->dir) == 0) {
        infobase_read_all(&r->mb->info, path);
    }
    r->result = 0;
}

/* The files share nothing, so the large ones are read at the same time. */
int32_t modelbase_open(model_base *mb, const char *dir) {
    base_read reads[5];
    const parallel_job jobs[5] = {
        {read_ndata, &reads[0], 0}, /* on the calling thread anyway */
        {read_sdata, &reads[1], read_cost(dir, "sdata.bin")},
        {read_nsdata, &reads[2], read_cost(dir, "nsdata.bin")},
        {read_models_and_pictures, &reads[3], read_cost(dir, "models.bin")},
        {read_info, &reads[4], read_cost(dir, "ninfo.bin")}};
    for (base_read &r : reads) {
        r = base_read{mb, dir, -1};
    }
    parallel_run(jobs, 5);
    for (const base_read &r : reads) {
        if (r.result < 0) {
            return -1;
        }
    }
    infobase_limit(&mb->info, pool_count(mb->ndata));
    return 0;
}
