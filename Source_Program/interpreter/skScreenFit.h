#pragma once

// Keeping a window on the screen: a described window is never larger than the
// screen's available area (without the task bar) and lies inside it, so that
// its caption and its edges can be reached.

#include <QRect>

// The place for a window frame on the area: as large as the frame but no
// larger than the area, moved inside it as little as needed.
QRect FitFrameIntoArea(const QRect &frame, const QRect &area);
