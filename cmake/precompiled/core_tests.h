// The widget-free program tests' common headers: the program's (core.h) and
// GoogleTest's, parsed once per build tree (cmake/Precompiled.cmake).
#pragma once

#include "core.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
