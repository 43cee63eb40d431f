#pragma once

#include "skControl.h"

#include <QSpinBox>

#include <functional>

// The "spin_edit" control. Its value is kept between SpinMin and SpinMax by
// the control itself (the box's own range is open), and every change of the
// value is reported once, after clamping.
class TSkSpinEdit final : public QSpinBox, public TSkControl {
    Q_OBJECT
public:
    explicit TSkSpinEdit(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkSpinEdit)

    double SpinMin = -1;
    double SpinMax = 1000000;
    std::function<void(TSkSpinEdit *)> OnSpinChange; // set after the keys

    // Sets the limit; a value beyond it is brought back to it.
    void SetSpinMin(double value);
    void SetSpinMax(double value);
    // Every change of the value: clamp, then OnSpinChange.
    void SpinChanged();
};
