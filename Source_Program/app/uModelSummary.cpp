#include "uModelSummary.h"

#include "cp1251codec.h"
#include "uBase.h"
#include "uCatalog.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>

namespace {

using TNodeValues = std::array<int32_t, 4>;
using TTreeStep = int32_t (*)(int32_t id);

// Adds the node to those seen; false when it was there already. One look-up:
// a catalogue's tree has tens of thousands of assemblies.
bool FirstMeeting(QSet<int32_t> &seen, int32_t node) {
    const qsizetype before = seen.size();
    seen.insert(node);
    return seen.size() != before;
}

// Calls visit for every node of one of the engine's trees, depth first, until
// it returns true. The walk keeps to nodes not met before, so that a damaged
// tree cannot keep it going.
template <typename TVisit> void WalkTree(TTreeStep firstChild, TTreeStep next, TVisit visit) {
    QList<int32_t> pending{firstChild(0)};
    QSet<int32_t> seen;
    while (!pending.isEmpty()) {
        for (int32_t node = pending.takeLast(); node != 0 && FirstMeeting(seen, node);
             node = next(node)) {
            if (visit(node)) {
                return;
            }
            pending.append(firstChild(node));
        }
    }
}

// "2014–2021", "с 2017"; empty without a first year.
QString YearsText(int32_t from, int32_t to) {
    if (from == 0) {
        return QString();
    }
    return to != 0 ? QStringLiteral("%1–%2").arg(from).arg(to) : QStringLiteral("с %1").arg(from);
}

// Whether `part`, past the first of the selected list, still belongs to it.
bool InSelectedList(int64_t part) {
    return part <= INT32_MAX && Base()->parts_next(static_cast<int32_t>(part - 1)) != 0;
}

// The parts of the list, counted from the engine's index alone: no record is
// read. A list's parts have consecutive numbers (parts_next gives part + 1
// up to the last), so its last part is found by doubling steps and halving
// them again, a few calls a list instead of one a part: a catalogue of a
// million parts is counted in a few milliseconds.
int CountParts(int32_t list) {
    Base()->parts_select(list);
    const int64_t first = Base()->parts_first();
    if (first == 0) {
        return 0;
    }
    int64_t last = first; // always a part of the list
    int64_t step = 1;
    while (InSelectedList(last + step)) {
        last += step;
        step *= 2;
    }
    // The list ends before last + step.
    for (step /= 2; step > 0; step /= 2) {
        if (InSelectedList(last + step)) {
            last += step;
        }
    }
    return static_cast<int>(last - first + 1);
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

// The model a node of the model tree stands for; none for a node without one.
std::optional<RModelEntry> ModelEntryOf(int32_t node) {
    TNodeValues values{};
    if (Base()->model_values(node, values.data()) != 0 || values[1] <= 0) {
        return std::nullopt;
    }
    return RModelEntry{values[1], FromCp1251(Base()->sdata_string(values[0])), values[2],
                       values[3]};
}

} // namespace

QList<RModelEntry> ReadModels() {
    QList<RModelEntry> models;
    if (!CatalogueOpen()) {
        return models;
    }
    QSet<int32_t> listed;
    WalkTree(Base()->model_first_child, Base()->model_next, [&](int32_t node) {
        std::optional<RModelEntry> entry = ModelEntryOf(node);
        if (entry && !listed.contains(entry->Model)) {
            listed.insert(entry->Model);
            models.append(std::move(*entry));
        }
        return false;
    });
    return models;
}

std::optional<RModelEntry> FindModel(int32_t model) {
    std::optional<RModelEntry> found;
    if (!CatalogueOpen() || model <= 0) {
        return found;
    }
    WalkTree(Base()->model_first_child, Base()->model_next, [&](int32_t node) {
        std::optional<RModelEntry> entry = ModelEntryOf(node);
        if (entry && entry->Model == model) {
            found = std::move(entry);
            return true;
        }
        return false;
    });
    return found;
}

QString ModelChoiceCaption(const RModelEntry &entry) {
    const QString years = YearsText(entry.YearFrom, entry.YearTo);
    const QString name =
        entry.Name.isEmpty() ? QStringLiteral("Модель %1").arg(entry.Model) : entry.Name;
    return years.isEmpty() ? name : name + QStringLiteral(" (") + years + u')';
}

std::optional<RModelSummary> ReadModelSummary(int32_t model) {
    if (!CatalogueOpen()) {
        return std::nullopt;
    }
    RModelSummary summary;
    if (const std::optional<RModelEntry> entry = FindModel(model)) {
        summary.Name = entry->Name;
        summary.YearFrom = entry->YearFrom;
        summary.YearTo = entry->YearTo;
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
        pieces.append(QStringLiteral("Годы выпуска ") +
                      YearsText(summary.YearFrom, summary.YearTo));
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
