#pragma once

#include "skMoviePlayer.h"
#include "skVideoSurface.h"

#include <QString>

class TMediaPlayback;

// The video file a movie "x.swf" is played as: "x.webm" or "x.mp4" beside
// it, in that order; empty when there is neither. Any other name is a video
// itself and comes back as it is.
QString MovieVideoFile(const QString &movie);
// What shows in place of a movie that has no video beside it.
QString MoviePlaceholderText(const QString &movie);

// The movie player the program ships: no Flash player exists any more, so a
// movie plays as a video file, frame numbers mapped to time at the video's
// frame rate. A movie without its video shows a placeholder text.
class TVideoMoviePlayer final : public TSkVideoSurface, public TMoviePlayer {
    Q_OBJECT
public:
    explicit TVideoMoviePlayer(QWidget *parent);
    ~TVideoMoviePlayer() override;
    Q_DISABLE_COPY_MOVE(TVideoMoviePlayer)

    QWidget *View() override { return this; }
    void Load(const QString &file) override;
    void Play() override;
    void Stop() override;
    void Rewind() override;
    void GotoFrame(int frame) override;
    int CurrentFrame() const override;
    int TotalFrames() const override;
    bool IsPlaying() const override;
    void SetLoop(bool loop) override;

    // Empty while a video plays.
    const QString &Placeholder() const { return placeholder; }
    TMediaPlayback &Playback() { return *playback; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString placeholder;
    TMediaPlayback *playback; // child; the destructor ends it first
};
