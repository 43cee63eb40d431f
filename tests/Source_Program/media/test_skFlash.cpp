// The Flash control: its frame, seek-bar and command logic on a scripted
// movie player, and the shipped player on the committed clip.
#include "media_fixture.h"
#include "platform.h"
#include "skFlash.h"
#include "skMoviePlayer.h"
#include "skTrackBar.h"
#include "skVideoMoviePlayer.h"
#include "uHooks.h"

#include <QFile>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A movie of 100 frames that moves only when told to.
class TScriptedMovie final : public TMoviePlayer {
public:
    explicit TScriptedMovie(QWidget *parent) : view(new QWidget(parent)) {}
    // The view is also a child of the control, which deletes its children. This relies on the
    // player being destroyed first; Qt then takes the view out of the parent's list.
    ~TScriptedMovie() override { delete view; }
    Q_DISABLE_COPY_MOVE(TScriptedMovie)

    QWidget *View() override { return view; }
    void Load(const QString &file) override { loaded = file; }
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    // Stops as well as going back to frame 0, so a test can tell it from GotoFrame.
    void Rewind() override {
        playing = false;
        frame = 0;
    }
    void GotoFrame(int to) override { frame = to; }
    int CurrentFrame() const override { return frame; }
    int TotalFrames() const override { return 100; }
    bool IsPlaying() const override { return playing; }
    void SetLoop(bool on) override { loop = on; }

    QWidget *view;
    QString loaded;
    int frame = 0;
    bool playing = false;
    // Starts as true, so a test can see the control switch it off.
    bool loop = true;
};

// The parent widget owns the control and the bar, so neither is deleted here. The raw movie
// pointer is valid as long as the control that owns the player.
class FlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
        // The control calls this factory for its player. The address is noted before ownership
        // passes to the control, which gives the tests a way to move the movie by hand.
        flash = new TSkFlash(&parent, [this](QWidget *view) {
            auto made = std::make_unique<TScriptedMovie>(view);
            movie = made.get();
            return made;
        });
        bar = new TSkTrackBar(&parent);
        flash->OnControlAction = [this](const QString &action) { Actions.append(action); };
    }
    // The hook holds this fixture's address and would otherwise be called after the fixture is
    // gone.
    void TearDown() override { SetMessageHook({}); }

    // LoadMovie checks that the file exists, so there has to be one. Its content does not matter,
    // since the scripted player only notes the path.
    QString Movie(const QString &name) const {
        return Folder.Write(name, QByteArrayLiteral("FWS"));
    }

    QWidget parent;
    TSkFlash *flash = nullptr;
    TScriptedMovie *movie = nullptr;
    TSkTrackBar *bar = nullptr;
    TMediaFolder Folder;
    QStringList Actions;
    QStringList Messages;
};

// The bar's maximum is the movie's frame count, 100 here, so a bar value and a frame number are on
// the same scale. Loading also starts the timer that keeps the two in step.
TEST_F(FlashTest, StartsWithoutLoopingAndLoadsTheMovieWithItsLengthOnTheBar) {
    EXPECT_FALSE(movie->loop);
    flash->LinkTrackBar(bar);
    const QString file = Movie(QStringLiteral("intro.swf"));
    flash->LoadMovie(file);
    EXPECT_EQ(flash->MovieFile, file);
    EXPECT_EQ(movie->loaded, file);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(flash->SyncTimer().isActive());
}

// The file is checked before anything changes: a missing one costs one message, and both the
// control and the player keep the movie they had.
TEST_F(FlashTest, AMissingMovieIsReportedAndTheShownOneStays) {
    const QString shown = Movie(QStringLiteral("intro.swf"));
    flash->LoadMovie(shown);
    const QString missing = Folder.Path(QStringLiteral("none.swf"));
    flash->LoadMovie(missing);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Не найден файл ") + missing});
    EXPECT_EQ(flash->MovieFile, shown);
    EXPECT_EQ(movie->loaded, shown);
}

