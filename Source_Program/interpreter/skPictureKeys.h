#pragma once

// The keys of the "image" and "diagram" types.

#include "skKeyTable.h"

const TKeyTable &ImageKeys();
const TKeyTable &DiagramKeys();
