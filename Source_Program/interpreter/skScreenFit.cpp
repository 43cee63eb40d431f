/*
 * The frame is first cut to the area's size and then shifted inside it, each axis on its own.
 */
#include "skScreenFit.h"

#include <algorithm>

QRect FitFrameIntoArea(const QRect &frame, const QRect &area) {
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    // The cut size keeps the upper bound from falling below the lower. On an area from 0 of width
    // 1920, a frame 500 wide at 1800 moves to 1420.
    const int left = std::clamp(frame.left(), area.left(), area.left() + area.width() - width);
    const int top = std::clamp(frame.top(), area.top(), area.top() + area.height() - height);
    return {left, top, width, height};
}
