#pragma once

#include "skControl.h"

#include <QPushButton>

// The "button" control. It never becomes a dialog's default button: Enter in
// a described window is the descriptions' business.
class TSkButton final : public QPushButton, public TSkControl {
    Q_OBJECT
public:
    explicit TSkButton(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkButton)

    void ToggleVisible();
};
