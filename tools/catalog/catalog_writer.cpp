/*
 * Builds the binary files of a catalogue in memory and writes them to a folder. The functions
 * ending in Bytes turn one structure each into a byte string through ByteWriter, and PoolWriter
 * collects strings and lays them out as a trie. writeCatalogue ties them together and packs the
 * string pools and trees with gzip when asked; pictures, info records and parts data stay plain.
 * Input that fails a check raises an exception, and as the files are built and written one after
 * another, files written before a failure stay in the folder.
 */
#include "catalog_writer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <zlib.h>

namespace catalog {

namespace {

constexpr int32_t pictureMagic = 0x5E33F64A;

// A file offset or length as the int32 the formats store; larger files
// cannot be described.
int32_t fileNumber(size_t value, const char *what) {
    // Throws instead of letting the cast wrap: 2147483648 would otherwise be stored as a negative
    // number.
    if (value > static_cast<size_t>(INT32_MAX)) {
        throw std::length_error(std::string(what) + " does not fit a 32-bit field");
    }
    return static_cast<int32_t>(value);
}

} // namespace

void ByteWriter::u8(uint8_t v) {
    data_.push_back(static_cast<char>(v));
}

// Stores the lowest byte first on any machine: 0x5E33F64A goes out as 4A F6 33 5E. Shifting the
// unsigned copy gives negative values their two's complement bytes, so -1 becomes four FF bytes.
void ByteWriter::i32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) {
        u8(static_cast<uint8_t>(u >> shift));
    }
}

void ByteWriter::bytes(std::string_view b) {
    data_.append(b);
}

// Writes exactly `size` bytes, cutting a longer text and filling a shorter one with zeros. A text
// that fills the field gets no terminating zero, and an empty one gives a field of zeros.
void ByteWriter::fixed(std::string_view text, size_t size) {
    const std::string_view cut = text.substr(0, size);
    data_.append(cut);
    data_.append(size - cut.size(), '\0');
}

// ---------------------------------------------------------------------------
// String pool

void PoolWriter::add(int32_t id, std::string_view text, int32_t tag) {
    // Ids start at 1 because the trie stores 0 for an entry where no string ends.
    if (id < 1) {
        throw std::invalid_argument("pool id " + std::to_string(id) + " is not positive");
    }
    if (ids_.count(id) != 0) {
        throw std::invalid_argument("pool id " + std::to_string(id) + " used twice");
    }
    // Without zero bytes a string continues with a byte from 1 to 255, so the child count of a
    // trie entry is at most 255 and fits its single byte.
    if (text.find('\0') != std::string_view::npos) {
        throw std::invalid_argument("pool text with id " + std::to_string(id) +
                                    " holds a zero byte");
    }
    if (text.size() > maxCatalogueText) {
        throw std::invalid_argument("pool text with id " + std::to_string(id) + " is too long");
    }
    // Texts must be unique as well as ids, since a trie entry has room for one id and tag.
    if (contains(text)) {
        throw std::invalid_argument("pool text of id " + std::to_string(id) + " used twice");
    }
    // Both containers change only after the checks, so a refused text leaves the pool as it was.
    byText_.emplace(std::string(text), Entry{id, tag});
    ids_.insert(id);
}

