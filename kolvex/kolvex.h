/*
 * kolvex: the catalogue data engine.
 *
 * InitBase opens the catalogue in a data directory and hands out the table of
 * 37 operations; FreeBase releases everything. All other access goes through
 * the table. Texts are zero-terminated code page 1251 strings; texts returned
 * by the engine belong to it and stay valid until their pool is replaced (the
 * model pool by a model_load of another model, the others until FreeBase).
 * Iterators and searches are freed through their matching close operation.
 * The engine is single-threaded: call it from one thread only.
 */
#ifndef KOLVEX_H
#define KOLVEX_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(KOLVEX_BUILDING)
#define KOLVEX_API __declspec(dllexport)
#else
#define KOLVEX_API __declspec(dllimport)
#endif
#else
#define KOLVEX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct prefix_iterator prefix_iterator;   /* opaque */
typedef struct substring_search substring_search; /* opaque */
typedef struct info_record info_record;           /* opaque, owned by the engine */

/* The slot numbers stand in one column. */
/* clang-format off */
typedef struct base_ops {
    int32_t reserved;                                                          /* always 0 */
    int32_t (*model_first_child)(int32_t id);                                  /*  1 */
    int32_t (*model_next)(int32_t id);                                         /*  2 */
    int32_t (*model_values)(int32_t id, int32_t *out4);                        /*  3 */
    int32_t (*model_child_count)(int32_t id);                                  /*  4 */
    const char *(*sdata_string)(int32_t id);                                   /*  5 */
    int32_t (*model_load)(int32_t model);                                      /*  6 */
    int32_t (*assembly_first_child)(int32_t id);                               /*  7 */
    int32_t (*assembly_next)(int32_t id);                                      /*  8 */
    int32_t (*assembly_values)(int32_t id, int32_t *out4);                     /*  9 */
    int32_t (*assembly_child_count)(int32_t id);                               /* 10 */
    int32_t (*assembly_parent)(int32_t id);                                    /* 11 */
    int32_t (*assembly_by_list)(int32_t list);                                 /* 12 */
    const char *(*assembly_string)(int32_t id);                                /* 13 */
    int32_t (*parts_select)(int32_t list);                                     /* 14 */
    int32_t (*parts_first)(void);                                              /* 15 */
    int32_t (*parts_next)(int32_t part);                                       /* 16 */
    int32_t (*part_values)(int32_t part, int32_t *out4);                       /* 17 */
    int32_t (*part_list)(int32_t part);                                        /* 18 */
    const char *(*part_string)(int32_t id);                                    /* 19 */
    const char *(*ndata_string)(int32_t id);                                   /* 20 */
    int32_t (*part_find_first)(int32_t text, int32_t number);                  /* 21 */
    int32_t (*part_find_next)(int32_t reserved, int32_t text, int32_t number); /* 22 */
    int32_t (*picture_info)(int32_t p, int32_t *extra1, int32_t *extra2, int32_t *length,
                            int32_t *count);                                   /* 23 */
    int32_t (*picture_data)(int32_t p, void *buffer, int32_t size);            /* 24 */
    int32_t (*picture_callouts)(int32_t p, void *buffer);                      /* 25 */
    int32_t (*ndata_prefix_count)(const char *prefix);                         /* 26 */
    prefix_iterator *(*ndata_iter_open)(const char *prefix);                   /* 27 */
    int32_t (*ndata_iter_next)(prefix_iterator *it, char *out, int32_t out_size); /* 28 */
    void (*ndata_iter_close)(prefix_iterator *it);                             /* 29 */
    substring_search *(*substring_open)(const char *pattern);                  /* 30 */
    int32_t (*substring_next)(substring_search *s, char *out, int32_t out_size); /* 31 */
    void (*substring_close)(substring_search *s);                              /* 32 */
    int32_t (*info_exists)(int32_t id);                                        /* 33 */
    const info_record *(*info_first)(int32_t id);                              /* 34 */
    const info_record *(*info_next)(int32_t reserved, const info_record *rec); /* 35 */
    int32_t (*info_values)(const info_record *rec, int32_t *out5);             /* 36 */
    const char *(*nsdata_string)(int32_t id);                                  /* 37 */
} base_ops;
/* clang-format on */

/* Opens the catalogue in `dir`. Returns a new table, or NULL on any failure
   (a missing or damaged sdata.bin, ndata.bin, models.bin, pics.bin or
   nsdata.bin). `reserved` is ignored; pass 0. */
KOLVEX_API base_ops *InitBase(const char *dir, int32_t reserved);

/* Releases every structure of the engine, closes its files and frees `table`.
   NULL is allowed. The table must not be used afterwards. */
KOLVEX_API void FreeBase(base_ops *table);

#ifdef __cplusplus
}
#endif

#endif
