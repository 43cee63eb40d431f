#pragma once

#include "skControl.h"

#include <QCheckBox>
#include <QStringList>

// The "check_box" control. Its click enables or disables the objects named
// in EnableControls with its check state (the interpreter does that).
class TSkCheckBox final : public QCheckBox, public TSkControl {
    Q_OBJECT
public:
    explicit TSkCheckBox(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkCheckBox)

    QStringList EnableControls; // object names, lower case

    // Appends each ";"-separated name, lower-cased; empty names are kept.
    void SetEnableControls(const QString &text);
};
