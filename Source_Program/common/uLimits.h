#pragma once

// The bounds every size and place read from a description, the registry or a
// catalogue is kept within. Qt computes edges as start + length - 1 in int,
// and a widget as large as a number allows makes styles and back buffers
// allocate gigabytes, so values are clamped where they are read.

#include <QtGlobal>

// The widest or tallest control or window, in pixels.
inline constexpr int kMaxExtent = 10000;
// The farthest a control or window may be placed from its origin, in pixels.
inline constexpr int kMaxCoordinate = 100000;
// The largest font size, in points or pixels.
inline constexpr int kMaxFontSize = 1000;

// The length within 0 .. kMaxExtent.
int ClampExtent(qint64 length);
// The place within -kMaxCoordinate .. kMaxCoordinate.
int ClampCoordinate(qint64 place);