// Pressing the bar stops the movie and the timer, so nothing moves the bar under the user's hand.
// Releasing it goes to the frame before the bar's value, starts both again and reports the frame,
// not the bar value: 40 on the bar gives flash_track*39.
TEST_F(FlashTest, ReleasingTheBarAt40GoesToFrame39AndPlays) {
    flash->LinkTrackBar(bar);
    flash->LoadMovie(Movie(QStringLiteral("intro.swf")));
    movie->playing = true;
    QTest::mousePress(bar, Qt::LeftButton, {}, bar->rect().center());
    EXPECT_FALSE(movie->playing);
    EXPECT_FALSE(flash->SyncTimer().isActive());
    bar->setValue(40);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->rect().center());
    ASSERT_TRUE(WaitUntil([this] { return !Actions.isEmpty(); }));
    // Compared with the bar's own value and not with 39, because releasing the mouse may move the
    // slider again.
    EXPECT_EQ(movie->frame, bar->value() - 1);
    EXPECT_TRUE(movie->playing);
    EXPECT_TRUE(flash->SyncTimer().isActive());
    EXPECT_EQ(Actions, QStringList{QStringLiteral("flash_track*") + QString::number(movie->frame)});
}

// A tick copies the frame to the bar, 17 here. With the bar disabled the movie goes on to 30 while
// the bar stays at 17.
TEST_F(FlashTest, TheBarFollowsTheFrameOnlyWhileEnabled) {
    flash->LinkTrackBar(bar);
    flash->LoadMovie(Movie(QStringLiteral("intro.swf")));
    movie->frame = 17;
    flash->TimerTick();
    EXPECT_EQ(bar->value(), 17);
    bar->setEnabled(false);
    movie->frame = 30;
    flash->TimerTick();
    EXPECT_EQ(bar->value(), 17);
}

// Pausing leaves the frame alone, but resuming steps one back before playing: stopped at 12, it
// goes on from 11.
TEST_F(FlashTest, PauseTwiceStopsThenResumesAFrameBefore) {
    movie->playing = true;
    movie->frame = 12;
    flash->TogglePause();
    EXPECT_FALSE(movie->playing);
    EXPECT_EQ(movie->frame, 12);
    flash->TogglePause();
    EXPECT_TRUE(movie->playing);
    EXPECT_EQ(movie->frame, 11);
}

TEST_F(FlashTest, StopGoesBackToFrameZero) {
    movie->playing = true;
    movie->frame = 12;
    flash->Rewind();
    EXPECT_FALSE(flash->Playing());
    EXPECT_EQ(flash->FrameNum(), 0);
}

// The star is added even when the argument is empty, so go_main arrives as "go_main*". Stars
// inside the argument pass through unchanged.
TEST_F(FlashTest, MovieCommandsBecomeActions) {
    movie->OnCommand(QStringLiteral("show_part"), QStringLiteral("12*a"));
    movie->OnCommand(QStringLiteral("go_main"), QString());
    EXPECT_EQ(Actions, (QStringList{QStringLiteral("show_part*12*a"), QStringLiteral("go_main*")}));
}

// The view is made with the control, so anything added later comes after it in the child list and
// is painted over it. The view must also follow the control's size.
TEST_F(FlashTest, ControlsMadeInsideStayOverTheMovie) {
    auto *button = new QWidget(flash);
    parent.show(); // a hidden control hears of its size when shown
    flash->resize(200, 100);
    const QObjectList &children = flash->children();
    EXPECT_LT(children.indexOf(movie->view), children.indexOf(button));
    EXPECT_EQ(movie->view->geometry(), flash->rect());
}

