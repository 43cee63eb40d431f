/*
 * Starts threads for the costly jobs first, so they overlap with the cheap ones run here, and
 * joins them last.
 */
#include "parallel.h"

#include <system_error>
#include <thread>
#include <vector>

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
    // The cost test mirrors the one above, so a job already run in the catch block is not run
    // twice.
    for (int32_t i = 0; i < n; i++) {
        if (i == 0 || jobs[i].cost < PARALLEL_MIN_COST) {
            jobs[i].run(jobs[i].arg);
        }
    }
    for (std::thread &t : threads) {
        t.join();
    }
}
