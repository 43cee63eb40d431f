#include "skSeekBar.h"

#include <QEvent>
#include <QSlider>

#include <algorithm>

TSeekBar::TSeekBar(QObject *parent) : QObject(parent) {}

void TSeekBar::Link(QSlider *next) {
    if (bar != nullptr) {
        bar->removeEventFilter(this);
    }
    bar = next;
    if (bar != nullptr) {
        bar->installEventFilter(this);
    }
}

void TSeekBar::SetMaximum(int maximum) {
    if (bar == nullptr) {
        return;
    }
    bar->setRange(0, std::max(maximum, 0));
    bar->setPageStep(std::max(maximum / 10, 1));
}

void TSeekBar::SetPosition(int position) {
    if (bar != nullptr) {
        bar->setValue(position);
    }
}

// Installed on the bar alone. The bar is not looked at here: while it is
// being destroyed it still sends events, no longer as a slider.
bool TSeekBar::eventFilter(QObject *, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress && OnPressed) {
        OnPressed();
    } else if (event->type() == QEvent::MouseButtonRelease && OnReleased) {
        // The bar takes its last position from this very event.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (bar != nullptr && OnReleased) {
                    OnReleased();
                }
            },
            Qt::QueuedConnection);
    }
    return false;
}
