/*
 * Paints a push button whose caption can sit at a side or wrap, and lets Enter click it. A plain
 * centred caption is left to the style, any other goes through PaintCaption, and both paths end
 * with the focus mark so that it lies on top.
 */
#include "skButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TSkButton::TSkButton(QWidget *parent) : QPushButton(parent) {
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TSkButton::SetTextAlign(Qt::Alignment align) {
    // Vertical bits are dropped, since paintEvent compares the value with Qt::AlignHCenter
    // exactly.
    textAlign = align & Qt::AlignHorizontal_Mask;
    update();
}

void TSkButton::SetWordWrap(bool value) {
    wordWrap = value;
    update();
}

void TSkButton::ToggleVisible() {
    ToggleVisiblePlain(this);
}

void TSkButton::keyPressEvent(QKeyEvent *event) {
    if (!ClickOnEnter(this, event)) {
        QPushButton::keyPressEvent(event);
    }
}

// The style draws a centred single line; any other caption is drawn here on
// the style's bevel.
void TSkButton::paintEvent(QPaintEvent *event) {
    if (textAlign == Qt::AlignHCenter && !wordWrap) {
        QPushButton::paintEvent(event);
    } else {
        PaintCaption();
    }
    PaintFocusMark(this);
}

void TSkButton::PaintCaption() {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption leaves the option before the bevel is drawn; otherwise the style would draw it
    // too, beneath the aligned one.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int flags = static_cast<int>(textAlign | Qt::AlignVCenter) | Qt::TextShowMnemonic |
                      (wordWrap ? Qt::TextWordWrap : 0);
    painter.drawItemText(area, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
}
