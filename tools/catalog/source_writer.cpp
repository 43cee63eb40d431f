/*
 * Writes a catalogue held in memory as a source folder: JSON for the structure, CSV for the
 * tables, and the image bytes as they are. run() builds the main file's JSON while its helpers
 * write the files it names, so the main file is stored after the assemblies, images, callouts and
 * info, and the parts lists follow. Catalogue texts are turned from code page 1251 into UTF-8;
 * names of files and pictures go out unchanged. An exception ends the run and becomes one error.
 */
#include "source_writer.h"

#include "catalog_writer.h"
#include "csv_table.h"
#include "text_codec.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace fs = std::filesystem;

namespace catalog {

namespace {

// Keys keep the order of the format description.
using Json = nlohmann::ordered_json;

// dump() throws on a string that is not UTF-8, so catalogue texts must be converted before they
// get here.
std::string toJson(const Json &value) {
    return value.dump(2) + "\n";
}

class SourceWriter {
public:
    SourceWriter(const SourceCatalogue &source, const fs::path &folder)
        : source_(source), folder_(folder) {}

    void run() {
        Json main = Json::object();
        main["models"] = models(source_.models);
        Json pictures = Json::array();
        for (const SourcePicture &p : source_.pictures) {
            pictures.push_back(picture(p));
        }
        main["pictures"] = pictures;
        // No file name means no info: the key is left out and any records are not written.
        if (!source_.infoFile.empty()) {
            main["info"] = source_.infoFile;
            writeInfo();
        }
        addTexts(main, "sdata", source_.sdata);
        addTexts(main, "nsdata", source_.nsdata);
        write(sourceMainFile, toJson(main));
        for (const SourcePartsList &list : source_.partsLists) {
            writePartsList(list);
        }
    }

private:
    void write(const std::string &relative, const std::string &bytes) {
        writeFile(folder_ / relative, bytes);
    }

    // An empty list leaves its key out.
    static void addTexts(Json &main, const char *key, const std::vector<std::string> &texts) {
        if (texts.empty()) {
            return;
        }
        Json array = Json::array();
        for (const std::string &t : texts) {
            array.push_back(cp1251ToUtf8(t));
        }
        main[key] = array;
    }

    // Calls itself for the children and writes each assemblies file on the way. A model number or
    // year of 0 means not given, so its key is left out.
    Json models(const std::vector<SourceModel> &nodes) {
        Json out = Json::array();
        for (const SourceModel &m : nodes) {
            Json node = Json::object();
            node["name"] = cp1251ToUtf8(m.name);
            if (m.model != 0) {
                node["model"] = m.model;
            }
            if (m.yearFrom != 0) {
                node["year_from"] = m.yearFrom;
            }
            if (m.yearTo != 0) {
                node["year_to"] = m.yearTo;
            }
            if (!m.assemblies.empty()) {
                node["assemblies"] = m.assemblies;
                // The nested braces make an object with one key, not an array.
                write(m.assemblies, toJson(Json{{"assemblies", assemblies(m.tree)}}));
            }
            if (!m.children.empty()) {
                node["children"] = models(m.children);
            }
            out.push_back(node);
        }
        return out;
    }

    Json assemblies(const std::vector<SourceAssembly> &nodes) const {
        Json out = Json::array();
        for (const SourceAssembly &a : nodes) {
            Json node = Json::object();
            node["name"] = cp1251ToUtf8(a.name);
            // 0 is a real index, so a negative one means none. The index must lie inside the list,
            // as [] does not check it.
            if (a.picture >= 0) {
                node["picture"] = source_.pictures[static_cast<size_t>(a.picture)].name;
            }
            if (a.partsList >= 0) {
                node["parts"] = source_.partsLists[static_cast<size_t>(a.partsList)].path;
            }
            if (!a.children.empty()) {
                node["children"] = assemblies(a.children);
            }
            out.push_back(node);
        }
        return out;
    }

    Json picture(const SourcePicture &p) {
        Json entry = Json::object();
        entry["name"] = p.name;
        entry["image"] = p.image;
        write(p.image, p.imageBytes);
        // The records are written just when there is a file name for them.
        if (!p.callouts.empty()) {
            entry["callouts"] = p.callouts;
            std::string csv = csvLine({"x", "y", "label"});
            for (const SourceCallout &c : p.records) {
                csv += csvLine({std::to_string(c.x), std::to_string(c.y), cp1251ToUtf8(c.label)});
            }
            write(p.callouts, csv);
        }
        return entry;
    }

    void writePartsList(const SourcePartsList &list) {
        std::string csv = csvLine({"label", "number", "name", "hidden", "remark"});
        for (const SourcePart &p : list.parts) {
            // The order must match the header line above.
            csv += csvLine({cp1251ToUtf8(p.label), cp1251ToUtf8(p.number), cp1251ToUtf8(p.name),
                            cp1251ToUtf8(p.hidden), cp1251ToUtf8(p.remark)});
        }
        write(list.path, csv);
    }

    void writeInfo() {
        std::string csv = csvLine({"number", "text", "value2", "value3", "value4"});
        for (const SourceInfo &i : source_.info) {
            // values[0] goes under value2, values[1] under value3 and values[2] under value4.
            csv +=
                csvLine({cp1251ToUtf8(i.number), cp1251ToUtf8(i.text), std::to_string(i.values[0]),
                         std::to_string(i.values[1]), std::to_string(i.values[2])});
        }
        write(source_.infoFile, csv);
    }

    const SourceCatalogue &source_;
    const fs::path folder_;
};

} // namespace

bool writeSource(const SourceCatalogue &source, const fs::path &folder, Diagnostics &diag) {
    try {
        SourceWriter(source, folder).run();
    } catch (const std::exception &e) {
        // File errors and JSON errors both arrive here as std::exception. Files written before the
        // failure stay.
        diag.error(std::string("cannot write the source: ") + e.what());
        return false;
    }
    return true;
}

} // namespace catalog
