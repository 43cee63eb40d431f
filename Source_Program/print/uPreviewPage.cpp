/*
 * Paints one recorded page stretched over the widget and passes mouse events on as signals.
 * ShowPage keeps a borrowed pointer and schedules a repaint, in which PaintPage draws nothing for
 * an index outside the list.
 */
#include "uPreviewPage.h"

#include "uMetafilePrinter.h"

#include <QPainter>

TPreviewPage::TPreviewPage(QWidget *parent) : QWidget(parent) {
    // Tells Qt not to clear the background, so paintEvent must fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewPage::ShowPage(const TMetafilePrinter *pages, int index) {
    shownPages = pages;
    pageIndex = index;
    update();
}

void TPreviewPage::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (shownPages != nullptr) {
        shownPages->PaintPage(painter, pageIndex, rect());
    }
}

void TPreviewPage::mousePressEvent(QMouseEvent *event) {
    emit MousePressed(event);
}

void TPreviewPage::mouseMoveEvent(QMouseEvent *event) {
    emit MouseMoved(event);
}

void TPreviewPage::mouseReleaseEvent(QMouseEvent *event) {
    emit MouseReleased(event);
}
