/*
 * Turns zoom commands, Ctrl+wheel turns and viewport resizes into new bounds for the picture, the
 * marks' panel and the marks. A command first changes the zoom object and then calls ZoomAround,
 * which notes a relative position, has Relayout apply the sizes and sets the scroll bars from that
 * position. Attach has to come first, because the showing methods return at once while there is no
 * view. Marks circulate between two lists of guarded pointers: AddMark puts one in use, ClearMarks
 * sets it aside and TakeSpareMark hands it out again.
 */
#include "uPictureStage.h"

#include "skAlign.h"
#include "skPictureView.h"
#include "skSpeedButton.h"
#include "uCallouts.h"

#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// One notch of a mouse wheel.
constexpr int kWheelNotch = 120;

void AddShortcut(QWidget *parent, const QKeySequence &keys, const std::function<void()> &run) {
    auto *shortcut = new QShortcut(keys, parent);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, parent, run);
}

} // namespace

// With a zero interval the timer fires when control is back in the event loop. Restarting it for
// every resize event therefore ends in one Relayout, run after the events and not inside them.
TPictureStage::TPictureStage(QObject *owner) : QObject(owner), refit(new QTimer(this)) {
    refit->setSingleShot(true);
    refit->setInterval(0);
    connect(refit, &QTimer::timeout, this, &TPictureStage::Relayout);
}

