// Loading a described window of 500 objects: 50 panels (some docked, some
// sized in percent), each holding buttons, speed buttons, labels, edit
// boxes, check boxes and spin edits with captions, hints, fonts and anchors.
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPanels = 50;
constexpr int kPerPanel = 9; // children per panel: 50 + 50 x 9 = 500 objects

QString Section(const QString &name, const QString &keys) {
    return QStringLiteral("[%1]\n%2\n").arg(name, keys);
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
QString DockedDescription() {
    QString text =
        Section(QStringLiteral("Main"), QStringLiteral("type=form\nwidth=1000\nheight=700"));
    for (int i = 0; i < kPanels * (kPerPanel + 1); ++i) {
        text +=
            Section(QStringLiteral("L%1").arg(i),
                    QStringLiteral("type=label\nalign=top\nheight=12\ncaption=Строка %1").arg(i));
    }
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
        TfrmFORM form(nullptr);
        TSkStract stract(&form, QStringLiteral("struct_bench.txt"));
        stract.LoadStruct();
        stract.Activate();
        objects = stract.Objects().Count();
    }
    state.counters["objects"] = objects;
    CloseArchive();
}

void LoadDescribedWindow(benchmark::State &state) {
    Load(state, Description());
}

void LoadDockedDescription(benchmark::State &state) {
    Load(state, DockedDescription());
}

BENCHMARK(LoadDescribedWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDockedDescription)->Unit(benchmark::kMillisecond);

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
