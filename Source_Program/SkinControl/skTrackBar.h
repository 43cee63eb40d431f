#pragma once

#include "skControl.h"

#include <QSlider>

// The "track_bar" control: a horizontal bar without tick marks, range 0 to
// 10, position 0. The Flash and media players take it over as their seek bar.
class TSkTrackBar final : public QSlider, public TSkControl {
    Q_OBJECT
public:
    explicit TSkTrackBar(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkTrackBar)
};
