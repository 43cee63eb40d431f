/*
 * Turns the main JSON file, and the JSON and CSV files it names, into one SourceCatalogue.
 * SourceReader gets its bytes through a loader function, so the same parsing serves a folder on
 * disk and a set of files in memory. Names are resolved to indexes while reading: pictures come
 * before models for that reason, and a parts list is read when an assembly first names it.
 * Problems are reported and reading goes on where it can, but the result is dropped at the end if
 * there were any. Image bytes are fetched separately by loadImages, once the source is complete.
 */
#include "catalog_source.h"

#include "csv_table.h"
#include "json_document.h"
#include "text_codec.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace catalog {

namespace {

constexpr int64_t maxModelNumber = 99999999; // eight digits in the file names
constexpr int64_t maxYear = 9999;

// The order must match PartColumn below, whose values index both this table and the fields of a
// row. readPart also counts on there being five columns.
const std::vector<CsvColumn> partColumns = {{"label", Presence::optional},
                                            {"number", Presence::required},
                                            {"name", Presence::required},
                                            {"hidden", Presence::optional},
                                            {"remark", Presence::optional}};
enum PartColumn { partLabel, partNumber, partName, partHidden, partRemark };

const std::vector<CsvColumn> calloutColumns = {
    {"x", Presence::required}, {"y", Presence::required}, {"label", Presence::required}};
enum CalloutColumn { calloutX, calloutY, calloutLabel };

const std::vector<CsvColumn> infoColumns = {{"number", Presence::required},
                                            {"text", Presence::optional},
                                            {"value2", Presence::optional},
                                            {"value3", Presence::optional},
                                            {"value4", Presence::optional}};
// value3 and value4 have no names here because readInfo reaches them as infoValue2 + 1 and
// infoValue2 + 2, so the three value columns must stay side by side.
enum InfoColumn { infoNumber, infoText, infoValue2 };

// A relative path that stays inside the source folder: "/" separators, no
// "..", no root or drive. Source files cannot make the compiler read
// elsewhere.
bool isSafeRelativePath(const std::string &path) {
    // Backslashes and colons are refused on every system, not just where they separate folders or
    // name a drive, so a source is accepted or refused alike everywhere.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos) {
        return false;
    }
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // An empty part comes from a doubled separator, as in "a//b".
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    // The loop cannot see a trailing separator: "a/" yields only the part "a", with no empty part
    // after it.
    return path.back() != '/';
}

// Gives the bytes of a file of the source by its relative name; nullopt with
// the reason when it cannot.
using FileLoader =
    std::function<std::optional<std::string>(const std::string &relative, std::string &reason)>;

// Serves one read() call, which moves the collected source out. The index maps and the set of
// model numbers belong to that single run.
class SourceReader {
public:
    SourceReader(const fs::path &folder, FileLoader loader, Diagnostics &diag)
        : loader_(std::move(loader)), diag_(diag) {
        // Set before anything is read, because display() builds the names shown in messages from
        // it. With an empty folder they are just the relative names.
        source_.folder = folder;
    }

    std::optional<SourceCatalogue> read() {
        const std::optional<JsonDocument> main =
            loadJson(sourceMainFile, {display(sourceMainFile), 0});
        if (!main) {
            return std::nullopt;
        }
        JsonObject root(*main, JsonPointer(), diag_,
                        {"models", "pictures", "info", "sdata", "nsdata"});
        if (!root.valid()) {
            return std::nullopt;
        }
        // Must come before readModels, which looks up each assembly's picture by name in the index
        // filled here.
        readPictures(*main, root.array("pictures"));
        readModels(*main, root.array("models"), source_.models, 0);
        if (root.has("info")) {
            readInfo(root);
        }
        source_.sdata = root.texts("sdata");
        source_.nsdata = root.texts("nsdata");
        // Entries with faults may have been left out or half filled by now, so a source with
        // errors is not handed on.
        if (diag_.failed()) {
            return std::nullopt;
        }
        return std::move(source_);
    }

private:
    std::string display(const std::string &relative) const {
        return (source_.folder / relative).string();
    }

    // File names found in the source pass through here before they are used; a refused name is
    // reported and its file is not opened.
    bool checkPath(const std::string &relative, const SourcePlace &at) {
        if (isSafeRelativePath(relative)) {
            return true;
        }
        diag_.error(at, "\"" + relative +
                            "\": paths are relative to the catalogue folder, with \"/\" "
                            "separators and without \"..\"");
        return false;
    }

