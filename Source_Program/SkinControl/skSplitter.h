#pragma once

#include "skControl.h"

#include <QFrame>
#include <QPointer>

// The "split" control: a bar docked to a side of its parent that resizes the
// control docked on the same side right before it. Dragging resizes that
// neighbour at once; neither the neighbour nor what is left of the parent
// becomes smaller than MinSize.
class TSkSplitter final : public QFrame, public TSkControl {
    Q_OBJECT
public:
    explicit TSkSplitter(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkSplitter)

    int SavedLeft = 0;
    int SavedTop = 0;
    int MinSize = 30;

    void ToggleVisible();
    // The visible control the bar resizes: docked on the bar's side and
    // touching it; none when there is no such control.
    QWidget *Neighbour() const;

signals:
    // The user let go of the bar after dragging it.
    void Dragged();

protected:
    void enterEvent(QEnterEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool Horizontal() const; // docked left or right: drags along x
    int RoomForNeighbour() const;

    QPointer<QWidget> dragged;                     // the neighbour while dragging
    QPoint dragStart;                              // global mouse position at the press
    int startSize = 0;                             // the neighbour's size at the press
    Qt::CursorShape sideCursor = Qt::BitmapCursor; // the cursor the bar set itself
};
