/*
 * Runs the engine over a small catalogue on disk whose files can be swapped for fuzzed bytes. The
 * folder is made on the first use of any path in it and then serves the whole process, so a
 * replaced file stays replaced until it is written again. Each run opens the folder afresh, calls
 * the engine's functions through its table and closes it. Results are mostly ignored: what counts
 * is that the calls return, and budgets bound the walks along links read from the files.
 */
#include "engine_fuzz.h"

#include "catalog_writer.h"
#include "kolvex.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace enginefuzz {
namespace {

namespace fs = std::filesystem;

// Bounds that keep one input fast whatever the files claim.
constexpr int walkBudget = 20000;
// Sizes claimed by a file beyond this, 1 MiB, are not allocated and the read is left out.
constexpr int32_t largestBuffer = 1 << 20;

// Small but varied: nested models and assemblies, a text with a tab and a line break, pictures
// with and without callouts, and id 1 twice in the info records with another id between. The
// searches in exerciseTexts fit it: "21" starts every ndata string, and "pis" starts "Piston" in
// another case.
catalog::Catalogue smallCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, "Catalogue");
    cat.nsdata.add(1, "Maker");
    cat.ndata.add(1, "2101", 1 << model);
    cat.ndata.add(2, "2101-1000", 1 << model);
    cat.ndata.add(3, "2108", 1 << 3);
    cat.models.children = {{1, {1, 0, 0, 0}, {}}, {2, {2, 0, 0, 0}, {{3, {}, {}}}}};
    catalog::ModelData &m = cat.modelData[model];
    m.pool.add(1, "Engine");
    m.pool.add(2, "Piston\tx\nrepair", 2);
    m.pool.add(3, "1");
    m.assemblies.children = {{10, {1, 0, 1, 1}, {{11, {1, 0, 2, 2}, {}}}}, {20, {1, 0, 0, 3}, {}}};
    m.partsIndex = {{1, {0, 2}}, {2, {2, 1}}, {3, {1, 2}}};
    m.parts = {{2, 1, 0, 3}, {2, 2, 0, 3}, {2, 3, 0, 3}};
    cat.pictures[1] = {{{1, 2, "1"}, {3, 4, "2"}}, "\x89PNG", 0, 0};
    cat.pictures[2] = {{}, "image", 5, 6};
    cat.info = {{1, {1, 2, 3, 4}}, {2, {5, 6, 7, 8}}, {1, {9, 9, 9, 9}}};
    return cat;
}

// The catalogue's folder, in memory where the system has a memory file
// system; made once per process and removed when the fuzzer ends.
struct TempCatalogue {
    fs::path dir;
    TempCatalogue() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "kolvex-fuzz-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why the pattern is a
        // modifiable string and becomes the folder's path.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        dir = pattern;
        catalog::writeCatalogue(dir, smallCatalogue());
    }
    ~TempCatalogue() {
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempCatalogue(const TempCatalogue &) = delete;
    TempCatalogue &operator=(const TempCatalogue &) = delete;
};

const fs::path &catalogueDir() {
    static const TempCatalogue catalogue;
    return catalogue.dir;
}

// Walks either tree, given its functions, from id 0 downwards. Pending nodes are kept in a vector,
// so a deep tree cannot exhaust the call stack. Visits and child links draw on one budget, which
// ends the walk when links form a loop.
void walkTree(int32_t (*first)(int32_t), int32_t (*next)(int32_t), int32_t (*count)(int32_t),
              int32_t (*values)(int32_t, int32_t *), std::vector<int32_t> &seen) {
    std::vector<int32_t> todo{0};
    int budget = walkBudget;
    while (!todo.empty() && budget-- > 0) {
        int32_t id = todo.back();
        todo.pop_back();
        int32_t v[4];
        values(id, v);
        count(id);
        seen.push_back(id);
        for (int32_t c = first(id); c != 0 && budget-- > 0; c = next(c)) {
            todo.push_back(c);
        }
    }
}

void exerciseAssemblies(const base_ops *ops) {
    std::vector<int32_t> seen;
    walkTree(ops->model_first_child, ops->model_next, ops->model_child_count, ops->model_values,
             seen);
    // The model ids must not be taken for assembly ids below.
    seen.clear();
    walkTree(ops->assembly_first_child, ops->assembly_next, ops->assembly_child_count,
             ops->assembly_values, seen);
    // Each node may cost a parent walk of up to 20,000 steps, so only the first 200 are tried.
    for (size_t i = 0; i < seen.size() && i < 200; i++) {
        int32_t v[4] = {};
        ops->assembly_values(seen[i], v);
        ops->assembly_by_list(v[3]);
        ops->assembly_string(v[0]);
        int steps = 0;
        for (int32_t p = seen[i]; p != 0 && steps < walkBudget; p = ops->assembly_parent(p)) {
            steps++;
        }
        if (steps == walkBudget) {
            std::abort(); // a parent walk that never ends
        }
    }
}

