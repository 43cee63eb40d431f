#pragma once

// Where a part of the loaded model is listed: its model, the names of the
// assemblies down to its parts list and its row there, and the one-line
// reference a clerk pastes into a letter or an order.

#include "uCatalog.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct RPartPlace {
    int32_t Model = 0;
    QString ModelName;      // the model tree's name; "Модель 102" when it has none
    int32_t Assembly = 0;   // the assembly whose parts list holds the part
    QStringList Assemblies; // the names from the top level down to it
    RPartRow Row;
};

// The place of a part of the loaded model (numbered model); none when the
// part's record cannot be read or no parts list holds it.
std::optional<RPartPlace> ReadPartPlace(int32_t model, int32_t part);

// "Модель › Двигатель › Блок › 3, 5158-2, Болт, M8": the model, the
// assemblies and the position label, then the number, the name and the
// remark as far as they are given.
QString PartReference(const RPartPlace &place);
// The assemblies of the place joined by " › ".
QString AssemblyPathText(const RPartPlace &place);
