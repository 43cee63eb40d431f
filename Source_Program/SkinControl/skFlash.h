#pragma once

#include "skControl.h"
#include "skSeekBar.h"

#include <QFrame>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class TMoviePlayer;
class TSkTrackBar;

// The registry key whose value "ViewFlash" names the external movie viewer.
inline constexpr char kViewerKey[] = "\\Software\\Norvik\\Pelmara";

// How the shell is asked to open a movie outside the program.
struct RExternalView {
    QString file;
    QString params;
};
// With a viewer: the viewer, given the movie's native path and the frame,
// each in double quotes. Without one: the movie itself.
RExternalView ExternalMovieView(const QString &viewer, const QString &movie, int frame);

// The "flash" control: a container showing a movie, with the controls
// described in it over the movie. A linked track bar follows the frame
// every kSyncIntervalMs and moves the movie when the user lets it go.
class TSkFlash final : public QFrame, public TSkControl {
    Q_OBJECT
public:
    static constexpr int kSyncIntervalMs = 600;
    using TPlayerMaker = std::function<std::unique_ptr<TMoviePlayer>(QWidget *parent)>;

    // Without a maker the movie plays through the shipped video player.
    explicit TSkFlash(QWidget *parent, const TPlayerMaker &makePlayer = {});
    ~TSkFlash() override;
    Q_DISABLE_COPY_MOVE(TSkFlash)

    QString MovieFile; // the name as given to LoadMovie
    // Where the movie's commands and the seek bar's actions go; unset drops
    // them.
    std::function<void(const QString &action)> OnControlAction;

    // Loads a movie from disk; a missing file is reported and the movie
    // shown stays. Nothing for an empty name.
    void LoadMovie(const QString &name);
    void LinkTrackBar(TSkTrackBar *bar);
    void TrackPressed();
    void TrackReleased();
    void TimerTick();
    // The movie's command becomes the action "command*args".
    void FlashCommand(const QString &command, const QString &args);
    // Opens the movie in the viewer the registry names, or hands it to the
    // shell; nothing when the program runs from a CD.
    void OpenExternal() const;

    void Play();
    void Stop();
    // Stopped and back at frame 0.
    void Rewind();
    // Stops a playing movie; resumes a stopped one a frame before where it
    // stopped.
    void TogglePause();
    void SetLoop(bool loop);
    void SetFrameNum(int frame);
    int FrameNum() const;
    bool Playing() const;

    TMoviePlayer &Player() { return *player; }
    const QTimer &SyncTimer() const { return syncTimer; }
    QSlider *TrackBar() const { return seekBar.Bar(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SendAction(const QString &action) const;
    void ShowLength();

    QTimer syncTimer;
    TSeekBar seekBar{this};
    std::unique_ptr<TMoviePlayer> player; // its view is a child of this control
};
