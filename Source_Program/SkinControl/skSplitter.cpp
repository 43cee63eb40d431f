/*
 * Resizes a docked control by dragging the bar beside it. A press finds the neighbour and records
 * the pointer position and the starting size, each move works out the size from those records, and
 * the release ends the drag and emits Dragged. The mouse handlers and RoomForNeighbour share
 * dragged, a QPointer that turns null if the neighbour is destroyed during the drag.
 */
#include "skSplitter.h"

#include "skAlign.h"

#include <QMouseEvent>

TSkSplitter::TSkSplitter(QWidget *parent) : QFrame(parent) {
    setAttribute(Qt::WA_StyledBackground);
    resize(3, 3);
}

void TSkSplitter::ToggleVisible() {
    ToggleVisibleKeepingPlace(this, SavedLeft, SavedTop);
}

bool TSkSplitter::Horizontal() const {
    const TAlign align = GetAlign(this);
    return align == TAlign::Left || align == TAlign::Right;
}

QWidget *TSkSplitter::Neighbour() const {
    const TAlign align = GetAlign(this);
    if (parentWidget() == nullptr) {
        return nullptr;
    }
    const QRect bar = geometry();
    const auto siblings = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *other : siblings) {
        if (other == this || other->isHidden() || GetAlign(other) != align) {
            continue;
        }
        const QRect g = other->geometry();
        // QRect::right() and bottom() name the last pixel inside, hence the 1: a control at x 0 of
        // width 100 has right() 99 and touches a bar at 100.
        const bool touches = (align == TAlign::Left && g.right() + 1 == bar.left()) ||
                             (align == TAlign::Right && g.left() == bar.right() + 1) ||
                             (align == TAlign::Top && g.bottom() + 1 == bar.top()) ||
                             (align == TAlign::Bottom && g.top() == bar.bottom() + 1);
        if (touches) {
            return other;
        }
    }
    return nullptr;
}

// How large the neighbour may grow: its size plus the room the client area
// still has beyond MinSize.
int TSkSplitter::RoomForNeighbour() const {
    const bool horizontal = Horizontal();
    int used = 0;
    const auto siblings = parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *other : siblings) {
        const TAlign align = GetAlign(other);
        const bool acrossAxis = horizontal ? (align == TAlign::Left || align == TAlign::Right)
                                           : (align == TAlign::Top || align == TAlign::Bottom);
        // The dragged control is left out so that its present size counts as room, while the bar
        // itself is included. In a client width of 400 with only a 3 pixel bar besides, the limit
        // is 400 - 3 - 30 = 367.
        if (!other->isHidden() && acrossAxis && other != dragged) {
            used += horizontal ? other->width() : other->height();
        }
    }
    const QSize client = parentWidget()->contentsRect().size();
    return (horizontal ? client.width() : client.height()) - used - MinSize;
}

void TSkSplitter::enterEvent(QEnterEvent *event) {
    // The bar shows the resize cursor of its side unless it was given another.
    if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() == sideCursor) {
        // Worked out on each entry, so the cursor follows when the bar has been docked to another
        // side.
        sideCursor = Horizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor;
        setCursor(sideCursor);
    }
    QFrame::enterEvent(event);
}

void TSkSplitter::mousePressEvent(QMouseEvent *event) {
    dragged = event->button() == Qt::LeftButton ? Neighbour() : nullptr;
    if (dragged == nullptr) {
        QFrame::mousePressEvent(event);
        return;
    }
    // Global coordinates, because the bar can move under the pointer during the drag and local
    // ones would shift with it.
    dragStart = event->globalPosition().toPoint();
    startSize = Horizontal() ? dragged->width() : dragged->height();
    event->accept();
}

void TSkSplitter::mouseMoveEvent(QMouseEvent *event) {
    if (dragged == nullptr) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - dragStart;
    const TAlign align = GetAlign(this);
    int delta = Horizontal() ? moved.x() : moved.y();
    // Here the bar lies before its neighbour, so moving it 10 pixels left or up makes the
    // neighbour 10 larger.
    if (align == TAlign::Right || align == TAlign::Bottom) {
        delta = -delta;
    }
    // The minimum is applied last and wins when the room is smaller: a start of 100 moved by -90
    // gives 10 and is raised to 30.
    const int size = std::max(MinSize, std::min(startSize + delta, RoomForNeighbour()));
    QRect bounds = dragged->geometry();
    if (Horizontal()) {
        bounds.setWidth(size);
    } else {
        bounds.setHeight(size);
    }
    SetControlBounds(dragged, bounds);
}

void TSkSplitter::mouseReleaseEvent(QMouseEvent *event) {
    const bool wasDragging = dragged != nullptr;
    // Cleared before the signal, so that its receivers find the drag already over.
    dragged = nullptr;
    QFrame::mouseReleaseEvent(event);
    if (wasDragging) {
        emit Dragged();
    }
}
