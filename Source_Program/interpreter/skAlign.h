#pragma once

// Docking and anchoring of described controls inside their container.
//
// Every control of a described window can dock to a side of its parent
// ("align") or stay free and keep its distances to chosen parent edges
// ("anchors"). Docking is recomputed from scratch whenever the parent is
// resized, an aligned child is shown, hidden or resized, or a control's
// align, anchors or bounds are set through this unit:
//
//   - docked controls are placed in the order top, bottom, left, right,
//     client; controls docked to the same side stack from that side inwards
//     in the order of the parent's children, which is creation order (the
//     first one created sits at the edge; raising a control moves it last);
//   - hidden controls take no room;
//   - top and bottom controls span the whole remaining width, left and right
//     controls the height left between them; every client control fills what
//     is left;
//   - a free control anchored to both edges of an axis stretches with the
//     parent, one anchored to the far edge only moves with it, one anchored to
//     neither keeps its centre at the same proportion of the parent; a control
//     anchored to the near edge only is never touched on that axis.
//
// Anchor distances are measured when the control is placed with
// SetControlBounds or its anchors or align are set. Move managed controls
// with SetControlBounds: a plain QWidget::setGeometry of a control anchored to
// a far edge is undone at the parent's next resize.

#include "skUtils.h"

#include <QRect>

class QWidget;

// Anchors of a control nobody has anchored: it keeps its left and top.
inline constexpr TAnchors DefaultAnchors = TAnchors(akLeft) | akTop;

// Docks the control and realigns its parent.
void SetAlign(QWidget *control, TAlign align);
TAlign GetAlign(const QWidget *control);

// Sets the edges the control keeps its distance to, measured now.
void SetAnchors(QWidget *control, TAnchors anchors);
TAnchors GetAnchors(const QWidget *control);

// Moves and sizes the control (clamped by its size constraints), measures its
// anchor distances again and realigns its parent.
void SetControlBounds(QWidget *control, const QRect &bounds);

// Places every managed child of the parent again. Normally called by the
// layout itself; for callers that changed something this unit cannot see.
void RealignControls(QWidget *parent);

// While the object lives, docking inside the window is not recomputed; when
// it goes, every container whose docking was asked for meanwhile is
// realigned once, outer containers first. Loading thousands of docked
// controls would otherwise place all their siblings again for each one.
class TAlignDeferral final {
public:
    explicit TAlignDeferral(QWidget *window);
    ~TAlignDeferral();
    TAlignDeferral(const TAlignDeferral &) = delete;
    TAlignDeferral &operator=(const TAlignDeferral &) = delete;

private:
    QWidget *window;
    bool outer; // the window was not deferred before: this one ends it
};
