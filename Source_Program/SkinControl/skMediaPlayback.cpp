/*
 * Wraps the Qt player so that one file at a time is opened, controlled and painted, and a failure
 * is reported once. Open sets the source and starts a watchdog; the player's status then leads to
 * Opened or, like an error or the timeout, to Fail. Frames go from the sink through ShowFrame to
 * the surface. After a failure the playback controls do nothing until Open succeeds in finding a
 * file.
 */
#include "skMediaPlayback.h"

#include "platform.h"
#include "skVideoFrame.h"
#include "skVideoSurface.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

// Must run before the first Qt Multimedia object is created, since the backend is chosen then.
// From Qt 6.5 on it does nothing.
void PinMediaBackend() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
#endif
}

TMediaPlayback::TMediaPlayback(TSkVideoSurface *surface, QObject *parent)
    : QObject(parent), surface(surface), audio(new QAudioOutput(this)),
      player(new QMediaPlayer(this)), sink(new QVideoSink(this)) {
    player->setAudioOutput(audio);
    player->setVideoSink(sink);
    openWatchdog.setSingleShot(true);
    openWatchdog.setInterval(kOpenTimeoutMs);
    connect(&openWatchdog, &QTimer::timeout, this,
            [this] { Fail(QStringLiteral("файл не открылся")); });
    connect(sink, &QVideoSink::videoFrameChanged, this, &TMediaPlayback::ShowFrame);
    connect(player, &QMediaPlayer::mediaStatusChanged, this, &TMediaPlayback::FollowStatus);
    connect(player, &QMediaPlayer::durationChanged, this, &TMediaPlayback::DurationKnown);
    connect(player, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString &text) { Fail(text); });
}

TMediaPlayback::~TMediaPlayback() {
    // Stopping the player can still emit signals; cut off first, they cannot reach an object that
    // is being destroyed.
    disconnect(sink, nullptr, this, nullptr);
    disconnect(player, nullptr, this, nullptr);
    player->stop();
    // Children are deleted in the order they were made, which would take the audio output before
    // the player that uses it.
    delete player;
}

bool TMediaPlayback::Open(const QString &file) {
    Close();
    const QString native = FindDiskFile(file);
    if (native.isEmpty()) {
        return false;
    }
    failed = false;
    firstFrameStart = -1;
    measuredRate = 0;
    player->setSource(QUrl::fromLocalFile(native));
    // True only means that the file was found. Loading continues in the background, and the
    // watchdog covers a player that never reports back.
    openWatchdog.start();
    return true;
}

void TMediaPlayback::Close() {
    openWatchdog.stop();
    if (!player->source().isEmpty()) {
        player->stop();
        player->setSource(QUrl());
    }
    if (surface != nullptr) {
        surface->ClearPicture();
    }
}

bool TMediaPlayback::IsOpen() const {
    // A failed file remains the player's source, so the source alone does not tell whether it is
    // usable.
    return !failed && !player->source().isEmpty();
}

void TMediaPlayback::Play() {
    if (IsOpen()) {
        player->play();
    }
}

void TMediaPlayback::Pause() {
    if (IsOpen()) {
        player->pause();
    }
}

void TMediaPlayback::Stop() {
    if (!IsOpen()) {
        return;
    }
    player->stop();
    if (player->position() != 0) {
        player->setPosition(0);
    }
}

void TMediaPlayback::Seek(qint64 milliseconds) {
    if (IsOpen()) {
        player->setPosition(milliseconds);
    }
}

void TMediaPlayback::SetLoop(bool loop) {
    player->setLoops(loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

bool TMediaPlayback::IsPlaying() const {
    return player->playbackState() == QMediaPlayer::PlayingState;
}

bool TMediaPlayback::IsPaused() const {
    return player->playbackState() == QMediaPlayer::PausedState;
}

qint64 TMediaPlayback::Position() const {
    return player->position();
}

qint64 TMediaPlayback::Duration() const {
    return player->duration();
}

double TMediaPlayback::FrameRate() const {
    const double own = player->metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
    if (own > 0) {
        return own;
    }
    return measuredRate > 0 ? measuredRate : kDefaultFrameRate;
}

void TMediaPlayback::ShowFrame(const QVideoFrame &frame) {
    if (!frame.isValid()) {
        return;
    }
    const qint64 start = frame.startTime();
    if (firstFrameStart < 0) {
        firstFrameStart = start;
    } else if (measuredRate == 0 && start > firstFrameStart) {
        // Start times are in microseconds: frames at 0 and 40000 give 1e6 / 40000 = 25 frames per
        // second. Only the first later frame is measured.
        measuredRate = 1e6 / static_cast<double>(start - firstFrameStart);
    }
    if (surface != nullptr) {
        surface->SetPicture(VideoFrameToImage(frame));
    }
}

void TMediaPlayback::FollowStatus(QMediaPlayer::MediaStatus status) {
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // One file can report both loaded and buffered; the running watchdog marks the first
        // report, so Opened is emitted once.
        if (openWatchdog.isActive()) {
            openWatchdog.stop();
            emit Opened();
        }
        break;
    case QMediaPlayer::EndOfMedia:
        emit Ended();
        break;
    case QMediaPlayer::InvalidMedia:
        Fail(QStringLiteral("файл не воспроизводится"));
        break;
    default:
        break;
    }
}

// The player may report one fault several ways (an error and an invalid
// status); the user hears of it once.
void TMediaPlayback::Fail(const QString &reason) {
    openWatchdog.stop();
    // The empty source covers faults that arrive after Close, when there is no file left to blame.
    if (failed || player->source().isEmpty()) {
        return;
    }
    // Set before stop, so that a fault signalled while stopping returns at the check above.
    failed = true;
    player->stop();
    emit Failed(reason);
}
