// The search window's figures on the engine benchmarks' large synthetic
// catalogue (a million part numbers, 300,000 part names), measured from the
// key press that completes the text to the filled and painted list:
//   NumberSearch  a number beginning that at most 30 numbers of all models
//                 share, with as many of the searched model as there are;
//   NameSearch    a piece of a name found in about 1% of the part names;
//   LooseIndex    folding the searched model's numbers for the forgiving
//                 number search (once per model, on its first search),
//                 from the records the part index has read.
//   PartIndex     reading and ordering the searched model's part records for
//                 the number and name searches (once per model, on its
//                 first search; the searches above are measured after it).
// The window runs with the demo interface; the searched model is loaded
// after the main window is built. Offscreen unless QT_QPA_PLATFORM says
// otherwise.
//
//   find_bench [benchmark flags]

#include "cp1251codec.h"
#include "program_bench_support.h"
#include "skEditBox.h"
#include "skListView.h"
#include "skUseStract.h"
#include "synthetic_catalogue.h"
#include "uBase.h"
#include "uCatalog.h"
#include "uFind.h"
#include "uLooseNumbers.h"
#include "uMain.h"
#include "uPartIndex.h"
#include "uUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The catalogue's files and the demo interface in a folder of their own.
class TBenchFolder {
public:
    TBenchFolder() {
        const fs::path data = fs::path(KOLVEX_BENCH_DATA) / "full";
        synthetic::ensure(data, synthetic::Size::full());
        const QString interface = QStringLiteral("interface.dat");
        bench::linkEntries(data, dir.path(), interface);
        QFile::link(QStringLiteral(ORVELO_PROGRAM_DIR "/interface.dat"), dir.filePath(interface));
    }
    QString Path() const { return FromNativePath(dir.path()); }

private:
    QTemporaryDir dir;
};

// The main window with its search window shown, on the searched model.
struct TSearchSession {
    explicit TSearchSession(const QString &folder) : window(folder) {
        window.show();
        LoadModel(synthetic::benchModel);
        Find().show();
        QCoreApplication::processEvents();
    }
    TfrmFind &Find() { return *window.FindWindow(); }

    // The text less its last character is in the box; the last key types it.
    void TypeLast(const QString &text) {
        TSkEditBox *edit = Find().FindEdit();
        Find().ForgetLastText();
        if (text.back().unicode() < 0x80) {
            edit->setText(text.chopped(1));
            QTest::keyClick(edit, text.back().toLatin1());
        } else {
            edit->setText(text);
            QTest::keyClick(edit, Qt::Key_End);
        }
        QCoreApplication::processEvents(); // the filled list painted
    }

    TfrmMain window;
};

// A six-character number beginning shared by at most 30 numbers, the one
// with the most numbers of the searched model among the first thousand.
QString NumberPrefix() {
    base_ops *base = Base();
    QString best;
    int bestOwn = -1;
    char rest[10001];
    for (int n = 0; n < 1000; ++n) {
        const QByteArray prefix =
            QByteArray::number(1000 + n * 9).right(4) + "-" + QByteArray::number(n % 10);
        if (base->ndata_prefix_count(prefix.constData()) > TCatalogSession::kMaxNumbers) {
            continue;
        }
        int own = 0;
        if (prefix_iterator *it = base->ndata_iter_open(prefix.constData())) {
            while (base->ndata_iter_next(it, rest, sizeof rest) != 0) {
                ++own;
            }
            base->ndata_iter_close(it);
        }
        if (own > bestOwn) {
            best = QString::fromLatin1(prefix);
            bestOwn = own;
        }
    }
    return best;
}

void Search(benchmark::State &state, int mode) {
    static TBenchFolder folder;
    if (!OpenBase(folder.Path())) {
        state.SkipWithError("the catalogue does not open");
        return;
    }
    {
        TSearchSession session(folder.Path());
        session.Find().FindStruct()->RunAction(
            mode == 0 ? QStringLiteral("set_find*0*data\\caption_find_number.txt*n")
                      : QStringLiteral("set_find*1*data\\caption_find_name.txt*t"));
        const QString text =
            mode == 0
                ? NumberPrefix()
                : Cp1251Lower(FromCp1251(QByteArray::fromStdString(synthetic::searchPattern())));
        // The model's first search builds its part index (PartIndex).
        session.TypeLast(text);
        for (auto _ : state) {
            session.TypeLast(text);
        }
        TSkListView *list = session.Find().ResultList();
        state.counters["rows"] = list->topLevelItemCount();
        state.counters["numbers"] = Base()->ndata_prefix_count(ToCp1251(text).constData());
        state.SetLabel(mode == 0 ? text.toStdString() : "name piece");
    }
    CloseBase();
}

// Building one of the searched model's indexes, made anew each time beside
// the model's part index (read once, before); the counter tells its size
// under the name given.
void IndexBuild(benchmark::State &state, const std::function<int(const TPartIndex &)> &build,
                const char *size) {
    static TBenchFolder folder;
    if (!OpenBase(folder.Path()) || !LoadModel(synthetic::benchModel)) {
        state.SkipWithError("the catalogue does not open");
        return;
    }
    TPartIndex parts;
    parts.Build(synthetic::benchModel, {});
    int built = 0;
    for (auto _ : state) {
        built = build(parts);
    }
    state.counters[size] = built;
    CloseBase();
}

// The forgiving search's index: each number of the part records folded
// once and the whole sorted.
int LooseIndex(const TPartIndex &parts) {
    TLooseNumberIndex index;
    index.Build(parts);
    return index.Size();
}

// The part index: every record of the model read and ordered by number and
// by text.
int PartIndex(const TPartIndex &) {
    TPartIndex index;
    index.Build(synthetic::benchModel, {});
    return index.Size();
}

} // namespace

int main(int argc, char **argv) {
    return bench::runInApplication(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("NumberSearch", Search, 0)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("NameSearch", Search, 1)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("LooseIndex", IndexBuild, LooseIndex, "numbers")
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("PartIndex", IndexBuild, PartIndex, "records")
                ->Unit(benchmark::kMillisecond);
        },
        {{"NumberSearch", 20}, {"NameSearch", 80}});
}
