#pragma once

// What the start page tells of the catalogue's model: its name, the years it
// was made and how much the catalogue holds of it, read from the model tree
// and the loaded model's assemblies.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct RModelSummary {
    QString Name;         // the model tree's name of the model; empty when the tree has none
    int32_t YearFrom = 0; // 0: not given
    int32_t YearTo = 0;   // 0: not given, or still made
    int Assemblies = 0;   // every assembly of the model, at all levels
    int Positions = 0;    // the rows of all its parts lists
};

// A model of the catalogue's model tree.
struct RModelEntry {
    int32_t Model = 0;
    QString Name;
    int32_t YearFrom = 0; // 0: not given
    int32_t YearTo = 0;   // 0: not given, or still made
};

// The models the model tree names, each once (groups are not models): the
// siblings of a group in their order, a group's own models before those of
// its subgroups. Empty when no catalogue is open.
QList<RModelEntry> ReadModels();
// The entry ReadModels gives for the model, read up to its first node alone;
// none when the model tree does not name it.
std::optional<RModelEntry> FindModel(int32_t model);
// "Зареон Стриж (2014–2021)": the name and the years given.
QString ModelChoiceCaption(const RModelEntry &entry);

// The summary of the loaded model; none when no catalogue is open. The
// engine's current parts list changes.
std::optional<RModelSummary> ReadModelSummary(int32_t model);

// "72 узла", "1 позиция": the count with the Russian form of the noun that
// fits it (one: "узел", few: "узла", many: "узлов").
QString RussianCount(int count, const QString &one, const QString &few, const QString &many);

// The line below the model's name: its years (when the first is given), then
// the assemblies and the positions, joined by a middle dot.
QString ModelDetails(const RModelSummary &summary);
