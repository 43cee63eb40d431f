#include "skItemView.h"

#include <QAbstractItemView>
#include <QColor>

TUpdateLock::TUpdateLock(QWidget *widget) : widget(widget), wasEnabled(widget->updatesEnabled()) {
    widget->setUpdatesEnabled(false);
}

TUpdateLock::~TUpdateLock() {
    widget->setUpdatesEnabled(wasEnabled);
}

void SetPaletteColor(QWidget *widget, QPalette::ColorGroup group, QPalette::ColorRole role,
                     const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(group, role, color);
    widget->setPalette(palette);
}

void KeepSelectionVisible(QAbstractItemView *view) {
    QPalette palette = view->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    view->setPalette(palette);
}

void SetSelectionColor(QAbstractItemView *view, const QColor &color) {
    SetPaletteColor(view, QPalette::Active, QPalette::Highlight, color);
    SetPaletteColor(view, QPalette::Inactive, QPalette::Highlight, color);
}
