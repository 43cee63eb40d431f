/*
 * Holds the behaviour that several described controls share: skin selection, visibility,
 * background colour, Enter and the focus mark. The functions keep no state of their own; what must
 * last is stored in the control or in the caller's variables.
 */
#include "skControl.h"

#include "skAlign.h"
#include "skShortCut.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *kSkinProperty = "skin";
}

void SetThemeObject(QWidget *control, const QString &name) {
    control->setProperty(kSkinProperty, name);
    // Style sheet rules that select by property are matched at polishing, so without this pair the
    // new name would not show.
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}

QString ThemeObject(const QWidget *control) {
    return control->property(kSkinProperty).toString();
}

void ToggleVisibleKeepingPlace(QWidget *control, int &savedLeft, int &savedTop) {
    // isHidden tells the control's own flag; isVisible would also be false under a hidden parent
    // and spoil the toggle.
    if (!control->isHidden()) {
        savedLeft = control->x();
        savedTop = control->y();
    }
    control->setVisible(control->isHidden());
    if (!control->isHidden()) {
        SetControlBounds(control, QRect(QPoint(savedLeft, savedTop), control->size()));
    }
}

void SetSurfaceColor(QWidget *control, const QColor &color) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
    // A plain child widget shows its parent's background unless it fills its own, so the palette
    // colour alone would not appear.
    control->setAutoFillBackground(true);
    control->update();
}

void ToggleVisiblePlain(QWidget *control) {
    control->setVisible(control->isHidden());
}

bool ClickOnEnter(QAbstractButton *button, const QKeyEvent *event) {
    if (!IsEnterKey(event->key())) {
        return false;
    }
    button->click();
    return true;
}

void PaintFocusMark(QWidget *button) {
    if (!button->hasFocus()) {
        return;
    }
    QStylePainter painter(button);
    QStyleOptionFocusRect option;
    option.initFrom(button);
    option.rect = button->rect().adjusted(2, 2, -2, -2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}
