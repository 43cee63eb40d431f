#pragma once

#include "skPanelBase.h"

// The "parent_panel" control: a container whose percentages the window applies
// again at every resize, so that it follows the window.
class TParentPanel final : public TSkPanelBase {
    Q_OBJECT
public:
    explicit TParentPanel(QWidget *parent);
};
