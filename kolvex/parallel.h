/*
 * Running independent pieces of work at the same time: InitBase reads the
 * files that do not depend on each other side by side.
 */
#ifndef KOLVEX_PARALLEL_H
#define KOLVEX_PARALLEL_H

#include <stdint.h>

/* One piece of work: run(arg), about `cost` bytes to read. */
struct parallel_job {
    void (*run)(void *arg);
    void *arg;
    uint64_t cost;
};

enum { PARALLEL_MIN_COST = 256 << 10 }; /* less is read before a thread would have started */

/* Runs the `n` jobs and returns once every one has finished: no thread is
   left running. The jobs from the second on that cost at least
   PARALLEL_MIN_COST run on threads of their own; the first and the cheaper
   ones run on the calling thread, as does a job whose thread cannot be
   started. The jobs must not share anything they change. */
void parallel_run(const parallel_job *jobs, int32_t n);

#endif
