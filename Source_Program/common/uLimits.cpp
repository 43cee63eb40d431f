/*
 * Clamps in 64 bits before narrowing, so large values cannot wrap in int.
 */
#include "uLimits.h"

#include <algorithm>

int ClampExtent(qint64 length) {
    return static_cast<int>(std::clamp<qint64>(length, 0, kMaxExtent));
}

int ClampCoordinate(qint64 place) {
    return static_cast<int>(std::clamp<qint64>(place, -kMaxCoordinate, kMaxCoordinate));
}
