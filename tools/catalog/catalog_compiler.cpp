/*
 * Turns a source catalogue into the numbered records of the program's data files, or reports why
 * it cannot. Compiler::run walks the model tree, and for each real model its assemblies and parts,
 * then the info records and the pictures. Texts become pool ids in the order they are first met,
 * so the order of these steps decides the ids. The sdata, ndata and nsdata pools are shared by the
 * whole catalogue, while each model has a pool and a parts-list numbering of its own. Errors are
 * gathered along the way and drop the result at the end.
 */
#include "catalog_compiler.h"

#include "part_names.h"
#include "part_text.h"
#include "png_header.h"
#include "text_codec.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace catalog {

namespace {

constexpr size_t maxPictures = pictureCount;
// The program makes one widget per mark and makes no more than this many on
// a picture; tens of thousands would take it down.
constexpr size_t maxCalloutsPerPicture = 2000;
// Parts lists are numbered from 1 and 0 means that an assembly has none, so one entry of the index
// is not available.
constexpr size_t maxPartsLists = partsIndexEntries - 1;
// Given to composed part texts only; a text that also serves as a label or assembly name keeps it,
// as intern merges tags.
constexpr int32_t searchableTag = 2;

// Hands out pool ids in the order texts are first met; the empty text is
// id 0, the string every pool has.
class PoolBuilder {
public:
    int32_t intern(const std::string &text, int32_t tag = 0) {
        if (text.empty()) {
            return 0;
        }
        auto [entry, added] = entries_.try_emplace(text, Entry{next_, tag});
        if (added) {
            ++next_;
        }
        // A text met again keeps its id and gathers tags: a part number used in models 7 and 9
        // ends with 128 | 512 = 640.
        entry->second.tag |= tag;
        return entry->second.id;
    }

    PoolWriter writer() const {
        PoolWriter pool;
        // The map runs in text order, not id order, so each id is passed along with its text.
        for (const auto &[text, entry] : entries_) {
            pool.add(entry.id, text, entry.tag);
        }
        return pool;
    }

private:
    struct Entry {
        int32_t id;
        int32_t tag;
    };
    std::map<std::string, Entry> entries_;
    int32_t next_ = 1;
};

class Compiler {
public:
    Compiler(const SourceCatalogue &source, Diagnostics &diag) : source_(source), diag_(diag) {}

    std::optional<Catalogue> run() {
        warnOfNumbersWithTwoNames(source_, diag_);
        // Model names take the first sdata ids, ahead of the extra strings; buildModelTree then
        // finds the ids already given.
        internModelNames(source_.models);
        for (const std::string &s : source_.sdata) {
            sdata_.intern(s);
        }
        int32_t nextId = 1;
        buildModelTree(source_.models, out_.models, nextId);
        compileInfo();
        compilePictures();
        // Checked only here, so that one run reports the errors of all steps.
        if (diag_.failed()) {
            return std::nullopt;
        }
        out_.sdata = sdata_.writer();
        out_.ndata = ndata_.writer();
        out_.nsdata = nsdata_.writer();
        // Moves out_ away, so a Compiler is good for one run.
        return std::move(out_);
    }

private:
    void internModelNames(const std::vector<SourceModel> &models) {
        for (const SourceModel &m : models) {
            sdata_.intern(m.name);
            internModelNames(m.children);
        }
    }

    void buildModelTree(const std::vector<SourceModel> &models, TreeNode &parent, int32_t &nextId) {
        for (const SourceModel &m : models) {
            TreeNode node;
            // One counter runs through the whole tree: a group holding two models gives ids 1, 2
            // and 3.
            node.id = nextId++;
            node.values = {sdata_.intern(m.name), m.model, m.yearFrom, m.yearTo};
            if (m.model != 0) {
                compileModel(m);
            }
            buildModelTree(m.children, node, nextId);
            parent.children.push_back(std::move(node));
        }
    }

