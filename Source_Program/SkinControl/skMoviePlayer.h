#pragma once

// What the Flash control needs of a movie player: a movie, playing and
// stopping in place, frame numbers (the first frame is 0), looping, and the
// commands a movie sends to its host.

#include <QString>

#include <functional>

class QWidget;

class TMoviePlayer {
public:
    virtual ~TMoviePlayer() = default;

    // The widget the movie shows in; the control keeps it under its own
    // children, covering the control.
    virtual QWidget *View() = 0;
    // Loads the movie from the disk file (a full program path that exists).
    virtual void Load(const QString &file) = 0;
    virtual void Play() = 0;
    // Stops where the movie is.
    virtual void Stop() = 0;
    // Stops and goes back to frame 0.
    virtual void Rewind() = 0;
    virtual void GotoFrame(int frame) = 0;
    virtual int CurrentFrame() const = 0;
    // 0 until the movie's length is known (OnLengthKnown).
    virtual int TotalFrames() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetLoop(bool loop) = 0;

    // A command text and an argument text sent by the movie.
    std::function<void(const QString &command, const QString &args)> OnCommand;
    std::function<void()> OnLengthKnown;
};
