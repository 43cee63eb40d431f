#pragma once

#include "skControl.h"

#include <QRadioButton>

// The "r_button" control. Radio buttons of one parent exclude each other.
class TSkRadioButton final : public QRadioButton, public TSkControl {
    Q_OBJECT
public:
    explicit TSkRadioButton(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkRadioButton)
};
