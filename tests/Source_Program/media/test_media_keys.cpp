// The players and the animated GIF in a described window: their keys, the
// commands that drive them, and the actions they fire.
#include "described_fixture.h"
#include "media_fixture.h"
#include "skButton.h"
#include "skFlash.h"
#include "skGif.h"
#include "skMedia.h"
#include "skMediaPlayback.h"
#include "skMoviePlayer.h"
#include "skTrackBar.h"
#include "uUtils.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each player names its seek bar by section name, and each bar is described before its player. The
// button has the movie as master, so it is made inside it. The GIF's path refers to a member of
// the archive.
const char *const kPlayers = R"([frmPlayers]
type=form
width=600
height=400

[tb_video]
type=track_bar
width=300
height=24

[video]
type=media
track_bar=tb_video

[tb_movie]
type=track_bar
top=30
width=300
height=24

[movie]
type=flash
top=60
width=320
height=240
track_bar=tb_movie
loop=1

[but_over]
type=button
master=movie
width=80
height=24
caption=Пуск
action=flash_play*movie

[gear]
type=gif
top=310
width=48
height=48
load=pictures\gear.gif
)";

// Loads the description above with the GIF packed in its archive and collects the actions that
// reach the application.
class PlayersTest : public DescribedWindowTest {
protected:
    // The GIF must be a member before Load, since its load key is carried out while the
    // description is being built. The extra text is appended as further sections.
    TSkStract &Players(const QString &extra = {}) {
        Members["pictures\\gear.gif"] = MediaFixture(QStringLiteral("gear.gif"));
        AddMember(QStringLiteral("players.txt"), QString::fromUtf8(kPlayers) + extra);
        TSkStract &stract = Load(QStringLiteral("players.txt"));
        // Set after loading, so Handed holds only what the test itself sets off.
        stract.OnAction = [this](const RHelpAction &request) { Handed.append(request.Action); };
        return stract;
    }
    // Writes the clip into the test's folder and returns its program path, ready to be put into a
    // command.
    QString Clip() const {
        return Folder.Write(QStringLiteral("clip.webm"), MediaFixture(QStringLiteral("clip.webm")));
    }

    TMediaFolder Folder;
    QStringList Handed;
};

// The bars are compared as pointers: the player must hold the very control the description made.
// Eight frames show that the GIF was really read from the archive and not just named.
TEST_F(PlayersTest, KeysLinkTheBarsLoopTheMovieAndLoadTheGifFromTheArchive) {
    TSkStract &stract = Players();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(stract.GetMedia(QStringLiteral("video"))->TrackBar(),
              stract.GetTrackBar(QStringLiteral("tb_video")));
    EXPECT_EQ(stract.GetFlash(QStringLiteral("movie"))->TrackBar(),
              stract.GetTrackBar(QStringLiteral("tb_movie")));
    TSkGif *gear = stract.GetGif(QStringLiteral("gear"));
    EXPECT_EQ(gear->GifFile, QStringLiteral("pictures\\gear.gif"));
    EXPECT_EQ(gear->Movie().frameCount(), 8);
}

// Qt paints children in list order, later ones on top. The movie's view therefore has to come
// before the button, or it would cover it.
TEST_F(PlayersTest, AButtonDescribedInTheFlashIsItsChildOverTheMovie) {
    TSkStract &stract = Players();
    TSkFlash *movie = stract.GetFlash(QStringLiteral("movie"));
    TSkButton *button = stract.GetButton(QStringLiteral("but_over"));
    EXPECT_EQ(button->parentWidget(), movie);
    EXPECT_LT(movie->children().indexOf(movie->Player().View()), movie->children().indexOf(button));
}