namespace {

// The strings of one trie entry: the sorted strings [lo, hi) all start with
// the entry's string of `depth` bytes; strings[lo] may be that string itself.
struct EntryRange {
    size_t depth;
    // lo == hi marks an entry that no string passes through.
    size_t lo;
    size_t hi;
};

// Serialises the trie of a sorted string list. std::string orders bytes as
// unsigned values, so the children of an entry come out in ascending byte
// order and each child's strings are a contiguous run.
template <typename Item> class TrieSerializer {
public:
    // Keeps a reference, so the list must outlive the serialiser, and it must already be sorted
    // with no text twice.
    explicit TrieSerializer(const std::vector<Item> &items) : items_(items) {}

    // Writes the headers of an entry's children side by side, then goes below each child in turn.
    // For "ab" and "b" the order is the root, "a", "b", and then "ab".
    std::string run() {
        out_.bytes("STRF");
        const EntryRange root{0, 0, items_.size()};
        header(root);
        // An explicit stack instead of recursion: strings may be 100 KB deep.
        std::vector<EntryRange> pending{root};
        while (!pending.empty()) {
            const EntryRange entry = pending.back();
            pending.pop_back();
            const std::vector<EntryRange> children = childrenOf(entry);
            for (const EntryRange &child : children) {
                header(child);
            }
            // Pushed last to first, so that the child with the lowest byte is popped, and its
            // subtree written, first.
            for (auto it = children.rbegin(); it != children.rend(); ++it) {
                pending.push_back(*it);
            }
        }
        return out_.take();
    }

private:
    const std::string &text(size_t i) const { return items_[i]->first; }
    // The cast matters where char is signed: bytes from 0x80 up would turn negative and no longer
    // agree with the sort order.
    uint8_t byteAt(size_t i, size_t depth) const { return static_cast<uint8_t>(text(i)[depth]); }
    // Looking at strings[lo] is enough, because a string sorts before its longer continuations.
    // The range test covers fillers and an empty pool, where there is no string to look at.
    bool endsHere(const EntryRange &e) const { return e.lo < e.hi && text(e.lo).size() == e.depth; }
    // The strings below the entry, without its own.
    size_t belowLo(const EntryRange &e) const { return endsHere(e) ? e.lo + 1 : e.lo; }

    // An entry is an id and tag where a string ends, or a single 0 where none does, followed by
    // the lowest next byte and the number of children.
    void header(const EntryRange &e) {
        if (endsHere(e)) {
            out_.i32(items_[e.lo]->second.id);
            out_.i32(items_[e.lo]->second.tag);
        } else {
            out_.i32(0);
        }
        const size_t lo = belowLo(e);
        if (lo == e.hi) {
            out_.u8(0);
            out_.u8(0);
            return;
        }
        // In sorted order the first and last strings carry the lowest and highest next byte. For
        // next bytes "a" and "d" this writes 97 and 4, counting "b" and "c" between them.
        const uint8_t first = byteAt(lo, e.depth);
        const uint8_t last = byteAt(e.hi - 1, e.depth);
        out_.u8(first);
        out_.u8(static_cast<uint8_t>(last - first + 1));
    }

    // One range per byte value from the lowest to the highest next byte; the
    // values no string continues with get empty ranges (fillers).
    std::vector<EntryRange> childrenOf(const EntryRange &e) const {
        std::vector<EntryRange> children;
        size_t i = belowLo(e);
        if (i == e.hi) {
            return children;
        }
        const size_t depth = e.depth + 1;
        // Wider than a byte on purpose, because b + 1 reaches 256 after byte 255. The ranges built
        // here must match the count written by header(), or the entries that follow would be read
        // at the wrong place.
        unsigned next = byteAt(i, e.depth);
        while (i < e.hi) {
            const unsigned b = byteAt(i, e.depth);
            // For next bytes "a" and "d" this adds empty ranges for "b" and "c", so a child's
            // position is its byte value minus the lowest one.
            for (; next < b; ++next) {
                children.push_back({depth, i, i});
            }
            size_t end = i + 1;
            while (end < e.hi && byteAt(end, e.depth) == b) {
                ++end;
            }
            children.push_back({depth, i, end});
            next = b + 1;
            i = end;
        }
        return children;
    }

    const std::vector<Item> &items_;
    ByteWriter out_;
};

} // namespace

std::string PoolWriter::bytes() const {
    // Pointers to the map's items avoid copying the texts. The order in which byText_ is walked is
    // the sorted order the serialiser depends on.
    std::vector<const std::pair<const std::string, Entry> *> sorted;
    sorted.reserve(byText_.size());
    for (const auto &item : byText_) {
        sorted.push_back(&item);
    }
    return TrieSerializer(sorted).run();
}

