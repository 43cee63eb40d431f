#pragma once

#include "skControl.h"

#include <QFrame>

// The "pic" control: a surface whose whole look comes from its theme object
// in the window's skin.
class TSkPic final : public QFrame, public TSkControl {
    Q_OBJECT
public:
    explicit TSkPic(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkPic)
};
