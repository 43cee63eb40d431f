/*
 * Sets an explicit 0, since a new QProgressBar has no value yet.
 */
#include "skProgressBar.h"

TSkProgressBar::TSkProgressBar(QWidget *parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}