    // The place given is where the file is named, so that a missing file is reported at the
    // reference to it.
    std::optional<std::string> loadFile(const std::string &relative, const SourcePlace &from) {
        std::string reason;
        std::optional<std::string> bytes = loader_(relative, reason);
        if (!bytes) {
            diag_.error(from, "cannot read " + display(relative) + ": " + reason);
        }
        return bytes;
    }

    // Two kinds of place are in play: a file that cannot be loaded is reported at the reference, a
    // mistake inside it under the file's own name. loadCsv does the same.
    std::optional<JsonDocument> loadJson(const std::string &relative, const SourcePlace &from) {
        const std::optional<std::string> bytes = loadFile(relative, from);
        if (!bytes) {
            return std::nullopt;
        }
        return JsonDocument::parse(*bytes, display(relative), diag_);
    }

    std::optional<std::vector<CsvRow>> loadCsv(const std::string &relative, const SourcePlace &from,
                                               const std::vector<CsvColumn> &columns) {
        const std::optional<std::string> bytes = loadFile(relative, from);
        if (!bytes) {
            return std::nullopt;
        }
        return readCsv(*bytes, display(relative), columns, diag_);
    }

    // A field converted to a catalogue text; nullopt after reporting.
    std::optional<std::string> cellText(const CsvRow &row, const SourcePlace &place, size_t column,
                                        const std::vector<CsvColumn> &columns) {
        TextError error;
        std::optional<std::string> text = catalogText(row.fields[column], &error);
        if (!text) {
            // The place gives only the file and the row, so the message has to name the column.
            diag_.error(place,
                        "column \"" + std::string(columns[column].name) + "\": " + error.message);
        }
        return text;
    }

    // An empty field counts as 0 only in an optional column. "12a" is refused because parsing
    // stops before its end, "3000000000" because it does not fit in 32 bits; a minus sign is
    // accepted, a plus sign or leading space is not.
    std::optional<int32_t> cellNumber(const CsvRow &row, const SourcePlace &place, size_t column,
                                      const std::vector<CsvColumn> &columns) {
        const std::string &field = row.fields[column];
        if (field.empty() && columns[column].presence == Presence::optional) {
            return 0;
        }
        int32_t value = 0;
        const char *end = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(field.data(), end, value);
        if (ec != std::errc() || ptr != end) {
            diag_.error(place, "column \"" + std::string(columns[column].name) + "\": \"" + field +
                                   "\" is not a whole number of 32 bits");
            return std::nullopt;
        }
        return value;
    }

    // Expects a label already in CP1251, where one byte is one character, so size() counts
    // characters. A label of exactly maxLabelLength passes; the message needs it turned back into
    // UTF-8.
    bool checkLabel(const std::string &label, const SourcePlace &place) {
        if (label.size() <= maxLabelLength) {
            return true;
        }
        diag_.error(place, "label \"" + cp1251ToUtf8(label) + "\" is longer than " +
                               std::to_string(maxLabelLength) +
                               " characters; the program matches only the first " +
                               std::to_string(maxLabelLength));
        return false;
    }

    // Reports `entries` lying deeper than maxTreeDepth; true when they are
    // to be skipped.
    bool tooDeep(const JsonDocument &doc, const std::vector<JsonPointer> &entries, int depth,
                 const char *what) {
        // A node at the deepest allowed level has an empty list of children, which must not count
        // as one level more.
        if (entries.empty() || depth < maxTreeDepth) {
            return false;
        }
        diag_.error(doc.place(entries.front()), std::string("the ") + what + " is deeper than " +
                                                    std::to_string(maxTreeDepth) + " levels");
        return true;
    }

    void readPictures(const JsonDocument &doc, const std::vector<JsonPointer> &entries) {
        std::set<std::string> names;
        for (const JsonPointer &entry : entries) {
            JsonObject o(doc, entry, diag_, {"name", "image", "callouts"});
            SourcePicture picture;
            picture.place = o.place();
            const std::optional<std::string> name = o.utf8("name", Presence::required);
            const std::optional<std::string> image = o.utf8("image", Presence::required);
            const std::optional<std::string> callouts = o.utf8("callouts", Presence::optional);
            // insert() refuses a name it already holds, which is how a duplicate shows.
            if (name && !names.insert(*name).second) {
                diag_.error(o.place("name"), "picture \"" + *name + "\" is defined twice");
            }
            if (image && checkPath(*image, o.place("image"))) {
                picture.image = *image;
            }
            if (callouts && checkPath(*callouts, o.place("callouts"))) {
                // Stored before the call below, since readCallouts takes the file name from the
                // picture.
                picture.callouts = *callouts;
                readCallouts(picture, o.place("callouts"));
            }
            picture.name = name.value_or("");
            // The picture is indexed even when its image or callouts were faulty, so that
            // assemblies naming it do not raise further errors.
            pictureIndex_[picture.name] = static_cast<int>(source_.pictures.size());
            source_.pictures.push_back(std::move(picture));
        }
    }

