// The engine's speed and memory figures, each beside the baseline it is
// judged against, on the synthetic catalogue (generated on first use into the
// build folder). After the runs a summary prints every figure as a ratio.
//
//   kolvex_bench [benchmark flags]
//   kolvex_bench --measure-rss FOLDER   (internal: one fresh process per
//                                        memory figure)
#include "bench_support.h"
#include "decoders.h"
#include "synthetic_catalogue.h"

#include <gunzip.h>
#include <kolvex.h>
#include <stringpool.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path dataRoot = KOLVEX_BENCH_DATA;
constexpr int32_t smallPartNumbers = 10'000;
constexpr int32_t fullPartNumbers = 1'000'000;

fs::path catalogueDir(int32_t partNumbers) {
    return dataRoot / (partNumbers == smallPartNumbers ? "small" : "full");
}

// The files, or the leading parts of them, that InitBase and model_load keep
// in memory; pics.bin and the parts file stay on disk apart from their index.
struct HeldFile {
    fs::path name;
    size_t limit;
};

std::vector<HeldFile> heldFiles() {
    const std::string model = catalog::modelFileName(synthetic::benchModel) + ".bin";
    const size_t whole = SIZE_MAX;
    return {{"sdata.bin", whole},
            {"ndata.bin", whole},
            {"models.bin", whole},
            {"pics.bin", 4 + 16384 * 20},
            {"nsdata.bin", whole},
            {"ninfo.bin", whole},
            {fs::path("udata") / model, whole},
            {fs::path("sdata") / model, whole},
            {fs::path("ddata") / model, 16384 * 8}};
}

// Each file in a buffer of its own, as fresh allocations like the engine's.
std::vector<std::string> readHeldFiles(const fs::path &dir) {
    std::vector<std::string> buffers;
    for (const HeldFile &file : heldFiles()) {
        bench::gzreadInto(dir / file.name, file.limit, buffers.emplace_back());
    }
    return buffers;
}

size_t totalSize(const std::vector<std::string> &buffers) {
    size_t total = 0;
    for (const std::string &b : buffers) {
        total += b.size();
    }
    return total;
}

// InitBase + model_load of the benchmarked model, or null.
base_ops *openCatalogue(const fs::path &dir) {
    base_ops *ops = InitBase(dir.string().c_str(), 0);
    if (ops != nullptr && ops->model_load(synthetic::benchModel) != 1) {
        FreeBase(ops);
        return nullptr;
    }
    return ops;
}

// The engine keeps process-wide state, so one catalogue is open at a time;
// the benchmarks that query share it.
class SharedEngine {
public:
    static base_ops *open(const fs::path &dir) {
        if (dir_ != dir) {
            close();
            ops_ = openCatalogue(dir);
            dir_ = dir;
        }
        return ops_;
    }
    static void close() {
        FreeBase(ops_);
        ops_ = nullptr;
        dir_.clear();
    }

private:
    static inline base_ops *ops_ = nullptr;
    static inline fs::path dir_;
};

