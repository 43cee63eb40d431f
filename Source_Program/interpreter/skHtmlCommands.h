#pragma once

// The commands of HTML panes ("html_*") but printing.

#include "skCommandTable.h"

void AddHtmlCommands(TCommandTable &table);
