/*
 * Lets the button take the keyboard focus by Tab and click.
 */
#include "skRButton.h"

TSkRadioButton::TSkRadioButton(QWidget *parent) : QRadioButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}
