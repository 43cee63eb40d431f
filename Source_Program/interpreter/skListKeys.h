#pragma once

// The key tables of the tree and list controls.

#include "skKeyTable.h"

const TKeyTable &TreeKeys();
const TKeyTable &TreeExKeys();
const TKeyTable &ComboBoxKeys();
const TKeyTable &ListBoxKeys();