// The viewer the registry names gets the movie and the frame shown.
TEST_F(FlashTest, OpensTheMovieInTheViewerTheRegistryNames) {
    // The registry is kept under this folder, so pointing it at the test's own leaves the user's
    // settings alone. The old value is put back at the end.
    const QByteArray savedConfig = qgetenv("ORVELO_CONFIG_DIR");
    qputenv("ORVELO_CONFIG_DIR", ToNativePath(Folder.Path(QStringLiteral("config"))).toLocal8Bit());
    const QString out = ToNativePath(Folder.Path(QStringLiteral("out.txt")));
    // A small script plays the viewer and writes each argument followed by a bar. It writes to a
    // temporary name and then renames the file, so once the output exists it is complete and the
    // wait below cannot catch it half written.
    const QString viewer =
        Folder.Write(QStringLiteral("viewer.sh"),
                     "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"" +
                         out.toLocal8Bit() + "\"\n");
    // The script is started as a program, which needs the owner's execute right.
    QFile::setPermissions(ToNativePath(viewer),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RegWriteString(QLatin1String(kViewerKey), QStringLiteral("ViewFlash"), viewer);
    const QString file = Movie(QStringLiteral("intro.swf"));
    flash->LoadMovie(file);
    movie->frame = 7;
    flash->OpenExternal();
    // The viewer runs as a process of its own, so its output appears some time after OpenExternal
    // returns.
    ASSERT_TRUE(WaitUntil([&out] { return QFile::exists(out); }));
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(written.readAll()),
              ToNativePath(file) + QStringLiteral("|7|"));
    qputenv("ORVELO_CONFIG_DIR", savedConfig);
}

// One row for ExternalMovieView: the viewer, the movie and the frame going in, then the file to
// start and its parameters.
struct RExternalCase {
    const char *viewer;
    const char *movie;
    int frame;
    const char *file;
    const char *params;
};

class ExternalView : public ::testing::TestWithParam<RExternalCase> {};

// With a viewer, that program is started with the movie and the frame, each in quotes. With an
// empty viewer the movie's own path is the file to open, and there are no parameters.
TEST_P(ExternalView, NamesTheViewerWithMovieAndFrameOrTheMovieAlone) {
    const RExternalCase &c = GetParam();
    const RExternalView view =
        ExternalMovieView(QString::fromUtf8(c.viewer), QString::fromUtf8(c.movie), c.frame);
    EXPECT_EQ(view.file, QString::fromUtf8(c.file));
    // %movie% stands for the movie's native path.
    const QString params = QString::fromUtf8(c.params).replace(
        QStringLiteral("%movie%"), ToNativePath(QString::fromUtf8(c.movie)));
    EXPECT_EQ(view.params, params);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalView,
    ::testing::Values(RExternalCase{"/opt/view/player", "media\\intro.swf", 7, "/opt/view/player",
                                    "\"%movie%\" \"7\""},
                      RExternalCase{"", "media\\intro.swf", 7, "media\\intro.swf", ""}),
    [](const auto &info) { return *info.param.viewer != '\0' ? "viewer" : "shell"; });

// A movie's name, the files beside it, and the video expected to be picked from them.
struct RVideoFileCase {
    const char *movie;
    std::vector<const char *> present;
    const char *video; // "" for none
};

class MovieVideo : public ::testing::TestWithParam<RVideoFileCase> {};

// Only names and existence count, so one byte per file is enough. No matching video gives an empty
// string.
TEST_P(MovieVideo, IsTheVideoBesideTheMovieWebmFirst) {
    const TMediaFolder folder;
    for (const char *name : GetParam().present) {
        folder.Write(QString::fromLatin1(name), QByteArrayLiteral("x"));
    }
    const QString video = QString::fromLatin1(GetParam().video);
    EXPECT_EQ(MovieVideoFile(folder.Path(QString::fromLatin1(GetParam().movie))),
              video.isEmpty() ? QString() : folder.Path(video));
}

