#pragma once

// Applying a section's keys to its object: the keys every type accepts (in
// reverse file order), then the keys of the object's type (in file order):
// the window's keys for "form", the control type's table otherwise.

#include <QString>

class QObject;
class TSkStract;

// See TSkStract::SetProperty.
void ApplyProperties(TSkStract &stract, QObject *object, const QString &section, bool commonOnly,
                     const QString &type);
