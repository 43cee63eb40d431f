#include "uModelSummary.h"

#include "cp1251codec.h"
#include "uBase.h"
#include "uCatalog.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <array>

namespace {

using TNodeValues = std::array<int32_t, 4>;
using TTreeStep = int32_t (*)(int32_t id);

// Calls visit for every node of one of the engine's trees, depth first, until
// it returns true. The walk keeps to nodes not met before, so that a damaged
// tree cannot keep it going.
template <typename TVisit> void WalkTree(TTreeStep firstChild, TTreeStep next, TVisit visit) {
    QList<int32_t> pending{firstChild(0)};
    QSet<int32_t> seen;
    while (!pending.isEmpty()) {
        for (int32_t node = pending.takeLast(); node != 0 && !seen.contains(node);
             node = next(node)) {
            seen.insert(node);
            if (visit(node)) {
                return;
            }
            pending.append(firstChild(node));
        }
    }
}

// The values of the model tree's node for the model (name, model number,
// first and last year).
std::optional<TNodeValues> ModelNode(int32_t model) {
    std::optional<TNodeValues> found;
    WalkTree(Base()->model_first_child, Base()->model_next, [model, &found](int32_t node) {
        TNodeValues values{};
        if (Base()->model_values(node, values.data()) == 0 && values[1] == model) {
            found = values;
        }
        return found.has_value();
    });
    return found;
}

// The parts of the list, counted from the engine's index alone: no record is
// read, so that even a catalogue of a million parts starts at once.
int CountParts(int32_t list) {
    Base()->parts_select(list);
    int count = 0;
    for (int32_t part = Base()->parts_first(); part != 0; part = Base()->parts_next(part)) {
        ++count;
    }
    return count;
}

void CountAssemblies(RModelSummary &summary) {
    WalkTree(Base()->assembly_first_child, Base()->assembly_next, [&summary](int32_t assembly) {
        ++summary.Assemblies;
        const int32_t list = ReadAssemblyContent(assembly).PartsList;
        if (list != 0) {
            summary.Positions += CountParts(list);
        }
        return false;
    });
}

} // namespace

std::optional<RModelSummary> ReadModelSummary(int32_t model) {
    if (!CatalogueOpen()) {
        return std::nullopt;
    }
    RModelSummary summary;
    if (const std::optional<TNodeValues> node = ModelNode(model)) {
        summary.Name = FromCp1251(Base()->sdata_string((*node)[0]));
        summary.YearFrom = (*node)[2];
        summary.YearTo = (*node)[3];
    }
    CountAssemblies(summary);
    return summary;
}

QString RussianCount(int count, const QString &one, const QString &few, const QString &many) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    const QString &noun = (lastTwo >= 11 && lastTwo <= 14) ? many
                          : last == 1                      ? one
                          : (last >= 2 && last <= 4)       ? few
                                                           : many;
    return QString::number(count) + u' ' + noun;
}

QString ModelDetails(const RModelSummary &summary) {
    QStringList pieces;
    if (summary.YearFrom != 0 && summary.YearTo != 0) {
        pieces.append(
            QStringLiteral("Годы выпуска %1–%2").arg(summary.YearFrom).arg(summary.YearTo));
    } else if (summary.YearFrom != 0) {
        pieces.append(QStringLiteral("Выпускается с %1 года").arg(summary.YearFrom));
    }
    pieces.append(RussianCount(summary.Assemblies, QStringLiteral("узел"), QStringLiteral("узла"),
                               QStringLiteral("узлов")) +
                  QStringLiteral(", ") +
                  RussianCount(summary.Positions, QStringLiteral("позиция"),
                               QStringLiteral("позиции"), QStringLiteral("позиций")));
    return pieces.join(QStringLiteral("  ·  "));
}
