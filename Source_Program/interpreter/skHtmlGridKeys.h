#pragma once

// The key table of the "html_grid" control. In its vocabulary "line" counts
// rows and "row" counts columns; colours are HTML texts written into the
// table as they are.

#include "skKeyTable.h"

const TKeyTable &HtmlGridKeys();
