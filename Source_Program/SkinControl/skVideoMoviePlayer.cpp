/*
 * Plays a movie file name as a video by mapping frame numbers to milliseconds and passing the
 * control calls to a playback object. Load decides between two states: a video is opened and the
 * base surface paints it, or playback is closed and a placeholder text is painted. The frame
 * functions all use the playback's frame rate, so a video has to be loaded before their results
 * mean anything.
 */
#include "skVideoMoviePlayer.h"

#include "platform.h"
#include "skMediaPlayback.h"
#include "uUtils.h"

#include <QPainter>

#include <cmath>

namespace {

const QString kMovieExtension = QStringLiteral(".swf");

// Cuts four characters without looking at them, so the name is expected to end in the extension:
// "intro.SWF" gives "intro".
QString WithoutMovieExtension(const QString &movie) {
    return movie.left(movie.size() - kMovieExtension.size());
}

} // namespace

QString MovieVideoFile(const QString &movie) {
    if (!movie.endsWith(kMovieExtension, Qt::CaseInsensitive)) {
        return movie;
    }
    const QString base = WithoutMovieExtension(movie);
    for (const char *extension : {".webm", ".mp4"}) {
        if (FileExists(base + QLatin1String(extension))) {
            return base + QLatin1String(extension);
        }
    }
    return {};
}

QString MoviePlaceholderText(const QString &movie) {
    const QString name = ExtractFileName(movie);
    const QString base = WithoutMovieExtension(name);
    // The two-argument arg() replaces all markers in one pass, so a "%2" inside a file name is
    // left alone.
    return QStringLiteral("Ролик %1: нужен файл %2.webm или %2.mp4").arg(name, base);
}

TVideoMoviePlayer::TVideoMoviePlayer(QWidget *parent)
    : TSkVideoSurface(parent), playback(new TMediaPlayback(this, this)) {
    connect(playback, &TMediaPlayback::DurationKnown, this, [this] {
        // The callback is looked up when the duration arrives, so it can be set after
        // construction.
        if (OnLengthKnown) {
            OnLengthKnown();
        }
    });
}

TVideoMoviePlayer::~TVideoMoviePlayer() {
    // Left to the parent, the child would be deleted in the QWidget destructor, after the surface
    // it was given has already been torn down.
    delete playback;
}

void TVideoMoviePlayer::Load(const QString &file) {
    const QString video = MovieVideoFile(file);
    placeholder = video.isEmpty() ? MoviePlaceholderText(file) : QString();
    if (video.isEmpty()) {
        // Closing ends the earlier video, which would otherwise go on behind the placeholder.
        playback->Close();
    } else {
        playback->Open(video);
    }
    update();
}

void TVideoMoviePlayer::Play() {
    playback->Play();
}

void TVideoMoviePlayer::Stop() {
    playback->Pause();
}

void TVideoMoviePlayer::Rewind() {
    playback->Stop();
}

// The seek lands at the frame's first millisecond, so that the frame read
// back is the frame asked for.
void TVideoMoviePlayer::GotoFrame(int frame) {
    const double rate = playback->FrameRate();
    // Rounding up matters: at 30 frames per second, frame 1 starts at 33.3 ms. Seeking to 34 reads
    // back as floor(1.02) = 1, while 33 would give floor(0.99) = 0. Negative frames count as 0.
    playback->Seek(static_cast<qint64>(std::ceil(std::max(frame, 0) * 1000.0 / rate)));
}

int TVideoMoviePlayer::CurrentFrame() const {
    return static_cast<int>(std::floor(playback->Position() * playback->FrameRate() / 1000.0));
}

int TVideoMoviePlayer::TotalFrames() const {
    // A part of a frame at the end is not counted: 1010 ms at 25 frames per second is 25.25, so 25
    // frames.
    return static_cast<int>(std::floor(playback->Duration() * playback->FrameRate() / 1000.0));
}

bool TVideoMoviePlayer::IsPlaying() const {
    return playback->IsPlaying();
}

void TVideoMoviePlayer::SetLoop(bool loop) {
    playback->SetLoop(loop);
}

void TVideoMoviePlayer::paintEvent(QPaintEvent *event) {
    if (placeholder.isEmpty()) {
        TSkVideoSurface::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
                     placeholder);
}
