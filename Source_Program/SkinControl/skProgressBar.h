#pragma once

#include "skControl.h"

#include <QProgressBar>

// The "progress_bar" control: a bar from 0 to 100 without a text.
class TSkProgressBar final : public QProgressBar, public TSkControl {
    Q_OBJECT
public:
    explicit TSkProgressBar(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkProgressBar)
};
