// Writers for every catalogue data file the engine reads. Used by the
// catalogue compiler, the tests and the benchmark generator; the shipped
// engine stays a reader. All numbers are written little-endian; texts are
// code page 1251 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// Sizes and limits of the data files.
// The longest text a string pool holds.
constexpr size_t maxCatalogueText = 102399;
// The parts file: an index entry (first, count) for each parts list k, entry 0
// unused, then the records.
constexpr int32_t partsIndexEntries = 16384;
constexpr size_t partsIndexSize = size_t{partsIndexEntries} * 8;
constexpr size_t partRecordSize = 16;
// "pics.bin": the magic and an index entry for each picture numbered 1 to
// pictureCount, then the blocks; a block's callouts are x, y and the label.
constexpr int32_t pictureCount = 16384;
constexpr size_t pictureEntrySize = 20;
constexpr size_t picturesHeaderSize = 4 + size_t{pictureCount} * pictureEntrySize;
constexpr size_t calloutLabelSize = 12;
constexpr size_t calloutSize = 8 + calloutLabelSize;

// Appends little-endian fields to a byte string; for hand-made (also
// deliberately damaged) fixtures as much as for the writers below.
class ByteWriter {
public:
    void u8(uint8_t v);
    void i32(int32_t v);
    void bytes(std::string_view b);
    // A text in a fixed-size field, cut or padded with zero bytes.
    void fixed(std::string_view text, size_t size);
    const std::string &data() const { return data_; }
    std::string take() { return std::move(data_); }

private:
    std::string data_;
};

// A string pool under construction ("STRF" trie). Ids are positive and
// unique; texts are non-empty except for the root's (empty) string.
class PoolWriter {
public:
    // Adds `text` with `id` and `tag`; throws std::invalid_argument for an id
    // below 1, an id or text used twice, a zero byte inside the text or a
    // text longer than 102,399 bytes.
    void add(int32_t id, std::string_view text, int32_t tag = 0);
    // Serialised pool file (uncompressed), deterministic for the same content
    // whatever the order of add() calls.
    std::string bytes() const;
    size_t size() const { return byText_.size(); }
    bool contains(std::string_view text) const { return byText_.find(text) != byText_.end(); }

private:
    struct Entry {
        int32_t id;
        int32_t tag;
    };
    std::map<std::string, Entry, std::less<>> byText_;
    std::set<int32_t> ids_;
};

// A node of a model or assembly tree; the root has id 0.
struct TreeNode {
    int32_t id = 0;
    std::array<int32_t, 4> values{};
    std::vector<TreeNode> children;
};

// Serialised tree file (uncompressed): magic "MDLF" or "UNTF", then the
// 24-byte records in pre-order.
std::string treeBytes(std::string_view magic, const TreeNode &root);

struct PartRecord {
    int32_t text = 0;   // model pool id: name, "\t" hidden middle, "\n" remark
    int32_t number = 0; // ndata pool id of the part number
    int32_t spare = 0;
    int32_t label = 0; // model pool id of the position label
};

struct PartsRange {
    int32_t first = 0; // record number (from 0) of the list's first part
    int32_t count = 0;
};

// Serialised parts file: the 16,384-entry index (entry k for parts list k,
// missing entries zero) followed by the records.
std::string partsBytes(const std::map<int32_t, PartsRange> &index,
                       const std::vector<PartRecord> &records);

struct Callout {
    int32_t x = 0;
    int32_t y = 0;
    std::string label; // at most 12 bytes; shorter labels end with a zero
};

struct Picture {
    std::vector<Callout> callouts;
    std::string image; // PNG bytes
    int32_t extra1 = 0;
    int32_t extra2 = 0;
};

// Serialised "pics.bin": magic, 16,384-entry index, then the blocks in
// picture-number order. Pictures are numbered 1 to 16,384.
std::string picturesBytes(const std::map<int32_t, Picture> &pictures);

struct InfoRecord {
    int32_t number = 0; // ndata pool id
    std::array<int32_t, 4> values{};
};

// Serialised "ninfo.bin".
std::string infoBytes(const std::vector<InfoRecord> &records);

// A gzip stream (RFC 1952) of `bytes`, deterministic: no file name, time 0.
std::string gzip(std::string_view bytes);

// Writes `bytes` to `path`, creating parent folders; throws
// std::runtime_error naming the path on failure.
void writeFile(const std::filesystem::path &path, std::string_view bytes);

// A whole catalogue held in memory.
struct ModelData {
    TreeNode assemblies; // "UNTF" tree
    PoolWriter pool;     // model pool: names, part texts (tag 2), labels
    std::map<int32_t, PartsRange> partsIndex;
    std::vector<PartRecord> parts;
};

struct Catalogue {
    PoolWriter sdata;
    PoolWriter ndata; // tag: bit (m & 31) for each model m using the number
    PoolWriter nsdata;
    TreeNode models;                        // "MDLF" tree
    std::map<int32_t, ModelData> modelData; // by model number
    std::map<int32_t, Picture> pictures;
    std::vector<InfoRecord> info;
    bool writeInfo = true; // false: no "ninfo.bin" at all
};

// Writes the full file set into `dir`: sdata.bin, ndata.bin, nsdata.bin,
// models.bin (gzip unless `compress` is false), pics.bin, ninfo.bin, and per
// model udata/%08i.bin, sdata/%08i.bin (gzip) and ddata/%08i.bin.
void writeCatalogue(const std::filesystem::path &dir, const Catalogue &cat, bool compress = true);

// "%08i" of a model number, as the per-model file names use it.
std::string modelFileName(int32_t model);

} // namespace catalog
