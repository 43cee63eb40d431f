/*
 * Plays a movie inside a frame and keeps a linked track bar in step with it. Player commands and
 * seek bar moves leave as action texts through SendAction, while the timer carries the current
 * frame back to the bar. Pressing the bar stops both timer and movie, and releasing it starts them
 * again. OpenExternal hands the same movie to another program at the current frame.
 */
#include "skFlash.h"

#include "platform.h"
#include "skMoviePlayer.h"
#include "skTrackBar.h"
#include "skVideoMoviePlayer.h"
#include "uHooks.h"
#include "uUtils.h"

namespace {

std::unique_ptr<TMoviePlayer> MakeVideoPlayer(QWidget *parent) {
    return std::make_unique<TVideoMoviePlayer>(parent);
}

QString Quoted(const QString &text) {
    return u'"' + text + u'"';
}

} // namespace

RExternalView ExternalMovieView(const QString &viewer, const QString &movie, int frame) {
    if (viewer.isEmpty()) {
        return {movie, QString()};
    }
    // The viewer is another program: it reads the movie's native path.
    return {viewer, Quoted(ToNativePath(movie)) + u' ' + Quoted(QString::number(frame))};
}

TSkFlash::TSkFlash(QWidget *parent, const TPlayerMaker &makePlayer)
    : QFrame(parent), player(makePlayer ? makePlayer(this) : MakeVideoPlayer(this)) {
    // The view goes to the bottom of the stacking order so that the controls placed in this frame
    // stay above it.
    player->View()->lower();
    player->SetLoop(false);
    player->OnCommand = [this](const QString &command, const QString &args) {
        FlashCommand(command, args);
    };
    // The bar's range is set again when the player reports the length, as it may not be known yet
    // when LoadMovie asks for it.
    player->OnLengthKnown = [this] { ShowLength(); };
    syncTimer.setInterval(kSyncIntervalMs);
    connect(&syncTimer, &QTimer::timeout, this, &TSkFlash::TimerTick);
    seekBar.OnPressed = [this] { TrackPressed(); };
    seekBar.OnReleased = [this] { TrackReleased(); };
}

// The player goes with the members, before QWidget deletes the children; its
// view, one of them, leaves the list as it goes.
TSkFlash::~TSkFlash() = default;

void TSkFlash::LoadMovie(const QString &name) {
    if (name.isEmpty()) {
        return;
    }
    if (!FileExists(name)) {
        ShowMessage(QStringLiteral("Не найден файл ") + name);
        return;
    }
    MovieFile = name;
    player->Load(ExpandExePath(name));
    // Without a linked bar the timer is not started here, so link the bar before loading.
    if (TrackBar() != nullptr) {
        ShowLength();
        syncTimer.start();
    }
}

void TSkFlash::ShowLength() {
    seekBar.SetMaximum(player->TotalFrames());
}

void TSkFlash::LinkTrackBar(TSkTrackBar *bar) {
    seekBar.Link(bar);
}

void TSkFlash::TrackPressed() {
    // A tick during the drag would pull the bar back to the movie's frame.
    syncTimer.stop();
    player->Stop();
}

// Playing first, then moving: a move right after a stop holds the player
// (and the window) for a third of a second.
void TSkFlash::TrackReleased() {
    // Read before the timer and the player start, while the bar still holds the user's choice; a
    // bar at 25 asks for frame 24.
    const int frame = TrackBar()->value() - 1;
    syncTimer.start();
    player->Play();
    player->GotoFrame(frame);
    SendAction(QStringLiteral("flash_track*") + QString::number(player->CurrentFrame()));
}

void TSkFlash::TimerTick() {
    // A disabled bar keeps its position while the movie runs on.
    if (TrackBar() != nullptr && TrackBar()->isEnabled()) {
        seekBar.SetPosition(player->CurrentFrame());
    }
}

void TSkFlash::FlashCommand(const QString &command, const QString &args) {
    SendAction(command + u'*' + args);
}

void TSkFlash::OpenExternal() const {
    if (GetExeDriveKind() == dkCdRom) {
        return;
    }
    const QString key = QLatin1String(kViewerKey);
    const QString viewer = RegValueExists(key, QStringLiteral("ViewFlash"))
                               ? RegReadString(key, QStringLiteral("ViewFlash"))
                               : QString();
    const RExternalView view = ExternalMovieView(viewer, MovieFile, FrameNum());
    ShellOpen(view.file, view.params, QStringLiteral("open"));
}

void TSkFlash::Play() {
    player->Play();
}

void TSkFlash::Stop() {
    player->Stop();
}

void TSkFlash::Rewind() {
    player->Rewind();
}

void TSkFlash::TogglePause() {
    if (player->IsPlaying()) {
        player->Stop();
        return;
    }
    // The frame is taken before playing moves it: a movie stopped at 10 resumes at 9. The move
    // follows Play for the same reason as in TrackReleased.
    const int frame = player->CurrentFrame() - 1;
    player->Play();
    player->GotoFrame(frame);
}

void TSkFlash::SetLoop(bool loop) {
    player->SetLoop(loop);
}

void TSkFlash::SetFrameNum(int frame) {
    player->GotoFrame(frame);
}

int TSkFlash::FrameNum() const {
    return player->CurrentFrame();
}

bool TSkFlash::Playing() const {
    return player->IsPlaying();
}

void TSkFlash::SendAction(const QString &action) const {
    if (OnControlAction) {
        OnControlAction(action);
    }
}

void TSkFlash::resizeEvent(QResizeEvent *event) {
    QFrame::resizeEvent(event);
    // No layout manages the view, so it is fitted to the frame by hand at each resize.
    player->View()->setGeometry(rect());
}
