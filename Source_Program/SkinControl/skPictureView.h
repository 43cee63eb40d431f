#pragma once

// The catalogue page's picture ("paint_box"): paints the decoded picture at
// whatever size it is given, or, when the picture could not be decoded, a
// plain mark that says so. Dragging it pans the scroll area it lies in; a
// double click asks for the enlarged-picture window.

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class TSkPictureView final : public QWidget {
    Q_OBJECT
public:
    explicit TSkPictureView(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkPictureView)

    // Keeps the decoded picture; it is painted scaled to the view's size.
    // The picture shown already (the same image, not a copy) keeps its
    // converted and halved copies.
    void SetPicture(const QImage &image);
    // Shows the failure mark with the text instead of a picture.
    void SetFailure(const QString &text);
    void Clear();

    const QImage &Picture() const { return original; }
    const QString &Failure() const { return failure; }

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The copy of the picture to paint from at the scale: the largest of the
    // halved copies that is not smaller than the scale wants, so that
    // painting never shrinks by more than half and does not alias.
    const QImage &SourceFor(double scale);
    void PaintFailure(QPainter &painter) const;

    QImage original;            // as decoded, in a fast-scaling format
    qint64 originalKey = 0;     // the cache key of the image given for it
    std::vector<QImage> halves; // original / 2, / 4, ... made as first needed
    QString failure;            // the failure mark's text; empty when none
    QPoint dragStart;           // global position of the press that pans
    QPoint scrollStart;         // the scroll bars' values at that press
    bool dragging = false;
};
