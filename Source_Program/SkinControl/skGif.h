#pragma once

#include "skControl.h"

#include <QBuffer>
#include <QByteArray>
#include <QLabel>
#include <QMovie>
#include <QString>

// The "gif" control: an animated GIF picture read through the resource
// archive, animating from the start and looping.
class TSkGif final : public QLabel, public TSkControl {
    Q_OBJECT
public:
    explicit TSkGif(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkGif)

    QString GifFile; // the name last loaded

    // Reads the resource and shows its animation, unless it is the one
    // loaded already (exact names) or the name is empty. A missing resource
    // is reported by the archive; bytes that are no picture show nothing.
    void LoadGif(const QString &name);
    void SetAnimate(bool on);
    bool Animate() const { return animate; }
    const QMovie &Movie() const { return animation; }

signals:
    void DoubleClicked(TSkGif *gif);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void PassEnded();

    bool animate = true;
    int framesThisPass = 0;
    // The animation reads the buffer, which reads the bytes: declared in that
    // order, the animation goes first.
    QByteArray bytes;
    QBuffer buffer;
    QMovie animation;
};
