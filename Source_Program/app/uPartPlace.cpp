/*
 * Gathers where a part stands, from its model through the assemblies to its own row, and turns
 * that into text. ReadPartPlace does the catalogue reading; the two text functions work on its
 * result alone.
 */
#include "uPartPlace.h"

#include "uCatalogSession.h"
#include "uModelSummary.h"

namespace {

const QString kPathSeparator = QStringLiteral(" › ");

QString ModelName(int32_t model) {
    const std::optional<RModelEntry> entry = FindModel(model);
    return entry && !entry->Name.isEmpty() ? entry->Name : QStringLiteral("Модель %1").arg(model);
}

} // namespace

std::optional<RPartPlace> ReadPartPlace(int32_t model, int32_t part) {
    std::optional<RPartRow> row = ReadPartRow(part);
    const int32_t assembly = TCatalogSession::PartAssembly(part);
    // Checked before the place is built, because the row is moved out of the optional below.
    if (!row || assembly == 0) {
        return std::nullopt;
    }
    RPartPlace place{model, ModelName(model), assembly, {}, std::move(*row)};
    for (int32_t id : TCatalogSession::AssemblyPath(assembly)) {
        place.Assemblies.append(ReadAssemblyCaption(id));
    }
    return place;
}

QString AssemblyPathText(const RPartPlace &place) {
    return place.Assemblies.join(kPathSeparator);
}

QString PartReference(const RPartPlace &place) {
    QStringList where{place.ModelName};
    where.append(place.Assemblies);
    where.append(place.Row.Label.trimmed());
    where.removeAll(QString());
    QStringList what{place.Row.Number, place.Row.Name.trimmed(), place.Row.Remark.trimmed()};
    // Empty pieces go before joining, so a part without a remark ends "5158-2, Болт" with no
    // trailing comma.
    what.removeAll(QString());
    return where.join(kPathSeparator) + QStringLiteral(", ") + what.join(QStringLiteral(", "));
}
