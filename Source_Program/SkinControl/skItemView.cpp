/*
 * Switches a widget's painting off for the length of a scope and adjusts the selection colours of
 * views. The colour functions change a copy of the palette and set it back, so the other colours
 * stay as they were.
 */
#include "skItemView.h"

#include <QAbstractItemView>
#include <QColor>

// Qt marks a widget switched off by its own setUpdatesEnabled(false) with
// WA_ForceUpdatesDisabled; WA_UpdatesDisabled alone is also set by a parent.
TUpdateLock::TUpdateLock(QWidget *widget)
    : widget(widget), wasSwitchedOff(widget->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
    widget->setUpdatesEnabled(false);
}

TUpdateLock::~TUpdateLock() {
    // An inner lock finds the mark set by the outer one and leaves painting off; the outer lock
    // turns it on again. The widget must outlive the lock.
    widget->setUpdatesEnabled(!wasSwitchedOff);
}

void SetPaletteColor(QWidget *widget, QPalette::ColorGroup group, QPalette::ColorRole role,
                     const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(group, role, color);
    widget->setPalette(palette);
}

void KeepSelectionVisible(QAbstractItemView *view) {
    QPalette palette = view->palette();
    // A view without the focus draws its selection from the Inactive group.
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    view->setPalette(palette);
}

void SetSelectionColor(QAbstractItemView *view, const QColor &color) {
    SetPaletteColor(view, QPalette::Active, QPalette::Highlight, color);
    SetPaletteColor(view, QPalette::Inactive, QPalette::Highlight, color);
}
