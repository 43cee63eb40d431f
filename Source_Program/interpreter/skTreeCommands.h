#pragma once

// The commands of trees, extended trees and combo boxes.

#include "skCommandTable.h"

void AddTreeCommands(TCommandTable &table);
