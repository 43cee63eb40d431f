#include "uFORM.h"

TfrmFORM::TfrmFORM(QWidget *owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("frmFORM"));
    // The button face is given as the window colour, not as a background
    // role: pages and panels inherit the role, so a role of Button would make
    // them paint the button face over the "color" they were given.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);
    SetFormSize(783, 540);
}
