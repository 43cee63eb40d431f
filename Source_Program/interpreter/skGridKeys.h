#pragma once

// The key table of the "grid" control.

#include "skKeyTable.h"

const TKeyTable &GridKeys();
