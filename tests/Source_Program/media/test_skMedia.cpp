// The media control on the committed clip: playing, the seek bar, pausing,
// stopping, and files that cannot be played.
#include "media_fixture.h"
#include "skMedia.h"
#include "skMediaPlayback.h"
#include "skTrackBar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The callbacks are set in SetUp, before any load, so that a report made during LoadMedia itself
// is recorded. The parent widget owns the control and the bar.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent.resize(320, 240);
        media = new TSkMedia(&parent);
        bar = new TSkTrackBar(&parent);
        media->OnControlAction = [this](const QString &action) { Actions.append(action); };
        media->OnError = [this](const QString &message) { Errors.append(message); };
    }

    // Loads the clip with the bar linked and waits until it plays with its
    // length known.
    void PlayClip() {
        media->LinkTrackBar(bar);
        media->LoadMedia(Folder.Write(QStringLiteral("clip.webm"), MediaFixture("clip.webm")));
        // Playing and a known length are separate conditions, and the tests need both, since the
        // bar takes its maximum from the length. The method returns void because ASSERT_TRUE needs
        // that.
        ASSERT_TRUE(WaitUntil(
            [this] { return media->Playback().IsPlaying() && media->Playback().Duration() > 0; }));
    }
    TMediaPlayback &Playback() { return media->Playback(); }

    QWidget parent;
    TSkMedia *media = nullptr;
    TSkTrackBar *bar = nullptr;
    TMediaFolder Folder;
    QStringList Actions;
    QStringList Errors;
};

TEST_F(MediaTest, PlaysTheClipWithItsLengthOnTheBarAndItsPictures) {
    PlayClip();
    EXPECT_NEAR(Playback().Duration(), 1000, 100);
    EXPECT_EQ(bar->maximum(), Playback().Duration());
    // A page is a tenth of the clip, so a length of 1000 gives steps of 100.
    EXPECT_EQ(bar->pageStep(), bar->maximum() / 10);
    EXPECT_TRUE(media->SyncTimer().isActive());
    ASSERT_TRUE(WaitUntil([this] { return Playback().Position() > 200; }));
    // Called by hand so that the bar takes over the position now, without waiting for the timer's
    // next beat.
    media->TimerTick();
    EXPECT_GT(bar->value(), 0);
    // The first picture may come later than the start of playing, so it is waited for.
    ASSERT_TRUE(WaitUntil([this] { return !media->Picture().isNull(); }));
    EXPECT_EQ(media->Picture().size(), QSize(160, 120));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MediaTest, EndsAtTheEndAndStopGoesBackToTheStart) {
    // The spy is in place before the clip starts, so the end of so short a clip cannot slip by
    // unseen.
    QSignalSpy ended(&Playback(), &TMediaPlayback::Ended);
    PlayClip();
    ASSERT_TRUE(WaitUntil([&ended] { return ended.count() == 1; }));
    EXPECT_FALSE(Playback().IsPlaying());
    media->StopMedia();
    EXPECT_FALSE(media->SyncTimer().isActive());
    EXPECT_EQ(bar->value(), 0);
    // The bar is at 0 as soon as StopMedia returns, while the playback position may take a moment
    // to follow.
    EXPECT_TRUE(WaitUntil([this] { return Playback().Position() == 0; }));
    media->PlayMedia();
    EXPECT_TRUE(WaitUntil([this] { return Playback().IsPlaying(); }));
    // Being in the first half shows that playing began again from the start and not from the end
    // reached before.
    EXPECT_LT(Playback().Position(), 500);
}

TEST_F(MediaTest, PauseTwiceResumesButTheBarNoLongerFollows) {
    PlayClip();
    media->PauseMedia();
    EXPECT_TRUE(Playback().IsPaused());
    EXPECT_FALSE(media->SyncTimer().isActive());
    // PauseMedia works as a toggle for the playback only. The second call resumes the clip but
    // leaves the sync timer stopped, unlike letting go of the track bar, which starts it again.
    media->PauseMedia();
    EXPECT_TRUE(Playback().IsPlaying());
    EXPECT_FALSE(media->SyncTimer().isActive());
}

