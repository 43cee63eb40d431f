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

// The values of the model tree's node for the model (name, model number,
// first and last year). The walk keeps to nodes not met before, so that a
// damaged tree cannot keep it going.
std::optional<TNodeValues> ModelNode(int32_t model) {
    QList<int32_t> pending{Base()->model_first_child(0)};
    QSet<int32_t> seen;
    while (!pending.isEmpty()) {
        for (int32_t node = pending.takeLast(); node != 0 && !seen.contains(node);
             node = Base()->model_next(node)) {
            seen.insert(node);
            TNodeValues values{};
            if (Base()->model_values(node, values.data()) == 0 && values[1] == model) {
                return values;
            }
            pending.append(Base()->model_first_child(node));
        }
    }
    return std::nullopt;
}

// Every assembly below the top level once, each parts list's rows counted.
void CountAssemblies(RModelSummary &summary) {
    QList<int32_t> pending{0};
    QSet<int32_t> seen{0};
    while (!pending.isEmpty()) {
        for (const RAssemblyItem &item : ReadChildAssemblies(pending.takeLast())) {
            if (seen.contains(item.Id)) {
                continue;
            }
            seen.insert(item.Id);
            ++summary.Assemblies;
            const int32_t list = ReadAssemblyContent(item.Id).PartsList;
            if (list != 0) {
                summary.Positions += static_cast<int>(SelectPartsList(list).size());
            }
            if (item.HasChildren) {
                pending.append(item.Id);
            }
        }
    }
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