// ---------------------------------------------------------------------------
// Trees

std::string treeBytes(std::string_view magic, const TreeNode &root) {
    if (magic.size() != 4) {
        throw std::invalid_argument("a tree magic has four bytes");
    }
    ByteWriter out;
    out.bytes(magic);
    // A stack of pointers instead of recursion, so a deep tree cannot exhaust the call stack.
    std::vector<const TreeNode *> pending{&root};
    while (!pending.empty()) {
        const TreeNode *node = pending.back();
        pending.pop_back();
        out.i32(node->id);
        for (int32_t v : node->values) {
            out.i32(v);
        }
        // The child count is the only sign of where a node's children end, as there are no end
        // marks.
        out.i32(fileNumber(node->children.size(), "a child count"));
        // Pushed in reverse so that nodes come out in pre-order: a root with children A and B,
        // where A has child C, is written as root, A, C, B.
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            pending.push_back(&*it);
        }
    }
    return out.take();
}

// ---------------------------------------------------------------------------
// Parts

std::string partsBytes(const std::map<int32_t, PartsRange> &index,
                       const std::vector<PartRecord> &records) {
    std::vector<PartsRange> entries(partsIndexEntries);
    for (const auto &[list, range] : index) {
        if (list < 0 || list >= partsIndexEntries) {
            throw std::invalid_argument("parts list " + std::to_string(list) +
                                        " is outside 0-16383");
        }
        entries[static_cast<size_t>(list)] = range;
    }
    ByteWriter out;
    // The whole index is written whichever lists are used, at 8 bytes an entry, so the records
    // start at the same offset in every file.
    for (const PartsRange &range : entries) {
        out.i32(range.first);
        out.i32(range.count);
    }
    for (const PartRecord &r : records) {
        out.i32(r.text);
        out.i32(r.number);
        out.i32(r.spare);
        out.i32(r.label);
    }
    return out.take();
}

// ---------------------------------------------------------------------------
// Pictures

std::string picturesBytes(const std::map<int32_t, Picture> &pictures) {
    // Everything is checked before any output is built. The label test is needed because fixed()
    // would cut a long label without a word; one of exactly 12 bytes passes.
    for (const auto &[number, picture] : pictures) {
        if (number < 1 || number > pictureCount) {
            throw std::invalid_argument("picture number " + std::to_string(number) +
                                        " is outside 1-16384");
        }
        for (const Callout &c : picture.callouts) {
            if (c.label.size() > calloutLabelSize) {
                throw std::invalid_argument("callout label '" + c.label + "' of picture " +
                                            std::to_string(number) + " is over 12 bytes");
            }
        }
    }
    // The index needs the offset of each block, so both parts grow side by side and are joined at
    // the end, index first.
    ByteWriter index;
    ByteWriter blocks;
    const size_t blocksStart = picturesHeaderSize;
    auto picture = pictures.begin();
    for (int32_t number = 1; number <= pictureCount; ++number) {
        // The map is ordered by number, so one iterator keeps pace with the loop. A number without
        // a picture gets an entry of zeros, which keeps the later entries in their places.
        if (picture == pictures.end() || picture->first != number) {
            index.fixed({}, pictureEntrySize);
            continue;
        }
        const Picture &p = picture->second;
        // Taken before the block is added, so it is the offset of the first callout, counted from
        // the start of the file. The image follows the callouts: with 20 bytes a callout, three of
        // them put it 60 bytes further on.
        index.i32(fileNumber(blocksStart + blocks.data().size(), "pics.bin"));
        index.i32(fileNumber(p.callouts.size(), "a callout count"));
        index.i32(fileNumber(p.image.size(), "an image"));
        index.i32(p.extra1);
        index.i32(p.extra2);
        for (const Callout &c : p.callouts) {
            blocks.i32(c.x);
            blocks.i32(c.y);
            blocks.fixed(c.label, calloutLabelSize);
        }
        blocks.bytes(p.image);
        ++picture;
    }
    // Called for its check alone: the offsets cover where blocks start, and this covers the end of
    // the last one.
    fileNumber(blocksStart + blocks.data().size(), "pics.bin");
    ByteWriter out;
    out.i32(pictureMagic);
    out.bytes(index.data());
    out.bytes(blocks.data());
    return out.take();
}