// Loading starts the playback without a media_play, but only once the file has been opened in the
// background, hence the wait. Stopping also puts the seek bar back to 0.
TEST_F(PlayersTest, MediaCommandsLoadPauseAndStop) {
    TSkStract &stract = Players();
    TSkMedia *video = stract.GetMedia(QStringLiteral("video"));
    stract.RunAction(QStringLiteral("media_load*video*") + Clip());
    ASSERT_TRUE(WaitUntil([video] { return video->Playback().IsPlaying(); }));
    stract.RunAction(QStringLiteral("media_pause*video"));
    EXPECT_TRUE(video->Playback().IsPaused());
    stract.RunAction(QStringLiteral("media_play*video"));
    EXPECT_TRUE(video->Playback().IsPlaying());
    EXPECT_TRUE(video->SyncTimer().isActive());
    stract.RunAction(QStringLiteral("media_stop*video"));
    EXPECT_FALSE(video->Playback().IsPlaying());
    EXPECT_EQ(stract.GetTrackBar(QStringLiteral("tb_video"))->value(), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// One click is a press and a release, so two actions are expected, and they arrive through the
// event loop. The press carries 0 and the release carries the value the bar ended on.
TEST_F(PlayersTest, TheSeekBarsActionsGoToTheApplication) {
    TSkStract &stract = Players();
    TSkTrackBar *bar = stract.GetTrackBar(QStringLiteral("tb_video"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(2, bar->height() / 2));
    ASSERT_TRUE(WaitUntil([this] { return Handed.size() == 2; }));
    EXPECT_EQ(Handed,
              (QStringList{QStringLiteral("media_track_down*0"),
                           QStringLiteral("media_track_up*") + QString::number(bar->value())}));
}

// No video sends commands, but a player that can finds the path wired.
TEST_F(PlayersTest, AMoviesCommandRunsAsAnActionOfTheDescription) {
    // The player's callback is called directly. Command and argument are joined by a star, and the
    // result takes the same way to the application as a button's action.
    TSkStract &stract = Players();
    stract.GetFlash(QStringLiteral("movie"))
        ->Player()
        .OnCommand(QStringLiteral("show_part"), QStringLiteral("12"));
    EXPECT_EQ(Handed, QStringList{QStringLiteral("show_part*12")});
}

// The swf holds three bytes and cannot play; what plays is the webm of the same base name beside
// it. MovieFile keeps the swf's path all the same. flash_pause is a toggle: the first call stops
// the movie and the second resumes it.
TEST_F(PlayersTest, FlashCommandsDriveTheMovie) {
    TSkStract &stract = Players();
    TSkFlash *movie = stract.GetFlash(QStringLiteral("movie"));
    Folder.Write(QStringLiteral("intro.webm"), MediaFixture(QStringLiteral("clip.webm")));
    const QString swf = Folder.Write(QStringLiteral("intro.swf"), QByteArrayLiteral("FWS"));
    stract.RunAction(QStringLiteral("flash_load*movie*") + swf);
    EXPECT_EQ(movie->MovieFile, swf);
    ASSERT_TRUE(WaitUntil([movie] { return movie->Playing() && movie->FrameNum() > 3; }));
    stract.RunAction(QStringLiteral("flash_pause*movie"));
    EXPECT_FALSE(movie->Playing());
    stract.RunAction(QStringLiteral("flash_pause*movie"));
    EXPECT_TRUE(movie->Playing());
    stract.RunAction(QStringLiteral("flash_stop*movie"));
    EXPECT_FALSE(movie->Playing());
    // The player may need a moment to get back to the start, so frame 0 is waited for and not read
    // at once.
    EXPECT_TRUE(WaitUntil([movie] { return movie->FrameNum() == 0; }));
    stract.RunAction(QStringLiteral("flash_play*movie"));
    EXPECT_TRUE(movie->Playing());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The relative load path is resolved against the program's folder, and the message names the full
// path. Only the endings are compared. A command for a player that does not exist adds one message
// of its own and does nothing else.
TEST_F(PlayersTest, AMissingFileAndAMissingPlayerAreEachReportedOnce) {
    TSkStract &stract = Players(QStringLiteral("\n[lost]\ntype=media\nload=media\\lost.webm\n"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral("Не найден файл ") + GetExeFolder() +
                                     QStringLiteral("media\\lost.webm")))
        << Messages[0].toStdString();
    stract.RunAction(QStringLiteral("media_play*nothing"));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[1].endsWith(QStringLiteral("GetComponent. Не найден контрол: nothing")));
}

} // namespace
