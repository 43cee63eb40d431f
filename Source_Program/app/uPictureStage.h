#pragma once

// The catalogue page's picture with its marks, zoomed and panned inside the
// page's scroll box. The stage sizes the picture and the marks' panel to the
// zoom and keeps every mark centred on its callout at every factor; the zoom
// outlives the picture, so it holds while the user moves between assemblies.

#include "uPictureZoom.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

class QAbstractScrollArea;
class QImage;
class QTimer;
class QWidget;
class TSkPictureView;
class TSkSpeedButton;

class TPictureStage final : public QObject {
    Q_OBJECT
public:
    explicit TPictureStage(QObject *owner);
    Q_DISABLE_COPY_MOVE(TPictureStage)

    // The scroll box the picture lies in, the panel that holds the picture
    // and the marks, and the picture itself. The scroll box gets the zoom's
    // keys and Ctrl+wheel.
    void Attach(QAbstractScrollArea *scroll, QWidget *panel, TSkPictureView *view);

    // Shows the decoded picture at the zoom; its marks come with AddMark.
    void ShowPicture(const QImage &image);
    // Shows the failure mark with the text at its own size.
    void ShowFailure(const QString &text);
    // The mark, made at the picture's own size, moves with the zoom.
    void AddMark(TSkSpeedButton *mark);
    const QList<QPointer<TSkSpeedButton>> &Marks() const { return marks; }
    // Hides the marks and keeps them for the marks of the next picture:
    // making a mark costs far more than moving one.
    void ClearMarks();
    // A mark hidden by ClearMarks, to be shown again for another callout
    // and given to AddMark; nullptr when none is left.
    TSkSpeedButton *TakeSpareMark();

    const TPictureZoom &Zoom() const { return zoom; }
    // The factor the picture is shown at now.
    double ShownFactor() const;
    void ZoomIn();
    void ZoomOut();
    void FitToView();
    void ShowActualSize();
    // The zoom at a factor (held between kMinZoom and kMaxZoom).
    void SetFactor(double factor);

    // Sizes the picture, the panel and the marks to the zoom now.
    void Relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Applies a changed zoom keeping the picture's point under the viewport
    // point where it was.
    void ZoomAround(QPoint viewportPoint);
    QSize ViewSize() const;

    TPictureZoom zoom;
    QPointer<QAbstractScrollArea> scroll;
    QWidget *viewport = nullptr; // the scroll box's, compared with only
    QPointer<QWidget> panel;
    QPointer<TSkPictureView> view;
    QSize pictureSize; // the size of the picture shown; empty: none
    QList<QPointer<TSkSpeedButton>> marks;
    QList<QPointer<TSkSpeedButton>> spareMarks; // hidden, on the panel
    QTimer *refit = nullptr;                    // coalesces the refits of a resize drag
    int wheelRest = 0; // Ctrl+wheel turns short of a notch, in eighths of a degree
};