// ---------------------------------------------------------------------------
// Info records

std::string infoBytes(const std::vector<InfoRecord> &records) {
    // The records follow each other with no magic and no count, so an empty list gives an empty
    // file.
    ByteWriter out;
    for (const InfoRecord &r : records) {
        out.i32(r.number);
        for (int32_t v : r.values) {
            out.i32(v);
        }
    }
    return out.take();
}

// ---------------------------------------------------------------------------
// Files

std::string gzip(std::string_view bytes) {
    // For zlib, 15 is the largest window, 32 KB, and the added 16 asks for a gzip wrapper instead
    // of the zlib one.
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("cannot start the gzip compressor");
    }
    // No name, no time and an "unknown" system byte, so that the same bytes
    // always give the same file whatever the machine.
    gz_header header{};
    header.os = 255;
    // Must come after deflateInit2 and before the first deflate call. zlib keeps the pointer, so
    // the header has to stay alive while compressing.
    deflateSetHeader(&z, &header);

    std::string out;
    char chunk[1 << 16];
    size_t done = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // avail_in is narrower than size_t on common 64-bit platforms, so input goes in by pieces
        // of at most 1 GiB. Empty input makes one step of 0 bytes that is also the last, and still
        // gives a complete gzip stream.
        const size_t step = std::min<size_t>(bytes.size() - done, 1u << 30);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data() + done));
        z.avail_in = static_cast<uInt>(step);
        const bool last = done + step == bytes.size();
        // A full chunk means deflate may have more to give, so it is called again until it leaves
        // room. By then the piece has been taken in, and the next one can replace it.
        do {
            z.next_out = reinterpret_cast<Bytef *>(chunk);
            z.avail_out = sizeof chunk;
            result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(chunk, sizeof chunk - z.avail_out);
        } while (z.avail_out == 0 && result != Z_STREAM_END);
        done += step;
    }
    deflateEnd(&z);
    return out;
}

void writeFile(const std::filesystem::path &path, std::string_view bytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        // The error is not looked at here: if the folder could not be made, opening the file fails
        // and is reported below.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the data, so the test that follows also sees errors from the last write.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Pads with zeros to eight characters: 7 gives "00000007". Longer numbers keep all their digits,
// and the buffer has room for the longest int32, 11 characters with its sign.
std::string modelFileName(int32_t model) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d", model);
    return name;
}

void writeCatalogue(const std::filesystem::path &dir, const Catalogue &cat, bool compress) {
    const auto packed = [compress](std::string bytes) { return compress ? gzip(bytes) : bytes; };
    writeFile(dir / "sdata.bin", packed(cat.sdata.bytes()));
    writeFile(dir / "ndata.bin", packed(cat.ndata.bytes()));
    writeFile(dir / "nsdata.bin", packed(cat.nsdata.bytes()));
    writeFile(dir / "models.bin", packed(treeBytes("MDLF", cat.models)));
    writeFile(dir / "pics.bin", picturesBytes(cat.pictures));
    // Without writeInfo a ninfo.bin already in the folder is left as it is, not removed.
    if (cat.writeInfo) {
        writeFile(dir / "ninfo.bin", infoBytes(cat.info));
    }
    // A model has three files of the same name: its assembly tree in udata, its strings in sdata
    // and its parts in ddata.
    for (const auto &[model, data] : cat.modelData) {
        const std::string name = modelFileName(model) + ".bin";
        writeFile(dir / "udata" / name, packed(treeBytes("UNTF", data.assemblies)));
        writeFile(dir / "sdata" / name, packed(data.pool.bytes()));
        writeFile(dir / "ddata" / name, partsBytes(data.partsIndex, data.parts));
    }
}

} // namespace catalog