    // Adds only complete rows to the picture. All three fields are converted before any is judged,
    // so one row can report several mistakes.
    void readCallouts(SourcePicture &picture, const SourcePlace &from) {
        const auto rows = loadCsv(picture.callouts, from, calloutColumns);
        if (!rows) {
            return;
        }
        for (const CsvRow &row : *rows) {
            SourceCallout c;
            c.place = {display(picture.callouts), row.line};
            const auto x = cellNumber(row, c.place, calloutX, calloutColumns);
            const auto y = cellNumber(row, c.place, calloutY, calloutColumns);
            const auto label = cellText(row, c.place, calloutLabel, calloutColumns);
            // Nothing earlier rejects an empty field in a text column, not even in a required one,
            // so it is tested here.
            if (label && label->empty()) {
                diag_.error(c.place, "the callout has no label");
            } else if (x && y && label && checkLabel(*label, c.place)) {
                c.x = *x;
                c.y = *y;
                c.label = *label;
                picture.records.push_back(std::move(c));
            }
        }
    }

    // Reads one level of the tree and calls itself for the next, keeping the source's order. Each
    // model's assemblies file is read on the way, before its children.
    void readModels(const JsonDocument &doc, const std::vector<JsonPointer> &entries,
                    std::vector<SourceModel> &out, int depth) {
        if (tooDeep(doc, entries, depth, "model tree")) {
            return;
        }
        for (const JsonPointer &entry : entries) {
            JsonObject o(doc, entry, diag_,
                         {"name", "model", "year_from", "year_to", "assemblies", "children"});
            SourceModel m;
            m.place = o.place();
            m.name = o.text("name", Presence::required).value_or("");
            // 0 marks a group, and the lower limit of 1 keeps the source from writing that mark
            // itself. The upper limit fits in 32 bits, so the cast loses nothing.
            m.model = static_cast<int32_t>(
                o.integer("model", Presence::optional, 1, maxModelNumber).value_or(0));
            m.yearFrom = static_cast<int32_t>(
                o.integer("year_from", Presence::optional, 0, maxYear).value_or(0));
            m.yearTo = static_cast<int32_t>(
                o.integer("year_to", Presence::optional, 0, maxYear).value_or(0));
            // Asks for the key, not for m.model: a node whose number was refused also holds 0 but
            // is still meant as a model, so its assemblies file is checked too.
            if (o.has("model")) {
                readModelData(o, m);
            } else if (o.has("assemblies")) {
                diag_.error(o.place("assemblies"),
                            "a group (a node without \"model\") has no assemblies");
            }
            readModels(doc, o.array("children"), m.children, depth + 1);
            out.push_back(std::move(m));
        }
    }

    // Fills in the assemblies of a node that has a model number. Each failure returns early and
    // leaves the tree empty, while readModels goes on with the node's children.
    void readModelData(JsonObject &o, SourceModel &m) {
        // The set covers the whole tree, so a number may not recur even in another group. A
        // refused number is 0 here and is left out, or two of them would look like a duplicate.
        if (m.model != 0 && !modelNumbers_.insert(m.model).second) {
            diag_.error(o.place("model"),
                        "model number " + std::to_string(m.model) + " is used twice");
        }
        const std::optional<std::string> file = o.utf8("assemblies", Presence::required);
        if (!file || !checkPath(*file, o.place("assemblies"))) {
            return;
        }
        m.assemblies = *file;
        const std::optional<JsonDocument> doc = loadJson(*file, o.place("assemblies"));
        if (!doc) {
            return;
        }
        JsonObject root(*doc, JsonPointer(), diag_, {"assemblies"});
        if (root.valid()) {
            // The depth starts again at 0, as the limit applies to each model's assembly tree by
            // itself.
            readAssemblies(*doc, root.array("assemblies"), m.tree, 0);
        }
    }

