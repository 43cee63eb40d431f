/*
 * Starts the panel at 100 by 50, until other bounds are applied.
 */
#include "skParPanel.h"

TParentPanel::TParentPanel(QWidget *parent) : TSkPanelBase(parent) {
    resize(100, 50);
}
