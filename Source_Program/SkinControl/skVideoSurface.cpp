/*
 * Keeps one picture and draws it centred at each repaint; setting or clearing it only schedules
 * that repaint.
 */
#include "skVideoSurface.h"

#include <QPainter>

TSkVideoSurface::TSkVideoSurface(QWidget *parent) : QWidget(parent) {}

void TSkVideoSurface::SetPicture(const QImage &next) {
    picture = next;
    update();
}

void TSkVideoSurface::ClearPicture() {
    picture = QImage();
    update();
}

void TSkVideoSurface::paintEvent(QPaintEvent *) {
    if (picture.isNull()) {
        return;
    }
    // A 320 by 240 picture in a 400 by 240 widget keeps its size, with 40 pixels free on either
    // side.
    const QSize fitted = picture.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2),
                       fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
}
