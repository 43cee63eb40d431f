/*
 * Each helper turns a system or zlib result into a plain value. A failed gzip read or tool run
 * becomes an exception, after the file, pipe or spawn actions it holds are released, while an
 * unreadable memory figure becomes 0. The helpers share no state and can be called in any order.
 */
#include "bench_support.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

extern char **environ;

namespace bench {

int64_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            int64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        // Skipping the rest of the line makes the next word read a key again, never a value.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

size_t gzreadInto(const std::filesystem::path &path, size_t limit, std::string &out) {
    gzFile in = gzopen(path.string().c_str(), "rb");
    if (in == nullptr) {
        throw std::runtime_error("cannot open " + path.string());
    }
    gzbuffer(in, 1 << 17);
    const size_t start = out.size();
    constexpr size_t chunk = 1 << 20;
    int n = 0;
    while (out.size() - start < limit) {
        const size_t want = std::min(chunk, limit - (out.size() - start));
        const size_t at = out.size();
        out.resize(at + want);
        n = gzread(in, out.data() + at, static_cast<unsigned>(want));
        // The string is enlarged before the read, then cut back to what arrived; a negative n
        // counts as 0, so bytes from earlier rounds stay.
        out.resize(at + static_cast<size_t>(std::max(n, 0)));
        if (n <= 0) {
            break;
        }
    }
    gzclose(in);
    if (n < 0) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return out.size() - start;
}

std::string runProgram(const std::vector<std::string> &argv) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::vector<char *> args;
    for (const std::string &a : argv) {
        args.push_back(const_cast<char *>(a.c_str()));
    }
    args.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or the read loop below would never see end of file.
    close(pipeEnds[1]);
    std::string output;
    if (started == 0) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(pipeEnds[0], chunk, sizeof chunk)) > 0) {
            output.append(chunk, static_cast<size_t>(n));
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // Waiting comes after the output is drained, since a child blocked on a full pipe would never
    // exit.
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("running " + argv[0] + " failed");
    }
    return output;
}

} // namespace bench
