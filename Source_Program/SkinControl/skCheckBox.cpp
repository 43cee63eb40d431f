/*
 * Turns a ";"-separated text into lower-case object names, added to those an earlier call left in
 * EnableControls.
 */
#include "skCheckBox.h"

#include "cp1251codec.h"
#include "uUtils.h"

TSkCheckBox::TSkCheckBox(QWidget *parent) : QCheckBox(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TSkCheckBox::SetEnableControls(const QString &text) {
    QString rest = text;
    while (!rest.isEmpty()) {
        EnableControls.append(Cp1251Lower(SplitFirst(rest, QStringLiteral(";"))));
    }
}
