#pragma once

// The keys of the control types, applied in file order after the keys every
// type accepts.

#include "skKeyTable.h"

// The table of a lower-case control type keyword; none for a type without
// one.
const TKeyTable *ControlKeyTable(const QString &type);
