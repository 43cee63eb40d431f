/*
 * Turns the command line into one options record, compiles the source and, unless just checking,
 * installs the result. Both steps put their problems in one Diagnostics, which is printed once and
 * decides the exit status: 0 for success or help, 1 for problems in the source or its output, 2
 * for bad arguments.
 */
#include "make_command.h"

#include "catalog_compiler.h"
#include "catalog_output.h"

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace catalog {

namespace {

constexpr const char *usage =
    "Usage: catalog-make [options] SOURCE-FOLDER\n"
    "Compiles the catalogue source in SOURCE-FOLDER (catalogue.json and the files it\n"
    "names) into the catalogue's data files.\n"
    "\n"
    "Options:\n"
    "  -o, --output FOLDER   put the data files here (other files in it are kept)\n"
    "  -I, --images FOLDER   also look for picture files here; may be repeated\n"
    "      --check           only read and check the source; write nothing\n"
    "  -h, --help            show this text\n"
    "\n"
    "Problems are reported as file:line: message; the exit status is then 1 and\n"
    "nothing is written.\n";

// After parse() succeeds without help, source is given, and output too unless check is set.
struct MakeOptions {
    fs::path source;
    std::optional<fs::path> output;
    std::vector<fs::path> images;
    bool check = false;
    bool help = false;
};

std::optional<MakeOptions> parse(const std::vector<std::string> &args, std::ostream &err) {
    MakeOptions o;
    bool haveSource = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool takesValue = a == "-o" || a == "--output" || a == "-I" || a == "--images";
        // Checked before the branches below, so that ++i stays inside args: for {"src", "-o"} i is
        // 1 and no folder follows. The next argument is taken as the folder even when it starts
        // with a dash.
        if (takesValue && i + 1 == args.size()) {
            err << "catalog-make: " << a << " needs a folder\n";
            return std::nullopt;
        }
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "-o" || a == "--output") {
            // Given twice, the last one wins.
            o.output = args[++i];
        } else if (a == "-I" || a == "--images") {
            o.images.emplace_back(args[++i]);
        } else if (!a.empty() && a[0] == '-') {
            err << "catalog-make: unknown option " << a << "\n";
            return std::nullopt;
        } else if (haveSource) {
            err << "catalog-make: only one source folder is allowed\n";
            return std::nullopt;
        } else {
            o.source = a;
            haveSource = true;
        }
    }
    // Help needs no folders, but a bad option beside it has already failed in the loop.
    if (!o.help && (!haveSource || (!o.check && !o.output))) {
        err << "catalog-make: give a source folder and -o FOLDER (or --check)\n";
        return std::nullopt;
    }
    return o;
}

} // namespace

int runMake(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    const std::optional<MakeOptions> options = parse(args, err);
    if (!options) {
        err << usage;
        return 2;
    }
    if (options->help) {
        out << usage;
        return 0;
    }
    Diagnostics diag;
    const std::optional<Catalogue> catalogue =
        compileSourceFolder(options->source, options->images, diag);
    // output can be read without a test here, since parse() demands it when check is not set.
    if (catalogue && !options->check) {
        installCatalogue(*catalogue, *options->output, diag);
    }
    // Printed on success too, so that warnings are seen.
    print(diag, err);
    if (diag.failed()) {
        err << "catalog-make: " << diag.errorCount() << " error(s); nothing written\n";
        return 1;
    }
    size_t parts = 0;
    // An empty catalogue must come with a reported error, because it is read here without a test.
    for (const auto &[model, data] : catalogue->modelData) {
        parts += data.parts.size();
    }
    out << "catalog-make: " << catalogue->modelData.size() << " model(s), "
        << catalogue->pictures.size() << " picture(s), " << parts << " part(s), "
        << catalogue->info.size() << " info record(s)"
        << (options->check ? " checked" : " written to " + options->output->string()) << "\n";
    return 0;
}

} // namespace catalog