    void readAssemblies(const JsonDocument &doc, const std::vector<JsonPointer> &entries,
                        std::vector<SourceAssembly> &out, int depth) {
        if (tooDeep(doc, entries, depth, "assembly tree")) {
            return;
        }
        for (const JsonPointer &entry : entries) {
            JsonObject o(doc, entry, diag_, {"name", "picture", "parts", "children"});
            SourceAssembly a;
            a.place = o.place();
            a.name = o.text("name", Presence::required).value_or("");
            if (const auto picture = o.utf8("picture", Presence::optional)) {
                // Works only because all pictures were indexed before the first model was read. An
                // unknown name is reported and leaves a.picture at its default.
                const auto found = pictureIndex_.find(*picture);
                if (found == pictureIndex_.end()) {
                    diag_.error(o.place("picture"), "no picture is named \"" + *picture + "\"");
                } else {
                    a.picture = found->second;
                }
            }
            const auto parts = o.utf8("parts", Presence::optional);
            if (parts && checkPath(*parts, o.place("parts"))) {
                a.partsList = partsListIndex(*parts, o.place("parts"));
            }
            readAssemblies(doc, o.array("children"), a.children, depth + 1);
            out.push_back(std::move(a));
        }
    }

    // Lists are shared by file name across all models: assemblies naming "a.csv", "b.csv" and
    // "a.csv" get indexes 0, 1 and 0, and "a.csv" is read once.
    int partsListIndex(const std::string &relative, const SourcePlace &from) {
        const auto known = partsListIndex_.find(relative);
        if (known != partsListIndex_.end()) {
            return known->second;
        }
        SourcePartsList list;
        list.path = relative;
        if (const auto rows = loadCsv(relative, from, partColumns)) {
            for (const CsvRow &row : *rows) {
                readPart(row, list);
            }
        }
        // Even a file that could not be read gets an index and an empty list, so its error appears
        // once and not again for each assembly that names it.
        const int index = static_cast<int>(source_.partsLists.size());
        partsListIndex_.emplace(relative, index);
        source_.partsLists.push_back(std::move(list));
        return index;
    }

    // Adds the row to the list only if all its fields hold up; a refused row is reported and the
    // next one is read.
    void readPart(const CsvRow &row, SourcePartsList &list) {
        SourcePart p;
        p.place = {display(list.path), row.line};
        // One slot for each entry of partColumns; the same index serves the table, the row and
        // this array.
        std::array<std::optional<std::string>, 5> texts;
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i] = cellText(row, p.place, i, partColumns);
        }
        // Tested after the loop so that every bad field of the row is reported. Past this point
        // all five texts have a value and may be dereferenced.
        if (!std::all_of(texts.begin(), texts.end(), [](const auto &t) { return t.has_value(); })) {
            return;
        }
        // A required column can still hold an empty field, and a part without a number is not
        // accepted.
        if (texts[partNumber]->empty()) {
            diag_.error(p.place, "the part has no part number");
            return;
        }
        if (!checkLabel(*texts[partLabel], p.place)) {
            return;
        }
        p.label = *texts[partLabel];
        p.number = *texts[partNumber];
        p.name = *texts[partName];
        p.hidden = *texts[partHidden];
        p.remark = *texts[partRemark];
        list.parts.push_back(std::move(p));
    }

    // Called only when the main file has an "info" key. The file's name is stored before loading,
    // and faulty rows are left out after being reported.
    void readInfo(JsonObject &root) {
        const std::optional<std::string> file = root.utf8("info", Presence::required);
        if (!file || !checkPath(*file, root.place("info"))) {
            return;
        }
        source_.infoFile = *file;
        const auto rows = loadCsv(*file, root.place("info"), infoColumns);
        if (!rows) {
            return;
        }
        for (const CsvRow &row : *rows) {
            SourceInfo info;
            info.place = {display(*file), row.line};
            const auto number = cellText(row, info.place, infoNumber, infoColumns);
            const auto text = cellText(row, info.place, infoText, infoColumns);
            // Collects the outcome instead of leaving at the first fault, so that the remaining
            // fields of the row are checked as well.
            bool ok = number && text;
            for (size_t i = 0; i < info.values.size(); ++i) {
                // For i = 0, 1 and 2 this reads columns 2, 3 and 4. An empty field gives 0 because
                // these columns are optional.
                const auto v = cellNumber(row, info.place, infoValue2 + i, infoColumns);
                ok = ok && v;
                info.values[i] = v.value_or(0);
            }
            if (number && number->empty()) {
                diag_.error(info.place, "the info record has no part number");
                ok = false;
            }
            if (ok) {
                info.number = *number;
                info.text = *text;
                source_.info.push_back(std::move(info));
            }
        }
    }

    FileLoader loader_;
    Diagnostics &diag_;
    SourceCatalogue source_;
    // Picture name to index in source_.pictures; complete before the first assembly is read.
    std::map<std::string, int> pictureIndex_;
    // Relative file name, as written in the source, to index in source_.partsLists; grows as
    // assemblies name new files.
    std::map<std::string, int> partsListIndex_;
    std::set<int32_t> modelNumbers_;
};

} // namespace