void exerciseParts(const base_ops *ops) {
    // One budget for all the lists together; the searches by number further down get a fresh one
    // each.
    int budget = walkBudget;
    for (int32_t list : {-1, 0, 1, 2, 3, 100, 16383, 16384}) {
        ops->parts_select(list);
        for (int32_t p = ops->parts_first(); p != 0 && budget-- > 0; p = ops->parts_next(p)) {
            int32_t v[4];
            ops->part_values(p, v);
            ops->part_list(p);
        }
    }
    for (int32_t number : {-1, 1, 2}) {
        budget = walkBudget;
        for (int32_t h = ops->part_find_first(-1, number); h != 0 && budget-- > 0;
             h = ops->part_find_next(0, -1, number)) {
            int32_t v[4];
            ops->part_values(h, v);
        }
    }
}

void exercisePictures(const base_ops *ops) {
    std::vector<char> buffer;
    // The first pictures and the last: where the fuzzed entries lie.
    for (int32_t p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16384, 16385}) {
        int32_t extra1, extra2, length = 0, count = 0;
        if (ops->picture_info(p, &extra1, &extra2, &length, &count) != 0 ||
            (length == 0 && count == 0))
            continue;
        // The length is the file's own claim and may be negative or huge, so it is checked before
        // it becomes a buffer size.
        if (length >= 0 && length <= largestBuffer) {
            buffer.assign(static_cast<size_t>(length), 0);
            ops->picture_data(p, buffer.data(), length);
        }
        // Twenty bytes per callout, so up to 52,428 callouts are read. The extra byte keeps the
        // buffer from being empty when there are none.
        if (count >= 0 && count <= largestBuffer / 20) {
            buffer.assign(static_cast<size_t>(count) * 20 + 1, 0);
            ops->picture_callouts(p, buffer.data());
        }
    }
}

void exerciseTexts(const base_ops *ops) {
    char out[64];
    prefix_iterator *it = ops->ndata_iter_open("21");
    if (it) {
        while (ops->ndata_iter_next(it, out, sizeof out) != 0) {
        }
        ops->ndata_iter_close(it);
    }
    substring_search *s = ops->substring_open("pis");
    while (ops->substring_next(s, out, sizeof out) != 0) {
    }
    ops->substring_close(s);
    ops->ndata_prefix_count("2");
    // The ids run from below to above those in the small catalogue, so missing ones are looked up
    // too.
    for (int32_t id = -1; id <= 4; id++) {
        ops->sdata_string(id);
        ops->ndata_string(id);
        ops->nsdata_string(id);
        ops->info_exists(id);
        int budget = walkBudget;
        for (const info_record *r = ops->info_first(id); r && budget-- > 0;
             r = ops->info_next(0, r)) {
            int32_t v[5];
            ops->info_values(r, v);
        }
    }
}

} // namespace

fs::path file(const fs::path &name) {
    return catalogueDir() / name;
}

void replace(const fs::path &name, std::string_view bytes) {
    catalog::writeFile(file(name), bytes);
}

void exercise() {
    base_ops *ops = InitBase(catalogueDir().string().c_str(), 0);
    if (ops) {
        // The result is not checked, so the calls below also run on a model that failed to load.
        ops->model_load(model);
        exerciseAssemblies(ops);
        exerciseParts(ops);
        exercisePictures(ops);
        exerciseTexts(ops);
    }
    FreeBase(ops);
}

// Builds a file from at least three input bytes. An odd first byte means that the rest is the file
// as it stands; an even one builds a head that starts with `magic`, so that inputs get past a
// check of it more easily.
std::string headedFile(const uint8_t *data, size_t size, std::string_view magic, size_t headSize) {
    const std::string input(reinterpret_cast<const char *>(data), size);
    if (data[0] & 1) {
        return input.substr(1);
    }
    // Bytes 1 and 2 give the number of head bytes, low byte first, cut to what the input still
    // holds.
    const size_t headBytes = std::min<size_t>(data[1] | data[2] << 8, size - 3);
    std::string file = std::string(magic) + input.substr(3, headBytes);
    // Pads or cuts the head so that the body starts at `headSize`. With a 4-byte magic, a head
    // size of 16 and 2 head bytes, 10 zeros follow.
    file.resize(headSize, '\0');
    return file + input.substr(3 + headBytes);
}

} // namespace enginefuzz
