#include "skButton.h"

TSkButton::TSkButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TSkButton::ToggleVisible() {
    ToggleVisiblePlain(this);
}
