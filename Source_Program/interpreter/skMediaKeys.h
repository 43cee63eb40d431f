#pragma once

// The key tables of the Flash, media and animated GIF controls.

#include "skKeyTable.h"

const TKeyTable &FlashKeys();
const TKeyTable &MediaKeys();
const TKeyTable &GifKeys();
