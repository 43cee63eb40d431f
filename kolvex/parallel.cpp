#include "parallel.h"

#include <system_error>
#include <thread>
#include <vector>

void parallel_run(const parallel_job *jobs, int32_t n) {
    std::vector<std::thread> threads;
    threads.reserve(n > 1 ? (size_t)(n - 1) : 0);
    for (int32_t i = 1; i < n; i++) {
        try {
            threads.emplace_back(jobs[i].run, jobs[i].arg);
        } catch (const std::system_error &) {
            jobs[i].run(jobs[i].arg); /* no thread to be had: run it here */
        }
    }
    if (n > 0)
        jobs[0].run(jobs[0].arg);
    for (std::thread &t : threads)
        t.join();
}
