#pragma once

#include "skControl.h"

#include <QPushButton>

// The "button" control. It never becomes a dialog's default button: Enter in
// a described window is the descriptions' business, except on a focused
// button, which Enter clicks as Space does. Its caption can be aligned to a
// side and can wrap.
class TSkButton final : public QPushButton, public TSkControl {
    Q_OBJECT
public:
    explicit TSkButton(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkButton)

    Qt::Alignment TextAlign() const { return textAlign; }
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (the default).
    void SetTextAlign(Qt::Alignment align);
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);

    void ToggleVisible();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PaintCaption();

    Qt::Alignment textAlign = Qt::AlignHCenter;
    bool wordWrap = false;
};
