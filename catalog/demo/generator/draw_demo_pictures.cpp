// Draws the demo catalogue's pictures: for every picture of the source, an
// exploded view of the parts its callouts label, written as a PNG file at the
// picture's image path below the output folder. Which part a label stands
// for comes from the parts lists of the assemblies that show the picture; on
// a picture of an assembly without a parts list, label k stands for its k-th
// sub-assembly.
#include "exploded_view.h"

#include "catalog_source.h"
#include "text_codec.h"

#include <QGuiApplication>

#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace catalog;

namespace {

// Every demo picture has this size; the callout files are laid out for it.
constexpr int pictureWidth = 900;
constexpr int pictureHeight = 640;

QString fromCp1251(const std::string &text) {
    return QString::fromStdString(cp1251ToUtf8(text));
}

// What the assemblies that show a picture say about it.
struct PictureUse {
    QString title;                        // name of the first assembly showing it
    std::map<std::string, QString> names; // label -> part or sub-assembly name
};

void collectUses(const SourceCatalogue &source, const std::vector<SourceAssembly> &assemblies,
                 std::vector<PictureUse> &uses) {
    for (const SourceAssembly &a : assemblies) {
        if (a.picture >= 0) {
            PictureUse &use = uses[static_cast<size_t>(a.picture)];
            if (use.title.isEmpty()) {
                use.title = fromCp1251(a.name);
            }
            if (a.partsList >= 0) {
                for (const SourcePart &part :
                     source.partsLists[static_cast<size_t>(a.partsList)].parts) {
                    use.names.try_emplace(part.label, fromCp1251(part.name));
                }
            }
            for (size_t k = 0; k < a.children.size(); ++k) {
                use.names.try_emplace(std::to_string(k + 1), fromCp1251(a.children[k].name));
            }
        }
        collectUses(source, a.children, uses);
    }
}

void collectModelUses(const SourceCatalogue &source, const std::vector<SourceModel> &models,
                      std::vector<PictureUse> &uses) {
    for (const SourceModel &m : models) {
        collectUses(source, m.tree, uses);
        collectModelUses(source, m.children, uses);
    }
}

bool drawPicture(const SourcePicture &picture, const PictureUse &use, const fs::path &out) {
    demo::ExplodedView view;
    view.width = pictureWidth;
    view.height = pictureHeight;
    view.title = use.title;
    for (const SourceCallout &c : picture.records) {
        const auto name = use.names.find(c.label);
        view.parts.push_back(
            {c.x, c.y, fromCp1251(c.label), name != use.names.end() ? name->second : QString()});
    }
    const fs::path file = out / picture.image;
    fs::create_directories(file.parent_path());
    if (!demo::drawExplodedView(view).save(QString::fromStdString(file.string()), "PNG")) {
        std::cerr << "draw_demo_pictures: cannot write " << file.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "Usage: draw_demo_pictures SOURCE-FOLDER OUTPUT-FOLDER\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv); // fonts need it
    Diagnostics diag;
    const std::optional<SourceCatalogue> source = readSource(argv[1], diag);
    print(diag, std::cerr);
    if (!source) {
        return 1;
    }
    std::vector<PictureUse> uses(source->pictures.size());
    collectModelUses(*source, source->models, uses);
    for (size_t i = 0; i < source->pictures.size(); ++i) {
        if (!drawPicture(source->pictures[i], uses[i], argv[2])) {
            return 1;
        }
    }
    return 0;
}
