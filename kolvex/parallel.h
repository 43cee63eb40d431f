/*
 * Running independent pieces of work at the same time: InitBase reads the
 * files that do not depend on each other side by side.
 */
#ifndef KOLVEX_PARALLEL_H
#define KOLVEX_PARALLEL_H

#include <stdint.h>

/* One piece of work: run(arg). */
struct parallel_job {
    void (*run)(void *arg);
    void *arg;
};

/* Runs the `n` jobs, each but the first on a thread of its own and the first
   on the calling thread, and returns once every one has finished: no thread
   is left running. A job whose thread cannot be started runs on the calling
   thread. The jobs must not share anything they change. */
void parallel_run(const parallel_job *jobs, int32_t n);

#endif