void TPictureStage::Attach(QAbstractScrollArea *area, QWidget *marksPanel,
                           TSkPictureView *picture) {
    scroll = area;
    panel = marksPanel;
    view = picture;
    if (scroll == nullptr) {
        return;
    }
    viewport = scroll->viewport();
    viewport->installEventFilter(this);
    // Shortcuts of the scroll box work while it is on the page shown.
    AddShortcut(scroll, QKeySequence::ZoomIn, [this] { ZoomIn(); });
    AddShortcut(scroll, QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    AddShortcut(scroll, QKeySequence::ZoomOut, [this] { ZoomOut(); });
    AddShortcut(scroll, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { FitToView(); });
    AddShortcut(scroll, QKeySequence(Qt::CTRL | Qt::Key_1), [this] { ShowActualSize(); });
}

void TPictureStage::ShowPicture(const QImage &image) {
    if (view == nullptr) {
        return;
    }
    view->SetPicture(image);
    pictureSize = image.size();
    Relayout();
}

// The emptied pictureSize is what marks the failure state: ShownFactor then gives 1.0, and
// Relayout keeps the view's own size and leaves the marks alone. The zoom itself is untouched, so
// the next picture gets it again.
void TPictureStage::ShowFailure(const QString &text) {
    if (view == nullptr) {
        return;
    }
    view->SetFailure(text);
    pictureSize = QSize();
    Relayout();
}

// Placing needs the picture's size and the view's zoomed size, both set by ShowPicture. A mark
// added before that only waits in the list until a Relayout with a picture places it.
void TPictureStage::AddMark(TSkSpeedButton *mark) {
    marks.append(mark);
    if (!pictureSize.isEmpty()) {
        PlaceMark(mark, pictureSize, view->size());
    }
}

void TPictureStage::ClearMarks() {
    for (const QPointer<TSkSpeedButton> &mark : marks) {
        if (mark != nullptr) {
            mark->hide();
            spareMarks.append(mark);
        }
    }
    marks.clear();
}

// The marks are handed out in the order they were set aside. One that was destroyed meanwhile has
// become a null pointer and is dropped here.
TSkSpeedButton *TPictureStage::TakeSpareMark() {
    while (!spareMarks.isEmpty()) {
        const QPointer<TSkSpeedButton> mark = spareMarks.takeFirst();
        if (mark != nullptr) {
            return mark;
        }
    }
    return nullptr;
}

QSize TPictureStage::ViewSize() const {
    return scroll != nullptr ? scroll->viewport()->size() : QSize();
}

double TPictureStage::ShownFactor() const {
    return pictureSize.isEmpty() ? 1.0 : zoom.ShownFactor(pictureSize, ViewSize());
}

void TPictureStage::Relayout() {
    if (view == nullptr || panel == nullptr) {
        return;
    }
    const QSize shown =
        pictureSize.isEmpty() ? view->size() : ZoomedSize(pictureSize, ShownFactor());
    SetControlBounds(view, QRect(QPoint(0, 0), shown));
    SetControlBounds(panel, QRect(panel->pos(), shown));
    if (pictureSize.isEmpty()) {
        return;
    }
    for (const QPointer<TSkSpeedButton> &mark : marks) {
        if (mark != nullptr) {
            PlaceMark(mark, pictureSize, shown);
        }
    }
}

// The point is kept as a fraction of the view, taken before Relayout changes the view's size.
// Example: scrolled to 100 with the point at x 50 in a view 600 wide, the fraction is 150 / 600 =
// 0.25; at 1200 wide that is 300, so the bar goes to 300 - 50 = 250. Without a view of some size
// there is no fraction to take, and only the layout is done.
void TPictureStage::ZoomAround(QPoint viewportPoint) {
    if (scroll == nullptr || view == nullptr || view->width() == 0 || view->height() == 0) {
        Relayout();
        return;
    }
    QScrollBar *h = scroll->horizontalScrollBar();
    QScrollBar *v = scroll->verticalScrollBar();
    const QSize before = view->size();
    const double fx = double(h->value() + viewportPoint.x()) / before.width();
    const double fy = double(v->value() + viewportPoint.y()) / before.height();
    Relayout();
    // The scroll box fits its content to the panel as the panel resizes.
    h->setValue(qRound(fx * view->width()) - viewportPoint.x());
    v->setValue(qRound(fy * view->height()) - viewportPoint.y());
}

void TPictureStage::ZoomIn() {
    // The step starts from the factor on the screen, not the stored one, so leaving the fitted
    // mode goes on from the fitted size.
    zoom.StepIn(ShownFactor());
    ZoomAround(QRect(QPoint(0, 0), ViewSize()).center());
}

void TPictureStage::ZoomOut() {
    zoom.StepOut(ShownFactor());
    ZoomAround(QRect(QPoint(0, 0), ViewSize()).center());
}

void TPictureStage::FitToView() {
    zoom.SetFit();
    ZoomAround(QPoint(0, 0));
}

void TPictureStage::ShowActualSize() {
    SetFactor(1.0);
}

void TPictureStage::SetFactor(double factor) {
    zoom.SetFactor(factor);
    ZoomAround(QRect(QPoint(0, 0), ViewSize()).center());
}

// The viewport's events come also while the scroll box is being destroyed:
// the scroll box is not looked at before the event is one of ours.
bool TPictureStage::eventFilter(QObject *watched, QEvent *event) {
    if (watched != viewport) {
        return QObject::eventFilter(watched, event);
    }
    // Only the fitted factor depends on the viewport's size; at a fixed factor a resize needs no
    // new layout.
    if (event->type() == QEvent::Resize && zoom.Mode() == TPictureZoom::EMode::Fit) {
        refit->start();
    } else if (event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A touchpad sends parts of a notch: they add up to steps.
            wheelRest += wheel->angleDelta().y();
            // Division and remainder both round toward zero, so the rest keeps its sign in either
            // direction. Three turns of 50 add up to 150: one notch, with 30 left for the next
            // event.
            const int notches = wheelRest / kWheelNotch;
            wheelRest %= kWheelNotch;
            // ShownFactor follows the zoom object at once, so several notches climb several steps
            // before the single layout below.
            for (int i = 0; i < std::abs(notches); ++i) {
                if (notches > 0) {
                    zoom.StepIn(ShownFactor());
                } else {
                    zoom.StepOut(ShownFactor());
                }
            }
            if (notches != 0) {
                ZoomAround(wheel->position().toPoint());
            }
            // The event is consumed even when no notch is complete, otherwise the scroll box would
            // scroll as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
