// Loading a described window of 500 objects: 50 panels (some docked, some
// sized in percent), each holding buttons, speed buttons, labels, edit
// boxes, check boxes and spin edits with captions, hints, fonts and anchors;
// and descriptions of 10,000 objects, nested and flat, against their goal,
// with what Qt alone takes to nest as many plain widgets; and the window of
// 500 objects under a skin of many rules.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPanels = 50;
constexpr int kPerPanel = 9; // children per panel: 50 + 50 x 9 = 500 objects

QString Section(const QString &name, const QString &keys) {
    return QStringLiteral("[%1]\n%2\n").arg(name, keys);
}

// The plain page that the descriptions below start with.
QString PageSection() {
    return Section(QStringLiteral("Main"), QStringLiteral("type=form\nwidth=1000\nheight=700"));
}

QString ChildKeys(int panel, int child) {
    static const char *const kTypes[] = {"button",    "sp_button", "label", "edit_box", "check_box",
                                         "spin_edit", "button",    "label", "r_button"};
    const QString master = QStringLiteral("master=P%1\n").arg(panel);
    const QString place = QStringLiteral("left=%1\ntop=%2\nwidth=90\nheight=22\n")
                              .arg(8 + (child % 3) * 100)
                              .arg(8 + (child / 3) * 28);
    QString keys = QStringLiteral("type=%1\n").arg(QLatin1String(kTypes[child])) + master + place;
    keys += QStringLiteral("caption=Деталь %1.%2\nhint=Подсказка\naction=open*%1*%2\n")
                .arg(panel)
                .arg(child);
    if (child % 2 == 0) {
        keys +=
            QStringLiteral("font=Arial*9*#203040*b\nanchor=* %1 8 *\n").arg(8 + (child / 3) * 28);
    }
    return keys;
}

QString Description() {
    QString text = Section(QStringLiteral("Main"),
                           QStringLiteral("type=form\nwidth=1000\nheight=700\nmoving=1"));
    for (int p = 0; p < kPanels; ++p) {
        QString keys =
            QStringLiteral("type=%1\n")
                .arg(p % 2 == 0 ? QStringLiteral("panel") : QStringLiteral("parent_panel"));
        if (p % 5 == 0) {
            keys += QStringLiteral("align=top\nheight=40\n");
        } else {
            keys += QStringLiteral("width=30%\nheight=20%\nanchor=* * * *\n");
        }
        text += Section(QStringLiteral("P%1").arg(p), keys);
        for (int c = 0; c < kPerPanel; ++c) {
            text += Section(QStringLiteral("C%1_%2").arg(p).arg(c), ChildKeys(p, c));
        }
    }
    return text;
}

// The worst case for the layout: 500 siblings docked to the top of one page,
// each docking moving all the others.
QString DockedDescription(int count) {
    QString text = PageSection();
    for (int i = 0; i < count; ++i) {
        text +=
            Section(QStringLiteral("L%1").arg(i),
                    QStringLiteral("type=label\nalign=top\nheight=12\ncaption=Строка %1").arg(i));
    }
    return text;
}

constexpr int kLargeObjects = 10000;
constexpr double kLargeGoalMs = 500; // a description of this size loads within it

// Panels each inside the one before: the deepest nesting a description has.
QString NestedDescription() {
    QString text = PageSection();
    for (int i = 0; i < kLargeObjects; ++i) {
        const QString master = i == 0 ? QString() : QStringLiteral("master=N%1\n").arg(i - 1);
        text += Section(QStringLiteral("N%1").arg(i),
                        QStringLiteral("type=panel\n") + master +
                            QStringLiteral("left=1\ntop=1\nwidth=500\nheight=300"));
    }
    return text;
}

// Objects side by side on the page, every one naming the page as master:
// panels and labels by turns, or buttons only.
QString FlatDescription(bool buttons) {
    QString text = PageSection();
    for (int i = 0; i < kLargeObjects; ++i) {
        const QString type = buttons      ? QStringLiteral("button")
                             : i % 2 == 0 ? QStringLiteral("panel")
                                          : QStringLiteral("label");
        text += Section(QStringLiteral("F%1").arg(i),
                        QStringLiteral("type=%1\nmaster=Main\nleft=%2\ntop=%3\nwidth=20\nheight=20")
                            .arg(type)
                            .arg(i % 40 * 25)
                            .arg(i / 40 % 28 * 25));
    }
    return text;
}

