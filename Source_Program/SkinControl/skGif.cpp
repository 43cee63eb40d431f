#include "skGif.h"

#include "gPack.h"

TSkGif::TSkGif(QWidget *parent) : QLabel(parent) {
    // Every frame decoded once: without the cache each pass decodes again
    // and reports a spurious format error at its end.
    movie.setCacheMode(QMovie::CacheAll);
    connect(&movie, &QMovie::frameChanged, this, [this] { ++framesThisPass; });
    connect(&movie, &QMovie::finished, this, &TSkGif::PassEnded);
}

void TSkGif::LoadGif(const QString &name) {
    if (name.isEmpty() || name == GifFile) {
        return;
    }
    GifFile = name;
    const TPack pack(name);
    movie.stop();
    setMovie(nullptr);
    movie.setDevice(nullptr);
    buffer.close();
    bytes = pack.data();
    buffer.setBuffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    movie.setDevice(&buffer);
    if (!movie.isValid()) {
        clear();
        return;
    }
    setMovie(&movie);
    framesThisPass = 0;
    if (animate) {
        movie.start();
    } else {
        movie.jumpToFrame(0);
    }
}

void TSkGif::SetAnimate(bool on) {
    animate = on;
    if (!movie.isValid()) {
        return;
    }
    if (!on) {
        movie.setPaused(true);
    } else if (movie.state() == QMovie::Paused) {
        movie.setPaused(false);
    } else if (movie.state() == QMovie::NotRunning) {
        framesThisPass = 0;
        movie.start();
    }
}

// A GIF that plays once still loops here, as the animator always did; a
// pass that showed at most one frame (a still or a broken picture) ends it.
void TSkGif::PassEnded() {
    const bool animated = framesThisPass > 1;
    framesThisPass = 0;
    if (animate && animated) {
        movie.start();
    }
}

void TSkGif::mouseDoubleClickEvent(QMouseEvent *event) {
    QLabel::mouseDoubleClickEvent(event);
    emit DoubleClicked(this);
}
