/*
 * Runs the dump from the command line: parse reads the arguments, readCatalogue loads the
 * catalogue, writeSource writes its source form, and checkReproduction compiles that source again
 * to compare the data files. The check works from the source held in memory, not from the files
 * just written. What it finds is added as warnings, so a difference leaves the exit status at 0.
 * Bad arguments give 2, a refused folder or a reported error 1.
 */
#include "dump_command.h"

#include "catalog_compiler.h"
#include "catalog_dumper.h"
#include "scratch_folder.h"
#include "source_writer.h"

#include <zlib.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace catalog {

namespace {

constexpr const char *usage =
    "Usage: catalog-dump [options] CATALOGUE-FOLDER SOURCE-FOLDER\n"
    "Writes the source form of the catalogue in CATALOGUE-FOLDER into SOURCE-FOLDER,\n"
    "which must be empty or missing. catalog-make turns the dump back into the same\n"
    "data files; where the catalogue holds something the source form cannot express,\n"
    "the files that would come out different are named as warnings.\n"
    "\n"
    "Options:\n"
    "  -f, --force   write into SOURCE-FOLDER even when it is not empty\n"
    "  -h, --help    show this text\n";

struct DumpOptions {
    fs::path catalogue;
    fs::path output;
    bool force = false;
    bool help = false;
};

std::optional<DumpOptions> parse(const std::vector<std::string> &args, std::ostream &err) {
    DumpOptions o;
    std::vector<std::string> folders;
    for (const std::string &a : args) {
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "-f" || a == "--force") {
            o.force = true;
        } else if (!a.empty() && a[0] == '-') {
            err << "catalog-dump: unknown option " << a << "\n";
            return std::nullopt;
        } else {
            folders.push_back(a);
        }
    }
    // Tested before the folder count, so that -h works alone. An unknown option anywhere has
    // already failed in the loop.
    if (o.help) {
        return o;
    }
    if (folders.size() != 2) {
        err << "catalog-dump: give a catalogue folder and a source folder\n";
        return std::nullopt;
    }
    o.catalogue = folders[0];
    o.output = folders[1];
    return o;
}

// A data file's content as the engine reads it: gzip streams unpacked,
// other files unchanged.
std::optional<std::string> readUnpacked(const fs::path &path) {
    // zlib passes a file without a gzip header through unchanged, so one path serves both kinds.
    gzFile file = gzopen(path.string().c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string content;
    char chunk[1 << 16];
    int n = 0;
    // gzread gives 0 at the end and a negative value on an error; n outlives the loop so that the
    // two can be told apart after closing.
    while ((n = gzread(file, chunk, sizeof chunk)) > 0) {
        content.append(chunk, static_cast<size_t>(n));
    }
    gzclose(file);
    if (n < 0) {
        return std::nullopt;
    }
    return content;
}

// Compiles the dumped source in memory and names every data file whose
// content would differ from the catalogue's.
void checkReproduction(const SourceCatalogue &source, const fs::path &catalogueFolder,
                       const fs::path &scratch, Diagnostics &diag) {
    // Kept apart from diag: compile errors added there would make runDump return 1 although the
    // source was written.
    Diagnostics compileDiag;
    const std::optional<Catalogue> again = compileCatalogue(source, compileDiag);
    if (!again) {
        for (const std::string &m : compileDiag.messages()) {
            diag.warning({catalogueFolder.string(), 0}, "the dump does not compile: " + m);
        }
        return;
    }
    writeCatalogue(scratch, *again);
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(scratch)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(entry.path(), scratch);
        // Both sides are unpacked, so differing compression does not matter. A file the catalogue
        // lacks reads as nullopt, which differs from any content and is therefore named.
        if (readUnpacked(catalogueFolder / relative) != readUnpacked(entry.path())) {
            diag.warning({catalogueFolder.string(), 0},
                         relative.generic_string() + " is not reproduced exactly by the dump");
        }
    }
}

// A regular file at this path counts as not empty, so runDump refuses it without --force.
bool isEmptyOrMissing(const fs::path &folder) {
    return !fs::exists(folder) || (fs::is_directory(folder) && fs::is_empty(folder));
}

} // namespace

int runDump(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const std::optional<DumpOptions> options = parse(args, err);
    if (!options) {
        err << usage;
        return 2;
    }
    if (options->help) {
        out << usage;
        return 0;
    }
    if (!options->force && !isEmptyOrMissing(options->output)) {
        err << "catalog-dump: " << options->output.string()
            << " is not empty; choose another folder or use --force\n";
        return 1;
    }
    Diagnostics diag;
    const std::optional<SourceCatalogue> source = readCatalogue(options->catalogue, diag);
    // The order matters: nothing is written unless the catalogue was read, and nothing is checked
    // unless the source was written.
    if (source && writeSource(*source, options->output, diag)) {
        try {
            const ScratchFolder scratch(fs::temp_directory_path(), "catalogue-check-");
            checkReproduction(*source, options->catalogue, scratch.path(), diag);
        } catch (const std::exception &e) {
            // The source is already written here, so an exception from the check only becomes a
            // warning.
            diag.warning({options->catalogue.string(), 0},
                         std::string("the dump could not be checked: ") + e.what());
        }
    }
    // Printed before the status is decided, so warnings appear after a successful dump too.
    print(diag, err);
    if (diag.failed()) {
        return 1;
    }
    out << "catalog-dump: source written to " << options->output.string() << "\n";
    return 0;
}

} // namespace catalog
