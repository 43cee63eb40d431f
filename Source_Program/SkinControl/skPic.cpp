/*
 * Turns on style sheet backgrounds; the control adds no drawing itself.
 */
#include "skPic.h"

TSkPic::TSkPic(QWidget *parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground);
}
