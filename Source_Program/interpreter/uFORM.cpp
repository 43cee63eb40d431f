#include "uFORM.h"

TfrmFORM::TfrmFORM(QWidget *owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("frmFORM"));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    SetFormSize(783, 540);
}
