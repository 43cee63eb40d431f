#include "parallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <system_error>

unsigned processors_available(void) {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

void parallel_run(const parallel_job *jobs, int32_t n) {
    std::vector<std::thread> threads;
    threads.reserve(n > 1 ? (size_t)(n - 1) : 0);
    for (int32_t i = 1; i < n; i++) {
        if (jobs[i].cost < PARALLEL_MIN_COST) {
            continue;
        }
        try {
            threads.emplace_back(jobs[i].run, jobs[i].arg);
            continue;
        } catch (const std::system_error &) {
            jobs[i].run(jobs[i].arg); /* no thread to be had: run it here */
        }
    }
    for (int32_t i = 0; i < n; i++) {
        if (i == 0 || jobs[i].cost < PARALLEL_MIN_COST) {
            jobs[i].run(jobs[i].arg);
        }
    }
    for (std::thread &t : threads) {
        t.join();
    }
}

work_queue::work_queue(unsigned threads) {
    for (unsigned i = 0; i < threads; i++) {
        try {
            threads_.emplace_back(&work_queue::serve, this);
        } catch (const std::system_error &) {
            break;
        }
    }
}

work_queue::~work_queue() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    for (std::thread &t : threads_) {
        t.join();
    }
}

void work_queue::post(void (*run)(void *arg), void *arg) {
    if (threads_.empty()) {
        run(arg);
        return;
    }
    std::lock_guard<std::mutex> guard(lock_);
    jobs_.push_back(job{run, arg});
    changed_.notify_all();
}

void work_queue::wait() {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return jobs_.empty() && busy_ == 0; });
}

/* A thread's work: the queued jobs until the queue stops and is empty. */
void work_queue::serve() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) {
            return;
        }
        job next = jobs_.front();
        jobs_.pop_front();
        busy_++;
        guard.unlock();
        next.run(next.arg);
        guard.lock();
        busy_--;
        if (jobs_.empty() && busy_ == 0) {
            changed_.notify_all();
        }
    }
}
