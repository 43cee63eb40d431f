#pragma once

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QAudioOutput;
class QVideoFrame;
class QVideoSink;
class TSkVideoSurface;

// Makes the media backend GStreamer, before the first player exists. The
// other backend of Qt 6.4 crashes without a sound device and ignores seeks
// in files without sound; an unknown name ends the process.
void PinMediaBackend();

// One media file played with its sound and, when it has video, its pictures
// painted on a surface. Shared by the media and the Flash controls.
//
// What the player does not say by itself is made certain here: a file that
// is missing fails at once, a file that never finishes opening fails after
// kOpenTimeoutMs, and each opening reports at most one failure.
class TMediaPlayback final : public QObject {
    Q_OBJECT
public:
    static constexpr int kOpenTimeoutMs = 5000;
    static constexpr double kDefaultFrameRate = 25.0;

    // The surface (optional) shows the video; it may go before this object.
    TMediaPlayback(TSkVideoSurface *surface, QObject *parent);
    ~TMediaPlayback() override;
    Q_DISABLE_COPY_MOVE(TMediaPlayback)

    // Opens the disk file (a program path). False, with nothing open, when
    // there is no such file. Opening goes on in the background: its end is
    // Opened or Failed.
    bool Open(const QString &file);
    // Stops and forgets the file.
    void Close();
    // A file was opened and has not failed.
    bool IsOpen() const;

    void Play();
    void Pause();
    // Stops and goes back to the start; the player alone would stay at the
    // end after the end was reached.
    void Stop();
    void Seek(qint64 milliseconds);
    void SetLoop(bool loop);

    bool IsPlaying() const;
    bool IsPaused() const;
    qint64 Position() const;
    // 0 until the player knows it (DurationKnown).
    qint64 Duration() const;
    // Frames per second: the file's own figure, else the gap between the
    // first two pictures, else kDefaultFrameRate.
    double FrameRate() const;

signals:
    void Opened();
    void DurationKnown(qint64 milliseconds);
    void Ended();
    void Failed(const QString &reason);

private:
    void ShowFrame(const QVideoFrame &frame);
    void FollowStatus(QMediaPlayer::MediaStatus status);
    void Fail(const QString &reason);

    QPointer<TSkVideoSurface> surface;
    QTimer openWatchdog;
    bool failed = false;
    qint64 firstFrameStart = -1; // microseconds; -1 until the first picture
    double measuredRate = 0;     // from the first two pictures; 0 until known
    // Children of this object; the destructor takes the player down first,
    // since the sink sends a last, invalid frame while it is detached.
    QAudioOutput *audio = nullptr;
    QMediaPlayer *player = nullptr;
    QVideoSink *sink = nullptr;
};