    void compileModel(const SourceModel &m) {
        ModelData &data = out_.modelData[m.model];
        PoolBuilder pool;
        ListNumbers lists;
        int32_t nextId = 1;
        // Has to come before the loop below, as it fills lists.order. It also gives assembly names
        // their pool ids ahead of the part texts.
        buildAssemblies(m, m.tree, data.assemblies, pool, lists, nextId);
        // Only the lowest five bits of the model number choose the bit: 7 gives 1 << 7 = 128, and
        // 39 gives the same.
        const int32_t modelBit = static_cast<int32_t>(1u << (m.model & 31));
        for (size_t k = 0; k < lists.order.size(); ++k) {
            const SourcePartsList &list = source_.partsLists[static_cast<size_t>(lists.order[k])];
            // Start and count in data.parts: lists of 3 and 5 parts give {0, 3} and {3, 5}. The
            // count is taken before the parts are added, so addPart must append one record for
            // each part or report an error.
            data.partsIndex[static_cast<int32_t>(k + 1)] = {
                static_cast<int32_t>(data.parts.size()), static_cast<int32_t>(list.parts.size())};
            for (const SourcePart &p : list.parts) {
                addPart(p, pool, modelBit, data.parts);
            }
        }
        if (partsIndexSize + uint64_t{data.parts.size()} * partRecordSize > INT32_MAX) {
            diag_.error(m.place, "model " + std::to_string(m.model) +
                                     " has more parts than a parts file can address");
        }
        data.pool = pool.writer();
    }

    // The parts lists of one model, numbered from 1 in the order of first use.
    struct ListNumbers {
        std::map<int, int32_t> bySource; // source parts-list index -> number
        std::vector<int> order;          // source index by number - 1
    };

    // Source lists used in the order 4, 2, 4 get the numbers 1, 2 and 1.
    int32_t listNumber(const SourceModel &m, const SourceAssembly &a, ListNumbers &lists) {
        const auto [entry, added] =
            lists.bySource.try_emplace(a.partsList, static_cast<int32_t>(lists.order.size() + 1));
        if (added) {
            lists.order.push_back(a.partsList);
            // Equality, not ">", so that the error comes once for each model.
            if (lists.order.size() == maxPartsLists + 1) {
                diag_.error(a.place, "model " + std::to_string(m.model) + " has more than " +
                                         std::to_string(maxPartsLists) + " parts lists");
            }
        }
        return entry->second;
    }

    // Tree ids and assembly names in pre-order.
    void buildAssemblies(const SourceModel &m, const std::vector<SourceAssembly> &assemblies,
                         TreeNode &parent, PoolBuilder &pool, ListNumbers &lists, int32_t &nextId) {
        for (const SourceAssembly &a : assemblies) {
            TreeNode node;
            node.id = nextId++;
            const int32_t list = a.partsList >= 0 ? listNumber(m, a, lists) : 0;
            // The picture number is the source index plus 1, matching the keys compilePictures
            // gives; -1 becomes 0, which no picture has.
            node.values = {pool.intern(a.name), 0, a.picture + 1, list};
            buildAssemblies(m, a.children, node, pool, lists, nextId);
            parent.children.push_back(std::move(node));
        }
    }

    void addPart(const SourcePart &p, PoolBuilder &pool, int32_t modelBit,
                 std::vector<PartRecord> &parts) {
        const std::string text = composePartText({p.name, p.hidden, p.remark});
        if (text.size() > maxCatalogueText) {
            diag_.error(p.place,
                        "the part's name, hidden text and remark together are longer than " +
                            std::to_string(maxCatalogueText) + " bytes");
            return;
        }
        PartRecord r;
        r.text = pool.intern(text, searchableTag);
        r.label = pool.intern(p.label);
        r.number = internNumber(p.number, p.place, modelBit);
        parts.push_back(r);
    }

    int32_t internNumber(const std::string &number, const SourcePlace &place, int32_t modelBit) {
        // The insert runs only for a number with capitals and succeeds once, so each such number
        // is warned of once, however many models use it.
        if (cp1251Lower(number) != number && warnedNumbers_.insert(number).second) {
            diag_.warning(place, "part number \"" + cp1251ToUtf8(number) +
                                     "\" holds capital letters; the search window lowercases what "
                                     "is typed, so a search by number will not find it");
        }
        return ndata_.intern(number, modelBit);
    }

