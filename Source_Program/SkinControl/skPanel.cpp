/*
 * Builds the plain panel, adding nothing to the shared base's setup.
 */
#include "skPanel.h"

TSkPanel::TSkPanel(QWidget *parent) : TSkPanelBase(parent) {}
