/*
 * Turns a command line into one query against a catalogue and prints the answer as text. runView
 * checks the arguments against the table in commands(), then opens an EngineSession and hands a
 * Viewer to the chosen command, so a mistyped command line never reaches the engine. The Viewer
 * methods share the engine's operations table, which keeps state between calls: a model is loaded
 * before its assemblies and parts are asked for, and a parts list is selected before it is walked.
 * Texts stay in code page 1251 until they are printed, and search texts are converted the other
 * way.
 */
#include "catalog_viewer.h"

#include "engine_session.h"
#include "part_text.h"
#include "text_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

namespace catalog {

namespace {

// Goes to the output for -h and --help, and to the error stream after a missing or unknown
// command.
constexpr const char *usage =
    "Usage: catalog-view CATALOGUE-FOLDER COMMAND [ARGUMENTS]\n"
    "Shows what the engine reads from a catalogue folder. Tables are tab-separated\n"
    "with a header line; texts are UTF-8.\n"
    "\n"
    "Commands:\n"
    "  summary                      models, pictures, parts and info records\n"
    "  models                       the model tree\n"
    "  assemblies MODEL             the assembly tree of a model\n"
    "  parts MODEL ASSEMBLY         the parts list of an assembly\n"
    "  find-number MODEL TEXT       parts whose part number begins with TEXT\n"
    "  find-name MODEL TEXT         parts whose text holds TEXT, ignoring case\n"
    "  picture NUMBER FILE          write a picture's PNG image to FILE and list\n"
    "                               its callouts\n"
    "\n"
    "MODEL is a model number as passed to the engine, ASSEMBLY an assembly id.\n"
    "Both searches follow the program's search window: the text is lowercased,\n"
    "and a part-number beginning shared by more than 30 numbers lists nothing.\n";

// The search window lists nothing when more part numbers than this begin
// with the typed text (counted over all models).
constexpr int32_t maxNumberMatches = 30;
// The search window's text buffer, terminating zero included.
constexpr int32_t searchBufferSize = 10001;
// List number 0 means "no parts list" to the viewer, so usable numbers run from 1 to the last
// index entry.
constexpr int32_t maxPartsList = partsIndexEntries - 1;

// An engine string as UTF-8; empty for null.
std::string text(const char *cp1251) {
    return cp1251ToUtf8(copyText(cp1251));
}

// The four values of a tree node or part (zero for one that does not exist).
std::array<int32_t, 4> values(int32_t (*get)(int32_t, int32_t *), int32_t id) {
    // The status returned by get is dropped here, so a caller cannot tell a missing id from a
    // record of zeros.
    std::array<int32_t, 4> v{};
    get(id, v.data());
    return v;
}

// Accepts the text only when from_chars uses all of it: "12x", "", " 5" and "+5" give nullopt, and
// so does a value outside the int32 range. "-5" is accepted, so range checks are left to the
// commands and the engine.
std::optional<int32_t> parseNumber(const std::string &s) {
    int32_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// Visits every node below the root of a tree in pre-order with its depth
// (top level 0), without recursion: trees read from files can be deep.
void walkTree(int32_t (*first)(int32_t), int32_t (*next)(int32_t),
              const std::function<void(int32_t, int)> &visit) {
    // The path from the top level to the parent of the current node. Its size is therefore the
    // depth, and memory grows with the depth of the tree, not with its number of nodes.
    std::vector<int32_t> ancestors;
    int32_t id = first(0);
    while (true) {
        // Id 0 means there are no more siblings: go back to the parent and on to the parent's next
        // sibling, as many levels up as are finished. An empty stack means the top level itself is
        // done, which for an empty tree is at once.
        while (id == 0) {
            if (ancestors.empty()) {
                return;
            }
            id = next(ancestors.back());
            ancestors.pop_back();
        }
        visit(id, static_cast<int>(ancestors.size()));
        // For node 1 with child 2, followed by node 3: 1 is visited at depth 0 and pushed, 2 is
        // visited at depth 1, then next(2) gives 0, 1 is popped and next(1) leads to 3 at depth 0.
        const int32_t child = first(id);
        if (child != 0) {
            ancestors.push_back(id);
            id = child;
        } else {
            id = next(id);
        }
    }
}

// Runs the commands on an open engine. It holds references only, so the session and both streams
// must outlive it. Each command returns the exit status, 0 when it ran and 1 when something failed
// and was reported.
class Viewer {
public:
    Viewer(const EngineSession &engine, std::ostream &out, std::ostream &err)
        : engine_(engine), ops_(engine.ops()), out_(out), err_(err) {}

    int summary();
    int models();
    int assemblies(int32_t model);
    int parts(int32_t model, int32_t assembly);
    int findNumber(int32_t model, const std::string &typed);
    int findName(int32_t model, const std::string &typed);
    int picture(int32_t number, const std::string &file);

private:
    // A found part with its four values, kept so that printing needs no second read. record[0] is
    // the id of the part's text and record[1] the id of its number.
    struct Hit {
        int32_t part;
        std::array<int32_t, 4> record;
    };

    // Returns 1 so that a command can report and leave in one statement.
    int fail(const std::string &message) {
        err_ << "catalog-view: " << message << "\n";
        return 1;
    }

    // Must succeed before any assembly or part operation, since those take no model number and
    // work on the loaded one. It reports a failure itself, so callers only return.
    bool load(int32_t model) {
        if (ops_.model_load(model) == 1) {
            return true;
        }
        fail("model " + std::to_string(model) + " cannot be loaded");
        return false;
    }

    // The parts of list `list`, in list order.
    std::vector<int32_t> partsOf(int32_t list) const {
        std::vector<int32_t> parts;
        // List 0 and numbers past the index give an empty result without asking the engine, so
        // callers can pass an assembly's list value unchecked.
        if (list < 1 || list > maxPartsList) {
            return parts;
        }
        // The selection is engine state that parts_first depends on. The whole list is gathered
        // before returning, so a later selection cannot disturb a caller's loop.
        ops_.parts_select(list);
        for (int32_t p = ops_.parts_first(); p != 0; p = ops_.parts_next(p)) {
            parts.push_back(p);
        }
        return parts;
    }

    // Search input as the search window takes it: code page 1251, lowercased.
    std::optional<std::string> searchText(const std::string &typed) {
        // Conversion comes first because cp1251Lower works on code page 1251 bytes. A nullopt has
        // already been reported. Empty input is not an error: both searches then print just the
        // header line.
        const std::optional<std::string> bytes = utf8ToCp1251(typed);
        if (!bytes) {
            fail("the search text holds a character that code page 1251 cannot hold");
            return std::nullopt;
        }
        return cp1251Lower(*bytes);
    }

    // Reads each found part (which moves the parts file's read position just
    // after it) before asking for the next, as the search window does.
    void collect(int32_t text, int32_t number, std::vector<Hit> &hits) const {
        // Callers search by one key and pass -1 for the other: findNumber gives a number id,
        // findName a text id.
        for (int32_t h = ops_.part_find_first(text, number); h != 0;
             h = ops_.part_find_next(h, text, number)) {
            Hit hit{h, {}};
            ops_.part_values(h, hit.record.data());
            hits.push_back(hit);
        }
    }

    void printHits(const std::vector<Hit> &hits) const {
        out_ << "part\tnumber\tname\tassembly\tassembly name\n";
        for (const Hit &h : hits) {
            // A part knows its list, and the list leads to an assembly. When no assembly is found
            // the id column shows 0 and the name stays empty, because id 0 is not looked up.
            const int32_t assembly = ops_.assembly_by_list(ops_.part_list(h.part));
            const std::string name =
                assembly != 0
                    ? text(ops_.assembly_string(values(ops_.assembly_values, assembly)[0]))
                    : std::string();
            // The part text is split while still in code page 1251, and just its name is converted
            // and shown.
            out_ << h.part << "\t" << text(ops_.ndata_string(h.record[1])) << "\t"
                 << cp1251ToUtf8(splitPartText(copyText(ops_.part_string(h.record[0]))).name)
                 << "\t" << assembly << "\t" << name << "\n";
        }
    }

    const EngineSession &engine_;
    const base_ops &ops_;
    std::ostream &out_;
    std::ostream &err_;
};

// Notes the models during one walk of the model tree, then loads them one after another. A model
// that fails to load is reported and skipped, and the others are still listed, but the exit status
// becomes 1.
int Viewer::summary() {
    int32_t modelCount = 0;
    int32_t nodes = 0;
    std::vector<std::pair<int32_t, std::string>> loaded;
    walkTree(ops_.model_first_child, ops_.model_next, [&](int32_t id, int) {
        ++nodes;
        const auto v = values(ops_.model_values, id);
        // A node with model number 0 is a group: it counts as a node but is neither counted as a
        // model nor loaded.
        if (v[1] != 0) {
            ++modelCount;
            loaded.emplace_back(v[1], text(ops_.sdata_string(v[0])));
        }
    });
    int32_t pictures = 0;
    // 64 bits wide, because the sum of many 32-bit counts can pass the int32 range.
    int64_t callouts = 0;
    for (int32_t p = 1; p <= pictureCount; ++p) {
        const std::optional<PictureEntry> e = engine_.picture(p);
        // A number with neither image bytes nor callouts counts as unused, even though the engine
        // returns an entry for it.
        if (e && (e->length > 0 || e->count > 0)) {
            ++pictures;
            callouts += e->count;
        }
    }
    out_ << "Models: " << modelCount << " (model tree of " << nodes << " nodes)\n";
    out_ << "Pictures: " << pictures << " (" << callouts << " callouts)\n";
    int status = 0;
    for (const auto &[model, name] : loaded) {
        if (!load(model)) {
            status = 1;
            continue;
        }
        int32_t assemblyCount = 0;
        // Assemblies may share a parts list, and the set makes such a list and its parts count
        // once: assemblies with lists 5, 5 and 0 give one parts list.
        std::set<int32_t> lists;
        walkTree(ops_.assembly_first_child, ops_.assembly_next, [&](int32_t id, int) {
            ++assemblyCount;
            const int32_t list = values(ops_.assembly_values, id)[3];
            if (list != 0) {
                lists.insert(list);
            }
        });
        size_t partCount = 0;
        std::set<int32_t> numbersWithInfo;
        for (int32_t list : lists) {
            for (int32_t p : partsOf(list)) {
                ++partCount;
                std::array<int32_t, 4> r{};
                // A part whose values cannot be read still counts as a part. The set of number ids
                // makes a part number used by several parts count once.
                if (ops_.part_values(p, r.data()) == 1 && ops_.info_exists(r[1]) == 1) {
                    numbersWithInfo.insert(r[1]);
                }
            }
        }
        out_ << "Model " << model << " \"" << name << "\": " << assemblyCount << " assemblies, "
             << lists.size() << " parts lists, " << partCount << " parts, "
             << numbersWithInfo.size() << " part numbers with info records\n";
    }
    return status;
}

int Viewer::models() {
    out_ << "id\tmodel\tfrom\tto\tname\n";
    walkTree(ops_.model_first_child, ops_.model_next, [&](int32_t id, int depth) {
        // v[0] is the id of the name in the sdata strings, v[1] the model number, and v[2] and
        // v[3] the from and to columns.
        const auto v = values(ops_.model_values, id);
        // The indent of two spaces per level goes into the last column, in front of the name, so
        // the other columns stay plain: a node at depth 2 gets four spaces.
        out_ << id << "\t" << v[1] << "\t" << v[2] << "\t" << v[3] << "\t"
             << std::string(static_cast<size_t>(depth) * 2, ' ') << text(ops_.sdata_string(v[0]))
             << "\n";
    });
    return 0;
}

int Viewer::assemblies(int32_t model) {
    if (!load(model)) {
        return 1;
    }
    out_ << "id\tpicture\tlist\tparts\tname\n";
    walkTree(ops_.assembly_first_child, ops_.assembly_next, [&](int32_t id, int depth) {
        // v[0] is the name id, v[2] the picture and v[3] the parts list; v[1] is not shown. The
        // parts column is counted by walking the list, so an assembly without one shows 0.
        const auto v = values(ops_.assembly_values, id);
        out_ << id << "\t" << v[2] << "\t" << v[3] << "\t" << partsOf(v[3]).size() << "\t"
             << std::string(static_cast<size_t>(depth) * 2, ' ') << text(ops_.assembly_string(v[0]))
             << "\n";
    });
    return 0;
}

int Viewer::parts(int32_t model, int32_t assembly) {
    if (!load(model)) {
        return 1;
    }
    std::array<int32_t, 4> v{};
    if (assembly < 1 || ops_.assembly_values(assembly, v.data()) != 0) {
        return fail("model " + std::to_string(model) + " has no assembly " +
                    std::to_string(assembly));
    }
    out_ << "part\tlabel\tnumber\tinfo\tname\tremark\n";
    for (int32_t p : partsOf(v[3])) {
        // r[0] is the text id, r[1] the number id and r[3] the label id. Labels and part texts
        // both come from part_string, numbers from ndata_string.
        const auto r = values(ops_.part_values, p);
        const PartText t = splitPartText(copyText(ops_.part_string(r[0])));
        out_ << p << "\t" << text(ops_.part_string(r[3])) << "\t" << text(ops_.ndata_string(r[1]))
             << "\t" << (ops_.info_exists(r[1]) == 1 ? "*" : "") << "\t" << cp1251ToUtf8(t.name)
             << "\t" << cp1251ToUtf8(t.remark) << "\n";
    }
    return 0;
}

int Viewer::findNumber(int32_t model, const std::string &typed) {
    const std::optional<std::string> search = searchText(typed);
    // The text is checked before the model is loaded, so unusable input is reported without that
    // work.
    if (!search || !load(model)) {
        return 1;
    }
    std::vector<Hit> hits;
    if (!search->empty()) {
        const int32_t count = ops_.ndata_prefix_count(search->c_str());
        if (count > maxNumberMatches) {
            // Too many matches is an outcome of the search, not a failure: the note goes to the
            // error stream, the output still gets its header line, and the status is 0.
            err_ << "catalog-view: " << count << " part numbers begin with \"" << typed
                 << "\"; the search window lists none beyond " << maxNumberMatches << "\n";
            printHits(hits);
            return 0;
        }
        // Ids in ascending byte order of the numbers, each number once.
        std::vector<int32_t> ids;
        std::set<std::string> seen;
        if (prefix_iterator *it = ops_.ndata_iter_open(search->c_str())) {
            // Sized to the full buffer length so that the engine can write that many bytes through
            // data(), the terminating zero included.
            std::string rest(searchBufferSize, '\0');
            for (int32_t id; (id = ops_.ndata_iter_next(it, rest.data(), searchBufferSize)) != 0;) {
                // The prefix is put back in front of what the iterator wrote: "06a" and "115" make
                // "06a115". An id is kept only the first time its whole number comes up.
                if (seen.insert(*search + rest.c_str()).second) {
                    ids.push_back(id);
                }
            }
            ops_.ndata_iter_close(it);
        }
        // The parts are searched after the iterator is closed, in the order the ids were gathered.
        // A number that brings no part adds no line.
        for (int32_t id : ids) {
            collect(-1, id, hits);
        }
    }
    printHits(hits);
    return 0;
}

int Viewer::findName(int32_t model, const std::string &typed) {
    const std::optional<std::string> search = searchText(typed);
    if (!search || !load(model)) {
        return 1;
    }
    std::vector<Hit> hits;
    if (!search->empty()) {
        substring_search *s = ops_.substring_open(search->c_str());
        if (s == nullptr) {
            // Leaves before the header is printed, so a failed start puts nothing in the output.
            return fail("the engine cannot start a name search");
        }
        std::string found(searchBufferSize, '\0');
        // The parts of each matching text are collected before the next text is asked for, so hits
        // come in the order the texts are found. The text written to found is not used; the call
        // just needs a buffer.
        for (int32_t b; (b = ops_.substring_next(s, found.data(), searchBufferSize)) != 0;) {
            collect(b, -1, hits);
        }
        ops_.substring_close(s);
    }
    printHits(hits);
    return 0;
}

int Viewer::picture(int32_t number, const std::string &file) {
    const std::optional<PictureEntry> entry = engine_.picture(number);
    if (!entry) {
        return fail("there is no picture " + std::to_string(number));
    }
    const std::optional<std::string> image = engine_.image(number, *entry);
    const std::optional<std::vector<Callout>> callouts = engine_.callouts(number, *entry);
    // An image is required, callouts are not: a picture without callouts has an empty vector here
    // and prints just the header line, while one with callouts and no image is refused.
    if (!image || !callouts || image->empty()) {
        return fail("picture " + std::to_string(number) + " has no readable image");
    }
    std::ofstream png(file, std::ios::binary | std::ios::trunc);
    png.write(image->data(), static_cast<std::streamsize>(image->size()));
    // Closing flushes the stream, so the test below also catches errors that show up only when the
    // last bytes reach the disk. The table is printed after that, so a failed write leaves the
    // output empty.
    png.close();
    if (!png) {
        return fail("cannot write " + file);
    }
    out_ << "x\ty\tlabel\n";
    for (const Callout &c : *callouts) {
        out_ << c.x << "\t" << c.y << "\t" << cp1251ToUtf8(c.label) << "\n";
    }
    return 0;
}

// One command: its name, the names of its arguments, and what runs it.
struct Command {
    const char *name;
    // The names do more than fill the usage line: runView parses an argument as a number unless it
    // is called TEXT or FILE, so a new text argument must use one of these names or extend that
    // test.
    std::vector<const char *> arguments;
    // Takes the viewer, the parsed numbers and all arguments as typed. The two lists are indexed
    // differently: for "find-name 7 bolt" they are {7} and {"7", "bolt"}, hence n[0] and s[1] in
    // the table.
    std::function<int(Viewer &, const std::vector<int32_t> &, const std::vector<std::string> &)>
        run;
};

const std::vector<Command> &commands() {
    // Built once and returned by reference, so the begin() and end() that runView takes from
    // separate calls belong to the same vector.
    static const std::vector<Command> table = {
        {"summary", {}, [](Viewer &v, auto &, auto &) { return v.summary(); }},
        {"models", {}, [](Viewer &v, auto &, auto &) { return v.models(); }},
        {"assemblies", {"MODEL"}, [](Viewer &v, auto &n, auto &) { return v.assemblies(n[0]); }},
        {"parts",
         {"MODEL", "ASSEMBLY"},
         [](Viewer &v, auto &n, auto &) { return v.parts(n[0], n[1]); }},
        {"find-number",
         {"MODEL", "TEXT"},
         [](Viewer &v, auto &n, auto &s) { return v.findNumber(n[0], s[1]); }},
        {"find-name",
         {"MODEL", "TEXT"},
         [](Viewer &v, auto &n, auto &s) { return v.findName(n[0], s[1]); }},
        {"picture",
         {"NUMBER", "FILE"},
         [](Viewer &v, auto &n, auto &s) { return v.picture(n[0], s[1]); }},
    };
    return table;
}

} // namespace

// Status 2 means a wrong command line, 1 a catalogue or command that failed, and 0 success.
int runView(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    // Tested before the argument count, since a lone "--help" would otherwise be refused as
    // incomplete.
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        out << usage;
        return 0;
    }
    if (args.size() < 2) {
        err << "catalog-view: give a catalogue folder and a command\n" << usage;
        return 2;
    }
    const std::string &name = args[1];
    const auto command = std::find_if(commands().begin(), commands().end(),
                                      [&](const Command &c) { return name == c.name; });
    if (command == commands().end()) {
        err << "catalog-view: unknown command \"" << name << "\"\n" << usage;
        return 2;
    }
    const std::vector<std::string> given(args.begin() + 2, args.end());
    // The count must match exactly, because the functions in the table index their arguments
    // without checking.
    if (given.size() != command->arguments.size()) {
        err << "catalog-view: usage: catalog-view FOLDER " << command->name;
        for (const char *a : command->arguments) {
            err << " " << a;
        }
        err << "\n";
        return 2;
    }
    // Every argument but TEXT and FILE is a number.
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < given.size(); ++i) {
        const std::string kind = command->arguments[i];
        if (kind == "TEXT" || kind == "FILE") {
            continue;
        }
        const std::optional<int32_t> n = parseNumber(given[i]);
        if (!n) {
            err << "catalog-view: " << kind << " must be a number, not \"" << given[i] << "\"\n";
            return 2;
        }
        numbers.push_back(*n);
    }
    const EngineSession engine(args[0]);
    if (!engine.ok()) {
        err << "catalog-view: the engine cannot open the catalogue in " << args[0]
            << " (a data file is missing or damaged)\n";
        return 1;
    }
    Viewer viewer(engine, out, err);
    return command->run(viewer, numbers, given);
}

} // namespace catalog