    // Part numbers that only info records name come after those of the
    // parts lists.
    void compileInfo() {
        std::vector<std::pair<int32_t, const SourceInfo *>> records;
        for (const SourceInfo &info : source_.info) {
            // Tag 0 adds no model bit: a number from a parts list keeps its bits, a new one has
            // none.
            records.emplace_back(internNumber(info.number, info.place, 0), &info);
        }
        // Records are put in order of their number's id; those with the same number stay in source
        // order.
        std::stable_sort(records.begin(), records.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &[number, info] : records) {
            InfoRecord r;
            r.number = number;
            r.values = {nsdata_.intern(info->text), info->values[0], info->values[1],
                        info->values[2]};
            out_.info.push_back(r);
        }
        // These come after the info texts, which thus hold the lowest ids.
        for (const std::string &s : source_.nsdata) {
            nsdata_.intern(s);
        }
    }

    void compilePictures() {
        if (source_.pictures.size() > maxPictures) {
            diag_.error(source_.pictures[maxPictures].place,
                        "more than " + std::to_string(maxPictures) + " pictures");
            return;
        }
        // Counts in 64 bits what pics.bin will hold, so that the sum can pass INT32_MAX and be
        // noticed.
        uint64_t size = picturesHeaderSize;
        for (size_t i = 0; i < source_.pictures.size(); ++i) {
            const SourcePicture &p = source_.pictures[i];
            const std::optional<ImageSize> image = pngSize(p.imageBytes);
            if (!image) {
                diag_.error(p.place, "the image " + p.image + " is not a PNG file");
                continue;
            }
            Picture &out = out_.pictures[static_cast<int32_t>(i + 1)];
            out.image = p.imageBytes;
            out.extra1 = image->width;
            out.extra2 = image->height;
            if (p.records.size() > maxCalloutsPerPicture) {
                diag_.error(p.records[maxCalloutsPerPicture].place,
                            "more than " + std::to_string(maxCalloutsPerPicture) +
                                " callouts on one picture");
            }
            for (const SourceCallout &c : p.records) {
                // The edge itself is outside: in a 100x50 image (99, 49) is the last point
                // accepted.
                if (c.x < 0 || c.y < 0 || c.x >= image->width || c.y >= image->height) {
                    diag_.error(c.place, "callout (" + std::to_string(c.x) + ", " +
                                             std::to_string(c.y) + ") lies outside the " +
                                             std::to_string(image->width) + "x" +
                                             std::to_string(image->height) + " image");
                }
                out.callouts.push_back({c.x, c.y, c.label});
            }
            size += uint64_t{p.records.size()} * calloutSize + p.imageBytes.size();
        }
        if (size > INT32_MAX) {
            diag_.error("the pictures together are larger than pics.bin can address (2 GiB)");
        }
    }

    const SourceCatalogue &source_;
    Diagnostics &diag_;
    Catalogue out_;
    PoolBuilder sdata_;
    PoolBuilder ndata_;
    PoolBuilder nsdata_;
    std::set<std::string> warnedNumbers_;
};

} // namespace

std::optional<Catalogue> compileCatalogue(const SourceCatalogue &source, Diagnostics &diag) {
    return Compiler(source, diag).run();
}

std::optional<Catalogue> compileSourceFolder(const std::filesystem::path &folder,
                                             const std::vector<std::filesystem::path> &imageFolders,
                                             Diagnostics &diag) {
    std::optional<SourceCatalogue> source = readSource(folder, diag);
    // The images must be loaded before compiling, since compilePictures reads their bytes. The
    // "||" keeps loadImages from being called without a source.
    if (!source || !loadImages(*source, imageFolders, diag)) {
        return std::nullopt;
    }
    return compileCatalogue(*source, diag);
}

} // namespace catalog
