#include "skGif.h"

#include "gPack.h"

TSkGif::TSkGif(QWidget *parent) : QLabel(parent) {
    // Every frame decoded once: without the cache each pass decodes again
    // and reports a spurious format error at its end.
    animation.setCacheMode(QMovie::CacheAll);
    connect(&animation, &QMovie::frameChanged, this, [this] { ++framesThisPass; });
    connect(&animation, &QMovie::finished, this, &TSkGif::PassEnded);
}

void TSkGif::LoadGif(const QString &name) {
    if (name.isEmpty() || name == GifFile) {
        return;
    }
    GifFile = name;
    const TPack pack(name);
    animation.stop();
    setMovie(nullptr);
    animation.setDevice(nullptr);
    buffer.close();
    bytes = pack.data();
    buffer.setBuffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    animation.setDevice(&buffer);
    if (!animation.isValid()) {
        clear();
        return;
    }
    setMovie(&animation);
    framesThisPass = 0;
    if (animate) {
        animation.start();
    } else {
        animation.jumpToFrame(0);
    }
}

void TSkGif::SetAnimate(bool on) {
    animate = on;
    if (!animation.isValid()) {
        return;
    }
    if (!on) {
        animation.setPaused(true);
    } else if (animation.state() == QMovie::Paused) {
        animation.setPaused(false);
    } else if (animation.state() == QMovie::NotRunning) {
        framesThisPass = 0;
        animation.start();
    }
}

// A GIF that plays once still loops here, as the animator always did; a
// pass that showed at most one frame (a still or a broken picture) ends it.
void TSkGif::PassEnded() {
    const bool animated = framesThisPass > 1;
    framesThisPass = 0;
    if (animate && animated) {
        animation.start();
    }
}

void TSkGif::mouseDoubleClickEvent(QMouseEvent *event) {
    QLabel::mouseDoubleClickEvent(event);
    emit DoubleClicked(this);
}
