// The widget tests' common headers: those of core_tests.h and widgets.h,
// parsed once per build tree (cmake/Precompiled.cmake).
#pragma once

#include "core_tests.h"
#include "widgets.h"
