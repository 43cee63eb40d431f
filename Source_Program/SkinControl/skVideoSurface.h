#pragma once

#include <QImage>
#include <QWidget>

// A plain widget that paints the latest video picture, fitted into its
// rectangle with the picture's proportions kept. Video is painted here
// rather than in a native video window, which would cover the controls
// described over it.
class TSkVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit TSkVideoSurface(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkVideoSurface)

    void SetPicture(const QImage &picture);
    // Nothing is painted until the next picture.
    void ClearPicture();
    const QImage &Picture() const { return picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture;
};
