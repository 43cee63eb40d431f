/*
 * Walks an opened catalogue through the engine's operations table and rebuilds its models,
 * assemblies, parts lists, pictures and info records as source structures. Pictures come first,
 * because assemblies refer to them by their position in the finished list. The engine answers for
 * the model loaded last and the parts list selected last, so the order of load, select and read
 * calls matters. While walking, the reader notes the sdata and nsdata ids it meets; the strings
 * left over at the end become the source's extra strings. An error recorded on the way makes the
 * whole result nullopt.
 */
#include "catalog_dumper.h"

#include "engine_session.h"
#include "part_text.h"
#include "stringpool.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace catalog {

namespace {

// Pads with zeros to at least four digits: 7 gives "0007", while 12345 keeps its five digits.
std::string fourDigits(int32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", n);
    return text;
}

// A pool file read with the engine's own reader.
struct PoolDeleter {
    void operator()(string_pool *pool) const { pool_free(pool); }
};
using Pool = std::unique_ptr<string_pool, PoolDeleter>;

// Null stands for both a file that cannot be opened and one that pool_read refuses. The file is
// closed before the result is looked at, so both outcomes release it.
Pool readPool(const fs::path &path) {
    gzFile file = gzopen(path.string().c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    Pool pool(pool_new());
    const int32_t result = pool_read(pool.get(), file);
    gzclose(file);
    // The conditional is not a plain local name, so the move must be written out; a unique_ptr
    // cannot be copied.
    return result == 0 ? std::move(pool) : nullptr;
}

// Serves one read() call, which moves the collected source out. The engine session and the
// diagnostics are held by reference and must outlive the reader.
class CatalogueReader {
public:
    CatalogueReader(const fs::path &folder, const EngineSession &engine, Diagnostics &diag)
        : folder_(folder), engine_(engine), ops_(engine.ops()), diag_(diag) {
        source_.folder = folder;
    }

    std::optional<SourceCatalogue> read() {
        const Pool sdata = readPool(folder_ / "sdata.bin");
        const Pool ndata = readPool(folder_ / "ndata.bin");
        const Pool nsdata = readPool(folder_ / "nsdata.bin");
        if (!sdata || !ndata || !nsdata) {
            diag_.error({folder_.string(), 0}, "cannot read the string pools");
            return std::nullopt;
        }
        // Must run before readModels: an assembly's picture number is checked against the pictures
        // collected so far.
        readPictures();
        readModels(0, source_.models, 0);
        // Pool ids run from 1 to the count, so the count is also the highest part number id to ask
        // for.
        readInfo(pool_count(ndata.get()));
        // Correct only after both walks, when the sets of used ids are complete.
        source_.sdata = unreferenced(sdata.get(), sdataUsed_);
        source_.nsdata = unreferenced(nsdata.get(), nsdataUsed_);
        // Many problems do not stop the walk, so that one run can report several; the incomplete
        // source is dropped here.
        if (diag_.failed()) {
            return std::nullopt;
        }
        return std::move(source_);
    }

private:
    SourcePlace here() const { return {folder_.string(), 0}; }

    // The strings of a pool that no record names, in id order.
    static std::vector<std::string> unreferenced(const string_pool *pool,
                                                 const std::set<int32_t> &used) {
        // With five strings and ids 1, 2 and 4 in use, the result holds strings 3 and 5. Ids
        // without a string are passed over.
        std::vector<std::string> out;
        for (int32_t id = 1; id <= pool_count(pool); ++id) {
            const char *text = pool_string(pool, id);
            if (text != nullptr && used.count(id) == 0) {
                out.emplace_back(text);
            }
        }
        return out;
    }

    // Depth counts from 0, so exactly maxTreeDepth levels pass. The limit also bounds the
    // recursion when damaged links lead from a child back to an ancestor.
    bool tooDeep(int depth, const char *what) {
        if (depth < maxTreeDepth) {
            return false;
        }
        diag_.error(here(), std::string("the ") + what + " is deeper than " +
                                std::to_string(maxTreeDepth) + " levels");
        return true;
    }

    // Parent 0 stands for the top level. A node is moved into the list only after its children are
    // read, since the recursion fills m.children in place.
    void readModels(int32_t parent, std::vector<SourceModel> &out, int depth) {
        for (int32_t id = ops_.model_first_child(parent); id != 0; id = ops_.model_next(id)) {
            if (tooDeep(depth, "model tree")) {
                return;
            }
            std::array<int32_t, 4> v{};
            ops_.model_values(id, v.data());
            SourceModel m;
            m.name = copyText(ops_.sdata_string(v[0]));
            sdataUsed_.insert(v[0]);
            m.model = v[1];
            m.yearFrom = v[2];
            m.yearTo = v[3];
            if (m.model != 0) {
                // The model's assemblies must be read in full before the descent into its
                // children, because loading a child model replaces the current one.
                readModel(m);
            }
            readModels(id, m.children, depth + 1);
            out.push_back(std::move(m));
        }
    }

    // The assembly and parts operations take no model number and answer for the model loaded here.
    // On failure the tree stays empty and the walk goes on to the other models.
    void readModel(SourceModel &m) {
        if (ops_.model_load(m.model) != 1) {
            diag_.error(here(), "model " + std::to_string(m.model) + " cannot be loaded");
            return;
        }
        m.assemblies = "models/" + std::to_string(m.model) + ".json";
        // Made anew for each model, since list numbers belong to one model: list 1 of two models
        // must give two source lists.
        std::map<int32_t, int> lists; // parts-list number -> source index
        readAssemblies(m.model, 0, m.tree, lists, 0);
    }

    void readAssemblies(int32_t model, int32_t parent, std::vector<SourceAssembly> &out,
                        std::map<int32_t, int> &lists, int depth) {
        for (int32_t id = ops_.assembly_first_child(parent); id != 0; id = ops_.assembly_next(id)) {
            if (tooDeep(depth, "assembly tree")) {
                return;
            }
            std::array<int32_t, 4> v{};
            ops_.assembly_values(id, v.data());
            SourceAssembly a;
            a.name = copyText(ops_.assembly_string(v[0]));
            // Numbers count from 1 and indexes from 0, so picture 3 becomes index 2. A number
            // outside the list leaves the field at its default.
            if (v[2] >= 1 && static_cast<size_t>(v[2]) <= source_.pictures.size()) {
                a.picture = v[2] - 1;
            }
            if (v[3] != 0) {
                // The 0 is a placeholder, overwritten as soon as the list is read. Assemblies
                // naming lists 1, 2 and 1 in the first model get indexes 0, 1 and 0, and list 1 is
                // read once.
                auto [entry, added] = lists.try_emplace(v[3], 0);
                if (added) {
                    entry->second = readPartsList(model, v[3]);
                }
                a.partsList = entry->second;
            }
            readAssemblies(model, id, a.children, lists, depth + 1);
            out.push_back(std::move(a));
        }
    }

    // Gives the list's index in source_.partsLists, which all models share. List 3 of model 12
    // gets the path "parts/12/0003.csv".
    int readPartsList(int32_t model, int32_t number) {
        SourcePartsList list;
        list.path = "parts/" + std::to_string(model) + "/" + fourDigits(number) + ".csv";
        // Has to precede parts_first, which is not told which list to walk.
        ops_.parts_select(number);
        for (int32_t part = ops_.parts_first(); part != 0; part = ops_.parts_next(part)) {
            std::array<int32_t, 4> r{};
            if (ops_.part_values(part, r.data()) != 1) {
                diag_.error(here(), "part " + std::to_string(part) + " of model " +
                                        std::to_string(model) + " cannot be read");
                break;
            }
            // The name, the hidden text and the remark are stored as one string and are taken
            // apart here. That string and the label come from the model's own pool, the part
            // number from the shared ndata.
            const PartText text = splitPartText(copyText(ops_.part_string(r[0])));
            SourcePart p;
            p.name = text.name;
            p.hidden = text.hidden;
            p.remark = text.remark;
            p.number = copyText(ops_.ndata_string(r[1]));
            p.label = copyText(ops_.part_string(r[3]));
            list.parts.push_back(std::move(p));
        }
        source_.partsLists.push_back(std::move(list));
        return static_cast<int>(source_.partsLists.size() - 1);
    }

    // The first pass finds the highest picture number in use, the second reads everything up to
    // it. Gaps are not skipped, because readAssemblies relies on picture p standing at index p -
    // 1.
    void readPictures() {
        int32_t last = 0;
        for (int32_t p = 1; p <= pictureCount; ++p) {
            int32_t length = 0;
            int32_t count = 0;
            ops_.picture_info(p, nullptr, nullptr, &length, &count);
            if (length != 0 || count != 0) {
                last = p;
            }
        }
        for (int32_t p = 1; p <= last; ++p) {
            SourcePicture picture;
            picture.name = fourDigits(p);
            picture.image = "pictures/" + picture.name + ".png";
            const std::optional<PictureEntry> entry = engine_.picture(p);
            std::optional<std::string> image;
            std::optional<std::vector<Callout>> callouts;
            // The tests run from left to right, so the entry is dereferenced only once it is known
            // to exist.
            if (!entry || !(image = engine_.image(p, *entry)) ||
                !(callouts = engine_.callouts(p, *entry))) {
                diag_.error(here(), "picture " + std::to_string(p) + " is damaged");
                return;
            }
            picture.imageBytes = std::move(*image);
            if (!callouts->empty()) {
                picture.callouts = "pictures/" + picture.name + ".csv";
            }
            for (Callout &c : *callouts) {
                picture.records.push_back({{}, c.x, c.y, std::move(c.label)});
            }
            source_.pictures.push_back(std::move(picture));
        }
    }

    // Goes through the records by part number id, starting at 0, and keeps the engine's order
    // among records that share a number.
    void readInfo(int32_t highestNumber) {
        for (int32_t id = 0; id <= highestNumber; ++id) {
            for (const info_record *r = ops_.info_first(id); r != nullptr;
                 r = ops_.info_next(0, r)) {
                std::array<int32_t, 5> v{};
                ops_.info_values(r, v.data());
                SourceInfo info;
                info.number = copyText(ops_.ndata_string(v[0]));
                info.text = copyText(ops_.nsdata_string(v[1]));
                // Keeps read() from listing this text again among the extra nsdata strings.
                nsdataUsed_.insert(v[1]);
                info.values = {v[2], v[3], v[4]};
                source_.info.push_back(std::move(info));
            }
        }
        if (!source_.info.empty()) {
            source_.infoFile = "info.csv";
        }
    }

    const fs::path folder_;
    const EngineSession &engine_;
    const base_ops &ops_;
    Diagnostics &diag_;
    SourceCatalogue source_;
    // Ids of the strings that model names already supply; nsdataUsed_ does the same for info
    // texts.
    std::set<int32_t> sdataUsed_;
    std::set<int32_t> nsdataUsed_;
};

} // namespace

// The session is a local that lives until the reader has finished, as the reader only borrows it.
std::optional<SourceCatalogue> readCatalogue(const fs::path &folder, Diagnostics &diag) {
    const EngineSession engine(folder);
    if (!engine.ok()) {
        diag.error({folder.string(), 0},
                   "the engine cannot open the catalogue (a data file is missing or damaged)");
        return std::nullopt;
    }
    return CatalogueReader(folder, engine, diag).read();
}

} // namespace catalog