// The baseline runs first: the engine's large arrays ask for large pages,
// and once freed the C library hands their memory to later blocks, which
// would make the baseline's own buffers cheaper.
void BM_ZlibReadSameFiles(benchmark::State &state) {
    const fs::path dir = catalogueDir(fullPartNumbers);
    readHeldFiles(dir); // a warm page cache, as the engine's side has
    for (auto _ : state) {
        std::vector<std::string> buffers = readHeldFiles(dir);
        benchmark::DoNotOptimize(buffers.data());
        // Freeing is left out on both sides (FreeBase is not timed either).
        state.PauseTiming();
        buffers = {};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZlibReadSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InitBaseAndModelLoad(benchmark::State &state) {
    SharedEngine::close();
    const fs::path dir = catalogueDir(fullPartNumbers);
    // Both sides start from a warm page cache.
    readHeldFiles(dir);
    for (auto _ : state) {
        base_ops *ops = openCatalogue(dir);
        if (ops == nullptr) {
            state.SkipWithError("InitBase or model_load failed");
            break;
        }
        state.PauseTiming();
        FreeBase(ops);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitBaseAndModelLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The gzip files among them, compressed, each read whole.
std::vector<std::string> packedHeldFiles(const fs::path &dir) {
    std::vector<std::string> packed;
    for (const HeldFile &file : heldFiles()) {
        std::ifstream in(dir / file.name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (file.limit == SIZE_MAX && bytes.size() > 2 && bytes[0] == '\x1f' &&
            bytes[1] == '\x8b') {
            packed.push_back(std::move(bytes));
        }
    }
    return packed;
}

// Decompression alone, from memory to memory, by each decoder in turn.
void BM_Inflate(benchmark::State &state) {
    const bench::Decoder decoder = bench::allDecoders().at(static_cast<size_t>(state.range(0)));
    const std::vector<std::string> packed = packedHeldFiles(catalogueDir(fullPartNumbers));
    state.SetLabel(bench::decoderName(decoder));
    for (auto _ : state) {
        try {
            for (const std::string &file : packed) {
                benchmark::DoNotOptimize(bench::inflateAll(decoder, file));
            }
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}
BENCHMARK(BM_Inflate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's own split, on one thread: its decoder over the gzip files
// (reading them included), then the parse of the four pools from memory. In
// InitBase the two run side by side.
std::vector<fs::path> poolFiles(const fs::path &dir) {
    const std::string model = catalog::modelFileName(synthetic::benchModel) + ".bin";
    return {dir / "sdata.bin", dir / "ndata.bin", dir / "nsdata.bin", dir / "sdata" / model};
}

// The file at `path` as the engine's decoder gives it; empty when it is no
// intact gzip file.
std::string engineInflate(const fs::path &path) {
    std::string bytes;
    gunzip_stream *in = gunzip_open(path.c_str());
    if (in == nullptr) {
        return bytes;
    }
    static char chunk[1 << 18];
    for (int n; (n = gunzip_read(in, chunk, sizeof chunk)) > 0;) {
        bytes.append(chunk, static_cast<size_t>(n));
    }
    if (gunzip_close(in) != 0) {
        bytes.clear();
    }
    return bytes;
}

void BM_EngineDecompression(benchmark::State &state) {
    const fs::path dir = catalogueDir(fullPartNumbers);
    for (auto _ : state) {
        for (const HeldFile &file : heldFiles()) {
            if (file.limit == SIZE_MAX) {
                benchmark::DoNotOptimize(engineInflate(dir / file.name));
            }
        }
    }
}
BENCHMARK(BM_EngineDecompression)->Unit(benchmark::kMillisecond)->UseRealTime();

// Inflated bytes handed to the pool parser as a data source.
struct MemorySource {
    const std::string *bytes;
    size_t pos = 0;

    static int read(void *source, void *buffer, unsigned n) {
        auto *self = static_cast<MemorySource *>(source);
        const size_t step = std::min<size_t>(n, self->bytes->size() - self->pos);
        std::memcpy(buffer, self->bytes->data() + self->pos, step);
        self->pos += step;
        return static_cast<int>(step);
    }
};

void BM_EnginePoolParse(benchmark::State &state) {
    std::vector<std::string> inflated;
    for (const fs::path &file : poolFiles(catalogueDir(fullPartNumbers))) {
        inflated.push_back(engineInflate(file));
    }
    string_pool *pool = pool_new();
    for (auto _ : state) {
        for (const std::string &bytes : inflated) {
            MemorySource source{&bytes};
            benchmark::DoNotOptimize(
                pool_read_source(pool, MemorySource::read, &source, bytes.size()));
        }
    }
    pool_free(pool);
}
BENCHMARK(BM_EnginePoolParse)->Unit(benchmark::kMillisecond)->UseRealTime();

// Resident memory added by InitBase + model_load, measured in a fresh process
// so that nothing freed by earlier benchmarks is reused.
void BM_ResidentMemory(benchmark::State &state) {
    const fs::path dir = catalogueDir(fullPartNumbers);
    const auto files = static_cast<double>(totalSize(readHeldFiles(dir)));
    double added = 0;
    for (auto _ : state) {
        std::istringstream out;
        try {
            const std::string exe = fs::read_symlink("/proc/self/exe").string();
            out.str(bench::runProgram({exe, "--measure-rss", dir.string()}));
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
        int64_t before = 0;
        int64_t after = 0;
        out >> before >> after;
        added = static_cast<double>(after - before);
    }
    state.counters["engine_MB"] = added / 1e6;
    state.counters["files_MB"] = files / 1e6;
}
BENCHMARK(BM_ResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int measureResident(const char *dir) {
    const int64_t before = bench::residentBytes();
    base_ops *ops = openCatalogue(dir);
    const int64_t after = bench::residentBytes();
    if (ops == nullptr) {
        std::fprintf(stderr, "cannot open the catalogue in %s\n", dir);
        return 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(before), static_cast<long long>(after));
    FreeBase(ops);
    return 0;
}

// Bytes of the part names the substring search visits (the lines without
// their line feeds).
size_t partNameBytes(const fs::path &namesFile) {
    std::ifstream in(namesFile, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return text.size() - static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

void BM_SubstringSearch(benchmark::State &state) {
    const fs::path dir = catalogueDir(fullPartNumbers);
    base_ops *ops = SharedEngine::open(dir);
    if (ops == nullptr) {
        state.SkipWithError("InitBase or model_load failed");
        return;
    }
    const std::string pattern = synthetic::searchPattern();
    static char out[10001];
    int64_t matches = 0;
    for (auto _ : state) {
        substring_search *s = ops->substring_open(pattern.c_str());
        matches = 0;
        while (ops->substring_next(s, out, sizeof out) != 0) {
            ++matches;
        }
        ops->substring_close(s);
    }
    const auto bytes = static_cast<int64_t>(partNameBytes(dir / synthetic::partNamesFile));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_SubstringSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// grep in the C locale cannot fold code page 1251 letters, so it looks for
// the word as the names spell it; both find the same lines.
void BM_GrepFixedCount(benchmark::State &state) {
    const fs::path names = catalogueDir(fullPartNumbers) / synthetic::partNamesFile;
    const std::vector<std::string> argv = {
        "env", "LC_ALL=C", "grep", "-F", "-c", "--", synthetic::exactPattern(), names.string()};
    int64_t matches = 0;
    for (auto _ : state) {
        try {
            matches = std::stoll(bench::runProgram(argv));
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(partNameBytes(names)));
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_GrepFixedCount)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prefixes of 3 to 8 characters of part numbers spread over the pool.
std::vector<std::string> samplePrefixes(base_ops *ops, int32_t partNumbers) {
    std::vector<std::string> prefixes;
    for (int32_t i = 0; i < 1024; ++i) {
        const char *number = ops->ndata_string(1 + i * (partNumbers / 1024));
        prefixes.emplace_back(number == nullptr ? "" : number, 0, 3 + i % 6);
    }
    return prefixes;
}

void BM_NdataPrefixCount(benchmark::State &state) {
    const auto partNumbers = static_cast<int32_t>(state.range(0));
    base_ops *ops = SharedEngine::open(catalogueDir(partNumbers));
    if (ops == nullptr) {
        state.SkipWithError("InitBase or model_load failed");
        return;
    }
    const std::vector<std::string> prefixes = samplePrefixes(ops, partNumbers);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ops->ndata_prefix_count(prefixes[i++ & 1023].c_str()));
    }
}
BENCHMARK(BM_NdataPrefixCount)->Arg(smallPartNumbers)->Arg(fullPartNumbers);

// One step of the iterator over all part numbers of the model; reopened when
// it runs out, which is rare enough not to show.
void BM_NdataIterNext(benchmark::State &state) {
    const auto partNumbers = static_cast<int32_t>(state.range(0));
    base_ops *ops = SharedEngine::open(catalogueDir(partNumbers));
    if (ops == nullptr) {
        state.SkipWithError("InitBase or model_load failed");
        return;
    }
    static char out[10001];
    prefix_iterator *it = ops->ndata_iter_open("");
    if (it == nullptr) {
        state.SkipWithError("ndata_iter_open failed");
        return;
    }
    for (auto _ : state) {
        if (ops->ndata_iter_next(it, out, sizeof out) == 0) {
            ops->ndata_iter_close(it);
            it = ops->ndata_iter_open("");
        }
    }
    ops->ndata_iter_close(it);
}
BENCHMARK(BM_NdataIterNext)->Arg(smallPartNumbers)->Arg(fullPartNumbers);

// Console output as usual, and the figures kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    SummaryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    struct Figure {
        double seconds = 0; // real time per iteration
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            Figure f;
            f.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            for (const auto &[name, counter] : run.counters) {
                f.counters[name] = counter.value;
            }
            // The plain name ("BM_X/1000"), without "/real_time" and the like.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) {
                name += "/" + run.run_name.args;
            }
            // Several repetitions: keep the fastest.
            if (figures_.count(name) == 0 || f.seconds < figures_[name].seconds) {
                figures_[name] = f;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printSummary() const {
        std::printf("\nFigures (goal in brackets)\n");
        ratio("InitBase + model_load", "BM_InitBaseAndModelLoad", "gzread of the same files",
              "BM_ZlibReadSameFiles", "<= 0.5x");
        printSplit();
        if (const auto m = figure("BM_ResidentMemory")) {
            const double engine = m->counters.at("engine_MB");
            const double files = m->counters.at("files_MB");
            std::printf("  resident memory %.1f MB for %.1f MB of uncompressed files: %.2fx "
                        "[<= 1.1x]\n",
                        engine, files, engine / files);
        }
        const auto search = figure("BM_SubstringSearch");
        const auto grep = figure("BM_GrepFixedCount");
        if (search && grep) {
            const double ours = search->counters.at("bytes_per_second") / 1e6;
            const double theirs = grep->counters.at("bytes_per_second") / 1e6;
            std::printf("  substring search %.0f MB/s [>= 1000 MB/s], grep -F -c %.0f MB/s: "
                        "%.2fx of grep; matches %.0f and %.0f\n",
                        ours, theirs, ours / theirs, search->counters.at("matches"),
                        grep->counters.at("matches"));
        }
        scaling("ndata_prefix_count", "BM_NdataPrefixCount");
        scaling("ndata_iter_next step", "BM_NdataIterNext");
    }

private:
    std::optional<Figure> figure(const std::string &name) const {
        const auto it = figures_.find(name);
        return it == figures_.end() ? std::nullopt : std::optional<Figure>(it->second);
    }

    void ratio(const char *what, const char *name, const char *base, const char *baseName,
               const char *goal) const {
        const auto a = figure(name);
        const auto b = figure(baseName);
        if (a && b) {
            std::printf("  %s %.1f ms, %s %.1f ms: %.2fx [%s]\n", what, a->seconds * 1e3, base,
                        b->seconds * 1e3, a->seconds / b->seconds, goal);
        }
    }

    // The decoder in use, the engine's time split and every decoder's time.
    void printSplit() const {
        const auto inflate = figure("BM_EngineDecompression");
        const auto parse = figure("BM_EnginePoolParse");
        if (inflate && parse) {
            std::printf("  engine decoder %s, on one thread: decompression %.1f ms; parsing the "
                        "pools %.1f ms\n",
                        gunzip_decoder(), inflate->seconds * 1e3, parse->seconds * 1e3);
        }
        std::string line;
        for (size_t i = 0; i < bench::allDecoders().size(); ++i) {
            if (const auto f = figure("BM_Inflate/" + std::to_string(i))) {
                line += std::string(line.empty() ? "" : ", ") +
                        bench::decoderName(bench::allDecoders()[i]) + " " +
                        std::to_string(static_cast<int>(f->seconds * 1e3 + 0.5)) + " ms";
            }
        }
        if (!line.empty()) {
            std::printf("  decompression alone, memory to memory: %s\n", line.c_str());
        }
    }

    void scaling(const char *what, const std::string &name) const {
        const auto small = figure(name + "/" + std::to_string(smallPartNumbers));
        const auto full = figure(name + "/" + std::to_string(fullPartNumbers));
        if (small && full) {
            std::printf("  %s %.1f ns at 10k, %.1f ns at 1M part numbers: %.2fx [constant]\n", what,
                        small->seconds * 1e9, full->seconds * 1e9, full->seconds / small->seconds);
        }
    }

    std::map<std::string, Figure> figures_;
};

void prepareCatalogues() {
    for (const auto &[partNumbers, size] : {std::pair{smallPartNumbers, synthetic::Size::small()},
                                            std::pair{fullPartNumbers, synthetic::Size::full()}}) {
        const fs::path dir = catalogueDir(partNumbers);
        if (synthetic::ensure(dir, size)) {
            std::printf("generated %s\n", dir.string().c_str());
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure-rss") == 0) {
        return measureResident(argv[2]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        prepareCatalogues();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "cannot generate the benchmark catalogue: %s\n", e.what());
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    SharedEngine::close();
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
