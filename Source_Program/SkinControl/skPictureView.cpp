/*
 * Paints a picture stretched to the widget's size, or a failure mark in its place. Painting reads
 * from the original or from a halved copy, made when a small scale first needs it and kept until
 * the picture is cleared or replaced. Mouse drags do not move the widget directly; they set the
 * scroll bars of the nearest scroll area above it.
 */
#include "skPictureView.h"

#include "uPictureDecode.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The size of the failure mark.
constexpr QSize kFailureSize(420, 140);

// The direct parent of a scrolled widget is the area's viewport or a container, so the search goes
// on upwards.
QAbstractScrollArea *EnclosingScrollArea(QWidget *widget) {
    for (QWidget *up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

TSkPictureView::TSkPictureView(QWidget *parent) : QWidget(parent) {
    // Qt no longer erases the background, so paintEvent must fill the whole exposed part itself,
    // even with no picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
}

void TSkPictureView::SetPicture(const QImage &image) {
    // The key is that of the image given, since the converted copy may have another. Clear leaves
    // the key in place, so the null test is what lets the same picture be set again after it.
    if (original.isNull() || image.cacheKey() != originalKey) {
        original = FastScalingImage(image);
        originalKey = image.cacheKey();
        halves.clear();
    }
    failure.clear();
    update();
}

void TSkPictureView::SetFailure(const QString &text) {
    // Clear also empties the failure text, so it has to come before the assignment.
    Clear();
    failure = text;
    resize(kFailureSize);
}

void TSkPictureView::Clear() {
    original = QImage();
    halves.clear();
    failure.clear();
    update();
}

const QImage &TSkPictureView::SourceFor(double scale) {
    const QImage *source = &original;
    double left = scale; // what is left to shrink after the copies chosen so far
    for (std::size_t level = 0; left < 0.5 && source->width() > 1 && source->height() > 1;
         ++level) {
        if (level == halves.size()) {
            halves.push_back(source->scaled(source->width() / 2, source->height() / 2,
                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        // Adding a copy may move the vector's elements, so the pointer is taken again from the
        // vector.
        source = &halves[level];
        left *= 2;
    }
    return *source;
}

void TSkPictureView::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!failure.isEmpty()) {
        PaintFailure(painter);
        return;
    }
    if (original.isNull()) {
        return;
    }
    const QImage &source = SourceFor(double(width()) / original.width());
    // Only the exposed part is scaled: at 400 % the whole picture would take
    // sixteen times its memory.
    const QRectF target = event->rect();
    // Source pixels per widget pixel: a picture 1600 wide shown at 400 is read from its 800 copy,
    // so sx is 2 and x = 100 reads from 200.
    const double sx = double(source.width()) / width();
    const double sy = double(source.height()) / height();
    const QRectF from(target.x() * sx, target.y() * sy, target.width() * sx, target.height() * sy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, source.size() != size());
    painter.drawImage(target, source, from);
}

void TSkPictureView::PaintFailure(QPainter &painter) const {
    const QRect frame = rect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const QRect box = frame.adjusted(12, 12, -12, -12);
    painter.setPen(Qt::black);
    // The white behind the letters keeps the red cross from running through the text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, failure);
}

void TSkPictureView::mousePressEvent(QMouseEvent *event) {
    QAbstractScrollArea *area = EnclosingScrollArea(this);
    if (event->button() != Qt::LeftButton || area == nullptr) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging = true;
    // Global, because scrolling moves this widget under the cursor and local positions would shift
    // with it.
    dragStart = event->globalPosition().toPoint();
    scrollStart = {area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()};
    setCursor(Qt::ClosedHandCursor);
}

void TSkPictureView::mouseMoveEvent(QMouseEvent *event) {
    QAbstractScrollArea *area = EnclosingScrollArea(this);
    if (!dragging || area == nullptr) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - dragStart;
    // Counted from the press, not the last move: a bar at 100 with the mouse 30 to the right goes
    // to 70.
    area->horizontalScrollBar()->setValue(scrollStart.x() - moved.x());
    area->verticalScrollBar()->setValue(scrollStart.y() - moved.y());
}

void TSkPictureView::mouseReleaseEvent(QMouseEvent *event) {
    if (dragging && event->button() == Qt::LeftButton) {
        dragging = false;
        setCursor(Qt::OpenHandCursor);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TSkPictureView::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && !original.isNull()) {
        emit DoubleClicked();
        return;
    }
    // The base handler treats this as a press, so a left double click without a picture can still
    // start a drag.
    QWidget::mouseDoubleClickEvent(event);
}
