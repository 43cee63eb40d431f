// The catalogue program's figures: the time from start to the start page
// shown, and showing one assembly (rows, picture decode, marks), on three
// catalogues:
//   demo      the demo catalogue of the build (900 x 640 pictures);
//   large     the engine benchmarks' synthetic catalogue (a million part
//             numbers, 16,383 parts lists of about 61 parts, 30 callouts on
//             small pictures), generated on first use;
//   heavy     one assembly of 300 parts with 60 marks on a 900 x 640 picture.
// Each runs in a program folder of its own: the catalogue's data files linked
// in, and the demo interface with that catalogue's model as "iselect_model".
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   orvelo_bench [benchmark flags]

#include "catalog_writer.h"
#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "program_bench_support.h"
#include "skListView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "synthetic_catalogue.h"
#include "uBase.h"
#include "uCatalog.h"
#include "uMain.h"
#include "uPictureStage.h"
#include "uUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>

namespace fs = std::filesystem;

namespace {

const QString kDemoFolder = QStringLiteral(ORVELO_PROGRAM_DIR);
const fs::path kSyntheticRoot = KOLVEX_BENCH_DATA;

constexpr int kHeavyParts = 300;
constexpr int kHeavyMarks = 60;
constexpr int32_t kHeavyModel = 1;
constexpr int32_t kHeavyGroup = 1;
constexpr int32_t kHeavyAssembly = 2;
constexpr int32_t kHeavySibling = 3; // the same list with a picture of its own

// ---- the catalogue with one heavy assembly ----

std::string Cp1251(const QString &text) {
    return ToCp1251(text).toStdString();
}

QPoint CalloutPoint(int i) {
    return {40 + (i % 12) * 70, 40 + (i / 12) * 110};
}

// An exploded view's worth of lines and numbered circles, as PNG.
std::string HeavyPicture() {
    QImage image(900, 640, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i < kHeavyMarks; ++i) {
        const QPoint at = CalloutPoint(i) + QPoint(5, 5);
        painter.drawLine(at + QPoint(12, 12), at + QPoint(40, 60));
        painter.drawRect(QRect(at + QPoint(36, 56), QSize(26, 18)));
        painter.drawEllipse(at, 12, 12);
        painter.drawText(QRect(at - QPoint(12, 12), QSize(24, 24)), Qt::AlignCenter,
                         QString::number(i + 1));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

void WriteHeavyCatalogue(const fs::path &dir) {
    catalog::Catalogue cat;
    cat.sdata.add(1, Cp1251(QStringLiteral("Модель для замера")));
    cat.models.children.push_back({1, {1, kHeavyModel, 0, 0}, {}});
    cat.nsdata.add(1, "-");
    catalog::ModelData &model = cat.modelData[kHeavyModel];
    int32_t id = 0;
    const int32_t groupName = ++id;
    model.pool.add(groupName, Cp1251(QStringLiteral("Группа")));
    const int32_t assemblyName = ++id;
    model.pool.add(assemblyName, Cp1251(QStringLiteral("Узел на 300 деталей")));
    std::vector<int32_t> labels;
    for (int l = 1; l <= kHeavyMarks; ++l) {
        model.pool.add(++id, std::to_string(l));
        labels.push_back(id);
    }
    model.partsIndex[1] = {0, kHeavyParts};
    for (int p = 0; p < kHeavyParts; ++p) {
        const int32_t text = ++id;
        model.pool.add(text, Cp1251(QStringLiteral("Деталь %1\t\nисполнение %2").arg(p).arg(p % 7)),
                       2);
        cat.ndata.add(p + 1, "2241-" + std::to_string(1000000 + p), 1 << kHeavyModel);
        model.parts.push_back({text, p + 1, 0, labels[static_cast<size_t>(p % kHeavyMarks)]});
        if (p % 3 == 0) {
            cat.info.push_back({p + 1, {1, 0, 0, 0}});
        }
    }
    model.assemblies.children.push_back({kHeavyGroup,
                                         {groupName, 0, 0, 0},
                                         {{kHeavyAssembly, {assemblyName, 0, 1, 1}, {}},
                                          {kHeavySibling, {assemblyName, 0, 2, 1}, {}}}});
    for (int number : {1, 2}) {
        catalog::Picture &picture = cat.pictures[number];
        picture.image = HeavyPicture();
        for (int i = 0; i < kHeavyMarks; ++i) {
            const QPoint at = CalloutPoint(i);
            picture.callouts.push_back({at.x(), at.y(), std::to_string(i + 1)});
        }
    }
    catalog::writeCatalogue(dir, cat);
}

// ---- program folders ----

// The demo interface with another model number in its constants.
bool WriteInterface(const QString &path, int32_t model) {
    if (!OpenArchive(kDemoFolder + QStringLiteral("/interface.dat"))) {
        return false;
    }
    QList<RPackMember> members;
    for (int i = 0; i < DatPack().Members->size(); ++i) {
        QBuffer data;
        ExtractMember(data, i);
        const TDatPack::TData &member = DatPack().Members->at(i);
        QByteArray bytes = data.data();
        if (member.MemberName == u"data\\const.txt") {
            QString text = FromCp1251(bytes);
            text.replace(QStringLiteral("iselect_model=101"),
                         QStringLiteral("iselect_model=") + QString::number(model));
            bytes = ToCp1251(text);
        }
        members.append({member.MemberName, bytes, member.Scrambled != 0});
    }
    CloseArchive();
    return WriteArchive(path, members);
}

struct TProgramFolder {
    QTemporaryDir Dir;
    QString Path() const { return FromNativePath(Dir.path()); }
};

// A folder with the catalogue in `data` and the interface for `model`.
std::unique_ptr<TProgramFolder> MakeFolder(const fs::path &data, int32_t model) {
    auto folder = std::make_unique<TProgramFolder>();
    bench::linkEntries(data, folder->Dir.path(), QStringLiteral("interface.dat"));
    if (!WriteInterface(folder->Dir.filePath(QStringLiteral("interface.dat")), model)) {
        return nullptr;
    }
    return folder;
}

struct TCatalogue {
    const char *Name;
    int32_t Model;
    int32_t Group;    // opened to reach the assembly
    int32_t Assembly; // the assembly shown
    int32_t Sibling;  // one with another picture, shown in turn with it; 0 for none
};

const TCatalogue kCatalogues[] = {
    {"demo", 101, 1, 2, 0},                     // "Блок цилиндров": 23 parts, 15 marks
    {"large", synthetic::benchModel, 1, 65, 0}, // parts list 1 of the synthetic model
    {"heavy", kHeavyModel, kHeavyGroup, kHeavyAssembly, kHeavySibling},
};

fs::path DataFolder(const TCatalogue &catalogue) {
    const std::string name = catalogue.Name;
    if (name == "demo") {
        return kDemoFolder.toStdString();
    }
    if (name == "large") {
        const fs::path dir = kSyntheticRoot / "full";
        synthetic::ensure(dir, synthetic::Size::full());
        return dir;
    }
    const fs::path dir = kSyntheticRoot / "heavy_assemblies";
    if (!fs::exists(dir / "pics.bin")) {
        WriteHeavyCatalogue(dir);
    }
    return dir;
}

// One program folder per catalogue, made on first use.
TProgramFolder *Folder(const TCatalogue &catalogue) {
    static std::map<std::string, std::unique_ptr<TProgramFolder>> folders;
    std::unique_ptr<TProgramFolder> &folder = folders[catalogue.Name];
    if (folder == nullptr) {
        folder = MakeFolder(DataFolder(catalogue), catalogue.Model);
    }
    return folder.get();
}

QTreeWidgetItem *FindItem(TSkTreeEx *tree, int32_t id) {
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if (TfrmMain::ItemId(*it) == id) {
            return *it;
        }
    }
    return nullptr;
}

// ---- the figures ----

// From opening the engine to the start page painted.
void StartToStartPage(benchmark::State &state, const TCatalogue &catalogue) {
    TProgramFolder *folder = Folder(catalogue);
    if (folder == nullptr) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    for (auto _ : state) {
        if (!OpenBase(folder->Path())) {
            state.SkipWithError("the catalogue does not open");
            break;
        }
        std::optional<TfrmMain> window(std::in_place, folder->Path());
        window->show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.reset();
        CloseBase();
        state.ResumeTiming();
    }
}

// The engine's share of the start: the catalogue opened and the model loaded.
void OpenCatalogue(benchmark::State &state, const TCatalogue &catalogue) {
    TProgramFolder *folder = Folder(catalogue);
    if (folder == nullptr) {
        state.SkipWithError("cannot make the program folder");
        return;
    }
    for (auto _ : state) {
        if (!OpenBase(folder->Path()) || !LoadModel(catalogue.Model)) {
            state.SkipWithError("the catalogue does not open");
            break;
        }
        state.PauseTiming();
        CloseBase();
        state.ResumeTiming();
    }
}

// How ShowAssembly is timed: the same assembly again with its picture at 1:1
// or fitted to the visible area, or in turn with its sibling, fitted, so
// that every call decodes a picture.
enum class TShow { Actual, Fit, InTurn };

// ShowAssembly of the catalogue's assembly, painted.
void ShowAssembly(benchmark::State &state, const TCatalogue &catalogue, TShow show) {
    TProgramFolder *folder = Folder(catalogue);
    if (folder == nullptr || !OpenBase(folder->Path())) {
        state.SkipWithError("the catalogue does not open");
        return;
    }
    {
        TfrmMain window(folder->Path());
        window.show();
        window.WorkStruct()->Activate();
        if (show == TShow::Actual) {
            window.PictureStage()->ShowActualSize();
        } else {
            window.PictureStage()->FitToView();
        }
        QTreeWidgetItem *group = FindItem(window.AssemblyTree(), catalogue.Group);
        if (group != nullptr) {
            group->setExpanded(true);
        }
        QTreeWidgetItem *item = FindItem(window.AssemblyTree(), catalogue.Assembly);
        QTreeWidgetItem *sibling =
            show == TShow::InTurn ? FindItem(window.AssemblyTree(), catalogue.Sibling) : item;
        if (item == nullptr || sibling == nullptr) {
            state.SkipWithError("no such assembly");
        } else {
            bool first = true;
            for (auto _ : state) {
                // Moving the current item only starts the tree's delayed open,
                // which does not run out during an iteration.
                window.AssemblyTree()->setCurrentItem(first ? item : sibling);
                first = !first;
                window.ShowAssembly();
                QCoreApplication::processEvents();
                // The marks shown before go by deleteLater, which the program's
                // event loop carries out and processEvents alone does not.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            state.counters["rows"] = window.PartsList()->topLevelItemCount();
            state.counters["marks"] = static_cast<double>(window.CalloutButtons().size());
        }
    }
    CloseBase();
}

void RegisterAll() {
    for (const TCatalogue &catalogue : kCatalogues) {
        benchmark::RegisterBenchmark((std::string("StartToStartPage/") + catalogue.Name).c_str(),
                                     StartToStartPage, catalogue)
            ->Unit(benchmark::kMillisecond);
    }
    for (const TCatalogue &catalogue : kCatalogues) {
        benchmark::RegisterBenchmark((std::string("OpenCatalogue/") + catalogue.Name).c_str(),
                                     OpenCatalogue, catalogue)
            ->Unit(benchmark::kMillisecond);
    }
    const std::pair<TShow, const char *> shows[] = {
        {TShow::Actual, "/actual"}, {TShow::Fit, "/fit"}, {TShow::InTurn, "/in_turn"}};
    for (const TCatalogue &catalogue : kCatalogues) {
        for (const auto &[show, suffix] : shows) {
            if (show == TShow::InTurn && catalogue.Sibling == 0) {
                continue;
            }
            const std::string name = std::string("ShowAssembly/") + catalogue.Name + suffix;
            benchmark::RegisterBenchmark(name.c_str(), ShowAssembly, catalogue, show)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    return bench::runInApplication(argc, argv, RegisterAll,
                                   {{"StartToStartPage/demo", 30},
                                    {"StartToStartPage/large", 200},
                                    {"ShowAssembly/heavy/in_turn", 16}});
}
