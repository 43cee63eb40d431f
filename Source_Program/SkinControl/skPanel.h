#pragma once

#include "skPanelBase.h"

// The "panel" control: a container without caption, border or bevel. Its
// percentages apply when they are set; the window's resize keeps its size.
class TSkPanel final : public TSkPanelBase {
    Q_OBJECT
public:
    explicit TSkPanel(QWidget *parent);
};
