#pragma once

#include "skControl.h"
#include "skSeekBar.h"
#include "skVideoSurface.h"

#include <QString>
#include <QTimer>

#include <functional>

class TMediaPlayback;
class TSkTrackBar;

// The "media" control: plays a sound or video file from disk, the video
// painted in the control's rectangle inside the container it is described
// in. A linked track bar follows the position every kSyncIntervalMs while
// playing and seeks when the user lets it go.
class TSkMedia final : public TSkVideoSurface, public TSkControl {
    Q_OBJECT
public:
    static constexpr int kSyncIntervalMs = 300;

    // Covers the parent, under the controls made in it before.
    explicit TSkMedia(QWidget *parent);
    ~TSkMedia() override;
    Q_DISABLE_COPY_MOVE(TSkMedia)

    QString MediaFile; // the name given to LoadMedia
    // Where the actions of the seek bar go; unset drops them.
    std::function<void(const QString &action)> OnControlAction;
    // Where a file that cannot be played is reported; unset drops it.
    std::function<void(const QString &message)> OnError;

    // Opens the file (a name relative to the program folder, or a full
    // path) and plays it; nothing for an empty name.
    void LoadMedia(const QString &name);
    void PlayMedia();
    // Pauses a playing file and resumes a paused one; the bar stops
    // following in both cases.
    void PauseMedia();
    // Back to the start; the bar too, even with nothing open.
    void StopMedia();
    void LinkTrackBar(TSkTrackBar *bar);
    void TrackPressed();
    void TrackReleased();
    void TimerTick();

    TMediaPlayback &Playback() { return *playback; }
    const QTimer &SyncTimer() const { return syncTimer; }
    QSlider *TrackBar() const { return seekBar.Bar(); }

private:
    void SendAction(const QString &action) const;
    void ReportFailure(const QString &reason);

    QTimer syncTimer;
    TSeekBar seekBar{this};
    TMediaPlayback *playback; // child; the destructor ends it first
};