TEST_F(MediaTest, TheTrackBarPausesWhileHeldAndSeeksWhereItIsLetGo) {
    PlayClip();
    const QPoint middle = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, middle);
    ASSERT_EQ(Actions.size(), 1);
    // Only the prefix is checked, because the value after the star depends on where the bar stood
    // at the press.
    EXPECT_TRUE(Actions[0].startsWith(QStringLiteral("media_track_down*")));
    EXPECT_FALSE(media->SyncTimer().isActive());
    EXPECT_TRUE(Playback().IsPaused());

    // Moves the bar while it is held, so the seek has a target that differs from the place of the
    // press.
    bar->setValue(600);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, middle);
    ASSERT_TRUE(WaitUntil([this] { return Actions.size() == 2; }));
    // Read back instead of taken as 600, because the release itself may shift the bar. The action
    // text and the position are both compared with this value.
    const int released = bar->value();
    EXPECT_EQ(Actions[1], QStringLiteral("media_track_up*") + QString::number(released));
    EXPECT_TRUE(media->SyncTimer().isActive());
    EXPECT_TRUE(Playback().IsPlaying());
    // The clip plays on after the seek, so the position may already have moved past the target.
    EXPECT_NEAR(Playback().Position(), released, 300);
}

TEST_F(MediaTest, WithNothingOpenStopAndTheBarOnlyMoveTheBar) {
    media->LinkTrackBar(bar);
    // A value other than 0, so that the reset by StopMedia can be seen.
    bar->setValue(7);
    media->StopMedia();
    EXPECT_EQ(bar->value(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    // One click is a press and a release, hence two actions even with nothing open.
    ASSERT_TRUE(WaitUntil([this] { return Actions.size() == 2; }));
    EXPECT_FALSE(Playback().IsPlaying());
    EXPECT_FALSE(Playback().IsOpen());
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(MediaTest, AMissingFileIsReportedAtOnce) {
    media->LoadMedia(Folder.Path(QStringLiteral("none.webm")));
    // Checked without waiting: the report must be there when LoadMedia returns, naming the path as
    // it was passed in.
    EXPECT_EQ(Errors, QStringList{QStringLiteral("Не найден файл ") +
                                  Folder.Path(QStringLiteral("none.webm"))});
    EXPECT_FALSE(Playback().IsOpen());
}

// The name serves as both the file name and the test name. The bytes come from a function, so a
// fixture is read when its case runs and not while the table is built.
struct RBadFileCase {
    const char *name;
    QByteArray (*bytes)();
    bool mayPlay; // a damaged file may play what is left of it
};

QByteArray TextFile() {
    return QByteArrayLiteral("This is a parts list, not a video.\r\n");
}
QByteArray RandomBytes() {
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i) {
        // A fixed formula keeps the noise the same in every run: it starts 13, 151, 38 and repeats
        // after 251 bytes.
        bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    return bytes;
}
QByteArray HalfClip() {
    const QByteArray clip = MediaFixture(QStringLiteral("clip.webm"));
    return clip.left(clip.size() / 2);
}
QByteArray ClipHeaderOnly() {
    return MediaFixture(QStringLiteral("clip.webm")).left(200);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from MediaTest.
class BadMediaFile : public MediaTest, public ::testing::WithParamInterface<RBadFileCase> {};

// Whatever the file, the outcome is one report or the end of what could be
// played, never a hang or a stream of reports.
TEST_P(BadMediaFile, EndsInOneReportOrPlaysWhatIsThere) {
    QSignalSpy ended(&Playback(), &TMediaPlayback::Ended);
    media->LinkTrackBar(bar);
    media->LoadMedia(Folder.Write(QString::fromLatin1(GetParam().name), GetParam().bytes()));
    // The limit lies 3000 ms beyond the control's own open timeout, so a file that never opens is
    // still reported before this wait gives up.
    ASSERT_TRUE(WaitUntil([&] { return !Errors.isEmpty() || ended.count() > 0; },
                          TMediaPlayback::kOpenTimeoutMs + 3000));
    // Leaves time for a surplus second report to arrive before they are counted.
    QTest::qWait(300);
    EXPECT_LE(Errors.size(), 1);
    if (!GetParam().mayPlay) {
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Не удалось воспроизвести файл ")))
            << Errors[0].toStdString();
        EXPECT_FALSE(media->SyncTimer().isActive());
    }
    // Stopping must still reset the bar after a failed load as well as after a finished one.
    media->StopMedia();
    EXPECT_EQ(bar->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BadMediaFile,
                         ::testing::Values(RBadFileCase{"notes.webm", TextFile, false},
                                           RBadFileCase{"noise.mp4", RandomBytes, false},
                                           RBadFileCase{"header.webm", ClipHeaderOnly, true},
                                           RBadFileCase{"half.webm", HalfClip, true}),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             // Test names may hold only letters, digits and underscores, so
                             // "notes.webm" becomes "notes_webm".
                             return name.replace(u'.', u'_').toStdString();
                         });

} // namespace