namespace {

// Compares whole path components, so "/a/bc" does not count as inside "/a/b", which a plain text
// prefix would allow. The folder itself is not inside either. Both paths must be canonical, or
// links and ".." would mislead the comparison.
bool liesInside(const fs::path &path, const fs::path &folder) {
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end() && at != path.end();
}

// The file's real path when it may be read; nullopt with the reason why not.
std::optional<fs::path> readablePath(const fs::path &path, const fs::path &within,
                                     std::string &reason) {
    std::error_code error;
    // Links are resolved first, so a link within the folder is judged by where it leads. A path
    // that does not exist fails here.
    const fs::path real = fs::canonical(path, error);
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    // The folder needs the same treatment: if it were itself reached through a link, no resolved
    // file would seem to lie in it.
    const fs::path root = fs::canonical(within, error);
    if (error || !liesInside(real, root)) {
        reason = "it lies outside " + within.string();
        return std::nullopt;
    }
    const fs::file_status status = fs::status(real, error);
    if (fs::is_directory(status)) {
        reason = "it is a folder";
        return std::nullopt;
    }
    // Pipes and devices are kept out, since reading one could block or go on without end.
    if (!fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return std::nullopt;
    }
    // A file of exactly the limit passes. If the size cannot be found, file_size gives the largest
    // possible value, so the file is refused here too.
    if (fs::file_size(real, error) > maxSourceFileSize) {
        reason = "it is larger than " + std::to_string(maxSourceFileSize) + " bytes";
        return std::nullopt;
    }
    // The resolved path is returned so that the caller opens the very path that was checked.
    return real;
}

} // namespace

std::optional<std::string> readFileBytes(const fs::path &path, const fs::path &within,
                                         std::string &reason) {
    const std::optional<fs::path> real = readablePath(path, within, reason);
    if (!real) {
        return std::nullopt;
    }
    // Binary mode keeps the bytes as they are, which images need and which leaves line ends to the
    // parsers.
    std::ifstream file(*real, std::ios::binary);
    if (!file) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Only the input stream is examined. Copying an empty file sets the fail bit on the output
    // stream, and that must not count as an error: the result is then an empty string.
    if (file.bad()) {
        reason = "read error";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

// The folder is both the base for relative names and the boundary that links may not lead out of.
std::optional<SourceCatalogue> readSource(const fs::path &folder, Diagnostics &diag) {
    const auto fromDisk = [&folder](const std::string &relative, std::string &reason) {
        return readFileBytes(folder / relative, folder, reason);
    };
    return SourceReader(folder, fromDisk, diag).read();
}

// Names must match the keys of the map exactly. The source's folder stays empty, so messages show
// the bare relative names.
std::optional<SourceCatalogue> readSourceFiles(const SourceFiles &files, Diagnostics &diag) {
    const auto fromMemory = [&files](const std::string &relative,
                                     std::string &reason) -> std::optional<std::string> {
        const auto found = files.find(relative);
        if (found == files.end()) {
            reason = "no such file";
            return std::nullopt;
        }
        return found->second;
    };
    return SourceReader(fs::path(), fromMemory, diag).read();
}

// Looks in the source's own folder first, then in the search folders in the given order; the first
// file that can be read wins. A missing image does not stop the loop, so all of them are reported
// in one run, and pictures already loaded keep their bytes.
bool loadImages(SourceCatalogue &source, const std::vector<fs::path> &searchFolders,
                Diagnostics &diag) {
    bool ok = true;
    for (SourcePicture &picture : source.pictures) {
        std::vector<fs::path> folders{source.folder};
        folders.insert(folders.end(), searchFolders.begin(), searchFolders.end());
        std::string reason;
        std::optional<std::string> bytes;
        for (const fs::path &folder : folders) {
            const fs::path candidate = folder / picture.image;
            // The existence test keeps a folder without the image from overwriting the reason left
            // by one where reading failed. Each folder is passed as its own boundary for the file.
            if (fs::exists(candidate) && (bytes = readFileBytes(candidate, folder, reason))) {
                break;
            }
        }
        if (!bytes) {
            // An empty reason means that no folder had a file of that name.
            diag.error(picture.place, "cannot read the image " + picture.image + ": " +
                                          (reason.empty() ? "no such file" : reason));
            ok = false;
            continue;
        }
        picture.imageBytes = std::move(*bytes);
    }
    return ok;
}

} // namespace catalog
