#pragma once

// The commands of the media and Flash players.

#include "skCommandTable.h"

void AddMediaCommands(TCommandTable &table);
