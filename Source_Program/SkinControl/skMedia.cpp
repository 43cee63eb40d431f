/*
 * Joins a player, a seek bar and a timer in one control. The player paints on this widget, the
 * timer copies its position to the bar, and pressing or releasing the bar pauses or repositions
 * the player. Failures and bar actions leave through the two callbacks.
 */
#include "skMedia.h"

#include "skMediaPlayback.h"
#include "skTrackBar.h"
#include "uUtils.h"

TSkMedia::TSkMedia(QWidget *parent)
    : TSkVideoSurface(parent), playback(new TMediaPlayback(this, this)) {
    setGeometry(parent->rect());
    lower();
    syncTimer.setInterval(kSyncIntervalMs);
    connect(&syncTimer, &QTimer::timeout, this, &TSkMedia::TimerTick);
    seekBar.OnPressed = [this] { TrackPressed(); };
    seekBar.OnReleased = [this] { TrackReleased(); };
    connect(playback, &TMediaPlayback::DurationKnown, this,
            [this](qint64 length) { seekBar.SetMaximum(static_cast<int>(length)); });
    connect(playback, &TMediaPlayback::Failed, this, &TSkMedia::ReportFailure);
}

TSkMedia::~TSkMedia() {
    // Left to the Qt parent, the player would be deleted only after the members and the surface
    // part of this object are gone.
    delete playback;
}

void TSkMedia::LoadMedia(const QString &name) {
    if (name.isEmpty()) {
        return;
    }
    MediaFile = name;
    if (!playback->Open(ExpandExePath(name))) {
        syncTimer.stop();
        if (OnError) {
            OnError(QStringLiteral("Не найден файл ") + name);
        }
        return;
    }
    if (TrackBar() != nullptr) {
        // The player loads in the background, so the length may still be unknown here;
        // DurationKnown sets the maximum again once it arrives.
        seekBar.SetMaximum(static_cast<int>(playback->Duration()));
        syncTimer.start();
    }
    playback->Play();
}

void TSkMedia::PlayMedia() {
    syncTimer.start();
    playback->Play();
}

void TSkMedia::PauseMedia() {
    if (playback->IsPlaying()) {
        playback->Pause();
    } else if (playback->IsPaused()) {
        playback->Play();
    }
    syncTimer.stop();
}

void TSkMedia::StopMedia() {
    syncTimer.stop();
    playback->Stop();
    seekBar.SetPosition(0);
}

void TSkMedia::LinkTrackBar(TSkTrackBar *bar) {
    seekBar.Link(bar);
}

// The player pauses rather than stops: stopping would rewind it.
void TSkMedia::TrackPressed() {
    // A tick during the drag would pull the bar back to the player's position.
    syncTimer.stop();
    playback->Pause();
    SendAction(QStringLiteral("media_track_down*") + QString::number(TrackBar()->value()));
}

// Playing first, then seeking: a seek right after a pause holds the player
// (and the window) for a third of a second.
void TSkMedia::TrackReleased() {
    // Read once before playback resumes, so the seek and the action carry the same position.
    const int position = TrackBar()->value();
    syncTimer.start();
    playback->Play();
    playback->Seek(position);
    SendAction(QStringLiteral("media_track_up*") + QString::number(position));
}

void TSkMedia::TimerTick() {
    seekBar.SetPosition(static_cast<int>(playback->Position()));
}

void TSkMedia::SendAction(const QString &action) const {
    if (OnControlAction) {
        OnControlAction(action);
    }
}

void TSkMedia::ReportFailure(const QString &reason) {
    syncTimer.stop();
    if (OnError) {
        OnError(QStringLiteral("Не удалось воспроизвести файл ") + MediaFile +
                QStringLiteral(": ") + reason);
    }
}