constexpr int kSkinRules = 20000;

// A skin of kSkinRules rules, each for a theme object of its own, as a
// publisher's generated skin may hold; the last ones style the frame and
// every control type of Description().
QByteArray LargeSkin() {
    QString sheet;
    for (int i = 0; i < kSkinRules; ++i) {
        sheet += QStringLiteral("QToolButton[skin=\"theme%1\"] { color: #%2; border: 1px solid "
                                "#102030; }\n")
                     .arg(i)
                     .arg(i % 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }
    sheet += QStringLiteral("QWidget { font-size: 9pt; } QLabel { color: #203040; }\n");
    return sheet.toLatin1();
}

// The window of Description() under the large skin, a window's skin being a
// file of the program folder.
QString SkinnedDescription(const QString &skinFile) {
    QString text = Description();
    text.replace(QStringLiteral("moving=1"),
                 QStringLiteral("moving=1\nskin=%1*theme1").arg(skinFile));
    return text;
}

void Load(benchmark::State &state, const QString &description) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("interface.dat"));
    if (!WriteArchive(path, {{QStringLiteral("struct_bench.txt"), ToCp1251(description), true}}) ||
        !OpenArchive(FromNativePath(path))) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    int objects = 0;
    for (auto _ : state) {
        auto form = std::make_unique<TfrmFORM>(nullptr);
        auto stract = std::make_unique<TSkStract>(form.get(), QStringLiteral("struct_bench.txt"));
        stract->LoadStruct();
        stract->Activate();
        objects = stract->Objects().Count();
        state.PauseTiming(); // loading is measured, not the window's end
        stract.reset();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    CloseArchive();
}

void LoadDescribedWindow(benchmark::State &state) {
    Load(state, Description());
}

void LoadDockedDescription(benchmark::State &state) {
    Load(state, DockedDescription(kPanels * (kPerPanel + 1)));
}

void LoadLargeSkin(benchmark::State &state) {
    QTemporaryFile skin(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/skin_XXXXXX.qss"));
    if (!skin.open() || skin.write(LargeSkin()) < 0 || !skin.flush()) {
        state.SkipWithError("cannot write the skin");
        return;
    }
    Load(state, SkinnedDescription(QFileInfo(skin.fileName()).fileName()));
    state.counters["rules"] = kSkinRules;
}

// The figure beside its goal: "goal_ms" is the time one load may take.
void LoadLarge(benchmark::State &state, const QString &description) {
    Load(state, description);
    state.counters["goal_ms"] = kLargeGoalMs;
}

void LoadNestedPanels(benchmark::State &state) {
    LoadLarge(state, NestedDescription());
}

void LoadFlatObjects(benchmark::State &state) {
    LoadLarge(state, FlatDescription(false));
}

void LoadFlatButtons(benchmark::State &state) {
    LoadLarge(state, FlatDescription(true));
}

void LoadDockedObjects(benchmark::State &state) {
    LoadLarge(state, DockedDescription(kLargeObjects));
}

// What Qt alone takes to make the nesting of LoadNestedPanels from plain
// widgets: a widget made under a parent walks all its parents several times
// (its window, its screen, its opaque region), so nesting costs the square of
// its depth whoever builds it, and loading cannot go below this figure.
void BuildNestedWidgets(benchmark::State &state) {
    for (auto _ : state) {
        auto top = std::make_unique<QWidget>();
        top->resize(1000, 700);
        QWidget *parent = top.get();
        for (int i = 0; i < kLargeObjects; ++i) {
            auto *widget = new QWidget(parent); // owned by its parent
            widget->setGeometry(1, 1, 500, 300);
            widget->show();
            parent = widget;
        }
        state.PauseTiming();
        top.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kLargeObjects;
}

BENCHMARK(LoadDescribedWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDockedDescription)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadLargeSkin)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadNestedPanels)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadFlatObjects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadFlatButtons)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(LoadDockedObjects)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BuildNestedWidgets)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    SetMessageHook([](const QString &text, TMessageKind) {
        fprintf(stderr, "%s\n", ToCp1251(text).constData());
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
