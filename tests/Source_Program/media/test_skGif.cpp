// The animated GIF control on the committed pictures.
#include "gPack.h"
#include "media_fixture.h"
#include "platform.h"
#include "skGif.h"
#include "uHooks.h"

#include <QFile>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh control owned by parent, which deletes it. The message hook captures this
// fixture, so TearDown replaces it with an empty one before Messages goes away.
class GifTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
        gif = new TSkGif(&parent);
    }
    void TearDown() override { SetMessageHook({}); }

    // Waits until the animation has shown every frame number in turn and
    // come back to the first.
    bool AnimatesAround() {
        QSet<int> seen;
        int last = gif->Movie().currentFrameNumber();
        return WaitUntil([&] {
            const int now = gif->Movie().currentFrameNumber();
            seen.insert(now);
            // A step back counts only once every frame number has been seen. Starting at frame 5
            // of 8, the first drop from 7 to 0 has seen just 5, 6, 7 and 0, so another full round
            // is needed.
            const bool wrapped = now < last && seen.size() == gif->Movie().frameCount();
            last = now;
            return wrapped;
        });
    }

    QWidget parent;
    TSkGif *gif = nullptr;
    TMediaFolder Folder;
    QStringList Messages;
};

TEST_F(GifTest, AnimatesAndLoopsFromTheStart) {
    gif->LoadGif(
        Folder.Write(QStringLiteral("gear.gif"), MediaFixture(QStringLiteral("gear.gif"))));
    ASSERT_TRUE(gif->Movie().isValid());
    EXPECT_EQ(gif->Movie().frameCount(), 8);
    EXPECT_EQ(gif->Movie().state(), QMovie::Running);
    EXPECT_EQ(gif->movie(), &gif->Movie()); // the label shows it
    EXPECT_TRUE(AnimatesAround());
    EXPECT_TRUE(Messages.isEmpty());
}

// Without the looping extension a GIF plays once; the control loops it.
TEST_F(GifTest, LoopsAGifMadeToPlayOnce) {
    QByteArray bytes = MediaFixture(QStringLiteral("gear.gif"));
    const qsizetype loop = bytes.indexOf("NETSCAPE2.0");
    ASSERT_GT(loop, 3);
    // The block is 3 bytes before the name (introducer, label, length), the 11 bytes of the name,
    // and 5 after it: sub-block length, id, two-byte loop count and terminator. That makes 3 + 11
    // + 5 = 19.
    bytes.remove(loop - 3, 19); // the whole application extension block
    gif->LoadGif(Folder.Write(QStringLiteral("once.gif"), bytes));
    ASSERT_TRUE(gif->Movie().isValid());
    EXPECT_TRUE(AnimatesAround());
    // The second round shows that looping goes on after the first return to the start.
    EXPECT_TRUE(AnimatesAround());
}

TEST_F(GifTest, SwitchingAnimationOffHoldsTheFrame) {
    gif->LoadGif(
        Folder.Write(QStringLiteral("gear.gif"), MediaFixture(QStringLiteral("gear.gif"))));
    gif->SetAnimate(false);
    const int held = gif->Movie().currentFrameNumber();
    QTest::qWait(400);
    EXPECT_EQ(gif->Movie().currentFrameNumber(), held);
    gif->SetAnimate(true);
    EXPECT_TRUE(WaitUntil([&] { return gif->Movie().currentFrameNumber() != held; }));
}

TEST_F(GifTest, TheSameNameLoadsOnce) {
    const QString file =
        Folder.Write(QStringLiteral("gear.gif"), MediaFixture(QStringLiteral("gear.gif")));
    gif->LoadGif(file);
    // With the file gone, a second real load would have nothing to read, so a valid movie and no
    // message show that the repeated name was skipped.
    ASSERT_TRUE(QFile::remove(ToNativePath(file)));
    gif->LoadGif(file);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(gif->Movie().isValid());
    EXPECT_EQ(gif->GifFile, file);
}

TEST_F(GifTest, AMissingPictureIsReportedByTheArchiveOnce) {
    gif->LoadGif(Folder.Path(QStringLiteral("none.gif")));
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_FALSE(gif->Movie().isValid());
}

// A broken picture shows what it has, quietly, and never spins.
TEST_F(GifTest, ATruncatedPictureNeitherReportsNorSpins) {
    int frames = 0;
    // Connected before loading, so that frames shown during the load are counted too.
    QObject::connect(&gif->Movie(), &QMovie::frameChanged, gif, [&frames] { ++frames; });
    gif->LoadGif(
        Folder.Write(QStringLiteral("cut.gif"), MediaFixture(QStringLiteral("truncated.gif"))));
    QTest::qWait(500);
    EXPECT_TRUE(Messages.isEmpty());
    // A movie restarting without a delay would pass 20 frames long before the 500 ms are over.
    EXPECT_LT(frames, 20);
}

TEST_F(GifTest, ADoubleClickIsAnnounced) {
    TSkGif *clicked = nullptr;
    QObject::connect(gif, &TSkGif::DoubleClicked, gif,
                     [&clicked](TSkGif *from) { clicked = from; });
    gif->resize(40, 40);
    QTest::mouseDClick(gif, Qt::LeftButton);
    EXPECT_EQ(clicked, gif);
}

} // namespace
