/*
 * Running independent pieces of work at the same time: InitBase reads the
 * files that do not depend on each other side by side, and a large pool
 * file is read by several threads (work_queue).
 */
#ifndef KOLVEX_PARALLEL_H
#define KOLVEX_PARALLEL_H

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdint.h>
#include <thread>
#include <vector>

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

/* Processors this process may run on (its affinity, where the system tells
   it), at least 1. */
unsigned processors_available(void);

/* Threads that run the jobs posted to them as they come, in no set order.
   The destructor waits for every job and joins the threads. */
class work_queue {
public:
    explicit work_queue(unsigned threads);
    ~work_queue();
    work_queue(const work_queue &) = delete;
    work_queue &operator=(const work_queue &) = delete;

    /* Queues run(arg); runs it here when no thread could be started. */
    void post(void (*run)(void *arg), void *arg);
    /* Returns once every job posted has finished. */
    void wait();

private:
    struct job {
        void (*run)(void *arg);
        void *arg;
    };
    void serve();

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<job> jobs_;  /* guarded */
    unsigned busy_ = 0;     /* jobs taken and not finished; guarded */
    bool stopping_ = false; /* guarded */
    std::vector<std::thread> threads_;
};

#endif
