/*
 * Holds an integer value between two limits that may be fractional. Each change of the value
 * reaches SpinChanged, which either corrects it and leaves the report to the nested change, or
 * calls OnSpinChange. The setters store the limit before moving the value because SpinChanged
 * reads it during setValue.
 */
#include "skSpinEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A limit as the nearest value the box can hold.
int ToValue(double limit) {
    const double lowest = std::numeric_limits<int>::min();
    const double highest = std::numeric_limits<int>::max();
    if (std::isnan(limit)) {
        return 0;
    }
    // Clamped before the cast, since converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(limit, lowest, highest));
}

} // namespace

TSkSpinEdit::TSkSpinEdit(QWidget *parent) : QSpinBox(parent) {
    setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    setValue(0);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QSpinBox::valueChanged, this, [this] { SpinChanged(); });
}

void TSkSpinEdit::SetSpinMin(double value) {
    SpinMin = value;
    if (this->value() < value) {
        // Rounds into the range: a minimum of 2.5 gives 3, as 2 would still be below it.
        setValue(ToValue(std::ceil(value)));
    }
}

void TSkSpinEdit::SetSpinMax(double value) {
    SpinMax = value;
    if (this->value() > value) {
        setValue(ToValue(std::floor(value)));
    }
}

void TSkSpinEdit::SpinChanged() {
    int clamped = value();
    if (clamped < SpinMin) {
        clamped = ToValue(std::ceil(SpinMin));
    }
    if (clamped > SpinMax) {
        clamped = ToValue(std::floor(SpinMax));
    }
    if (clamped != value()) {
        setValue(clamped); // comes back here once, in range
        return;
    }
    if (OnSpinChange) {
        OnSpinChange(this);
    }
}