// In order: webm wins over mp4 when both are there; an upper-case SWF extension is accepted and
// mp4 serves when there is no webm; a video with another base name is ignored; a file that is a
// video already stands for itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, MovieVideo,
    ::testing::Values(RVideoFileCase{"x.swf", {"x.swf", "x.webm", "x.mp4"}, "x.webm"},
                      RVideoFileCase{"x.SWF", {"x.SWF", "x.mp4"}, "x.mp4"},
                      RVideoFileCase{"x.swf", {"x.swf", "y.webm"}, ""},
                      RVideoFileCase{"clip.webm", {"clip.webm"}, "clip.webm"}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// The path mixes both kinds of separator, and only the name after the last one is shown.
TEST(MoviePlaceholder, NamesTheFilesThatWouldPlay) {
    EXPECT_EQ(MoviePlaceholderText(QStringLiteral("/cat/media\\intro.swf")),
              QStringLiteral("Ролик intro.swf: нужен файл intro.webm или intro.mp4"));
}

// The shipped player on the real clip.
class VideoMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
        flash = new TSkFlash(&parent);
        // The cast is unchecked. It holds because a control made without a factory creates this
        // player; another default would make it invalid.
        player = static_cast<TVideoMoviePlayer *>(&flash->Player());
    }
    void TearDown() override { SetMessageHook({}); }

    QWidget parent;
    TSkFlash *flash = nullptr;
    TVideoMoviePlayer *player = nullptr;
    TMediaFolder Folder;
    QStringList Messages;
};

// A missing video is not an error here: the placeholder text names the files wanted, no message
// appears, and Play leaves the movie stopped at frame 0.
TEST_F(VideoMovieTest, AMovieWithoutItsVideoShowsWhatItNeeds) {
    flash->LoadMovie(Folder.Write(QStringLiteral("intro.swf"), QByteArrayLiteral("FWS")));
    EXPECT_EQ(player->Placeholder(),
              QStringLiteral("Ролик intro.swf: нужен файл intro.webm или intro.mp4"));
    flash->Play();
    EXPECT_FALSE(flash->Playing());
    EXPECT_EQ(flash->FrameNum(), 0);
    EXPECT_TRUE(Messages.isEmpty());
}

// The length is known only once the video is open, hence the first wait. One second at 25 frames a
// second gives about 25, with one frame of tolerance. Seeing frame 20 or later and then one below
// 10, still playing, proves that the movie started over.
TEST_F(VideoMovieTest, AMoviePlaysItsVideoFrameByFrameAndLoops) {
    Folder.Write(QStringLiteral("intro.webm"), MediaFixture(QStringLiteral("clip.webm")));
    flash->LoadMovie(Folder.Write(QStringLiteral("intro.swf"), QByteArrayLiteral("FWS")));
    EXPECT_TRUE(player->Placeholder().isEmpty());
    flash->SetLoop(true);
    flash->Play();
    ASSERT_TRUE(WaitUntil([this] { return player->TotalFrames() > 0 && flash->Playing(); }));
    EXPECT_NEAR(player->TotalFrames(), 25, 1);
    ASSERT_TRUE(WaitUntil([this] { return flash->FrameNum() >= 20; }));
    ASSERT_TRUE(WaitUntil([this] { return flash->FrameNum() < 10; }));
    EXPECT_TRUE(flash->Playing());
    flash->Rewind();
    EXPECT_FALSE(flash->Playing());
    EXPECT_TRUE(WaitUntil([this] { return flash->FrameNum() == 0; }));
}

// The movie is played first so that its length is known, then stopped so that it cannot run on
// past the frame asked for. Reading 13 back shows that setting and reading use the same frame
// count.
TEST_F(VideoMovieTest, GoingToAFrameReadsTheSameFrameBack) {
    Folder.Write(QStringLiteral("intro.webm"), MediaFixture(QStringLiteral("clip.webm")));
    flash->LoadMovie(Folder.Write(QStringLiteral("intro.swf"), QByteArrayLiteral("FWS")));
    flash->Play();
    ASSERT_TRUE(WaitUntil([this] { return player->TotalFrames() > 0 && flash->Playing(); }));
    flash->Stop();
    flash->SetFrameNum(13);
    EXPECT_TRUE(WaitUntil([this] { return flash->FrameNum() == 13; }));
}

} // namespace
