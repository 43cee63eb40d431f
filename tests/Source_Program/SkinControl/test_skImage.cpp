// The "image" control: fitting, refitting, loading, saving and wallpaper.

#include "../archive/archive_fixture.h"
#include "../encoded_picture.h"

#include "gPack.h"
#include "skImage.h"
#include "skPictureFiles.h"
#include "skUtils.h"

#include <QTextDocument>
#include <QTextFormat>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <optional>

namespace {

// One call of FitImageSize with its expected answer; a limit of 0 is no limit. The fit leaves a
// margin of two pixels, so a parent 202 wide offers 200. Factor belongs to the last step of the
// fit, not to the whole change: 400 x 300 in 802 x 152 first becomes 800 x 600 by width, then 150
// / 600 gives 0.25.
struct RFitCase {
    QSize picture;
    QSize parent;
    double minScale;
    double maxScale;
    QSize fitted;
    double factor;
};

TEST(FitImageSize, FitsBetweenTheLimitsAndTheHeightWins) {
    const RFitCase cases[] = {
        {{400, 300}, {202, 500}, 0, 0, {200, 150}, 0.5},
        {{400, 300}, {1002, 1000}, 0, 1, {400, 300}, 1},    // max_scale 100: no resampling
        {{400, 300}, {1002, 1000}, 0, 0, {1000, 750}, 2.5}, // enlarged without it
        {{400, 300}, {802, 152}, 0, 0, {200, 150}, 0.25},   // the height limits a factor of 2
        {{1000, 100}, {202, 402}, 0.5, 0, {500, 50}, 0.5},  // min_scale: wider than the parent
        {{1, 1}, {102, 52}, 0, 0, {50, 50}, 0.5},           // a 1 x 1 picture
        {{10000, 10000}, {1002, 802}, 0, 0, {800, 800}, 0.8},
    };
    for (const RFitCase &c : cases) {
        const std::optional<RImageFit> fit =
            FitImageSize(c.picture, c.parent, c.minScale, c.maxScale);
        // Stops here when there is no fit, because the next lines read through the optional.
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->Size, c.fitted) << c.picture.width() << " in " << c.parent.width();
        EXPECT_DOUBLE_EQ(fit->Factor, c.factor);
    }
    // A parent without width or a picture without size has no ratio to compute, so no fit comes
    // back.
    EXPECT_FALSE(FitImageSize({400, 300}, {0, 500}, 0, 0));
    EXPECT_FALSE(FitImageSize({0, 0}, {200, 500}, 0, 0));
}

// Gives the tests a pack of pictures and an image control inside a shown parent. Parent owns the
// control, which is therefore never deleted here.
class ImageControl : public ArchiveTest {
protected:
    void SetUp() override {
        OpenArchive(WritePack({{"pic.jpg", EncodedPicture({400, 300}, "JPEG")},
                               {"pic.png", EncodedPicture({400, 300}, "PNG")},
                               {"tiny.bmp", EncodedPicture({1, 1}, "BMP")},
                               {"junk.jpg", "not a picture"}}));
        Parent.resize(202, 500);
        Image = new TSkImage(&Parent);
        // Qt holds back the resize event of a hidden widget until it is shown, and these tests
        // expect a refit as soon as Parent.resize returns.
        Parent.show();
    }
    void TearDown() override {
        // The chooser outlives the test that set it, and the save test's chooser refers to a local
        // variable, so it is dropped here.
        SetSaveChooser({});
        ArchiveTest::TearDown();
    }
    QWidget Parent;
    TSkImage *Image = nullptr;
};

TEST_F(ImageControl, LoadsFitsAndCentresInItsParent) {
    Image->SetScale(true);
    Image->LoadImage(QStringLiteral("pic.jpg"));
    EXPECT_EQ(Image->OrigSize(), QSize(400, 300));
    EXPECT_EQ(Image->size(), QSize(200, 150));
    EXPECT_EQ(Image->pixmap().size(), QSize(200, 150));
    // Centred by halving what is left over: (202 - 200) / 2 = 1 and (500 - 150) / 2 = 175.
    EXPECT_EQ(Image->pos(), QPoint(1, 175));
    // A larger parent fits the kept picture again, centred ...
    Parent.resize(302, 900);
    EXPECT_EQ(Image->size(), QSize(300, 225));
    EXPECT_EQ(Image->pos(), QPoint(1, 337));
    // ... until the picture fits at its own size: then it only moves.
    Parent.resize(602, 900);
    // The 600 pixels now on offer exceed the picture's own 400, so the size stays as it was and x
    // becomes (602 - 300) / 2 = 151.
    EXPECT_EQ(Image->size(), QSize(300, 225));
    EXPECT_EQ(Image->pos(), QPoint(151, 337));
}

TEST_F(ImageControl, LoadingTheSameNameTwiceDoesNothing) {
    Image->LoadImage(QStringLiteral("pic.jpg"));
    // Empties the shown pixmap but not the remembered name, which is how the next load can be seen
    // to do nothing.
    Image->clear();
    Image->LoadImage(QStringLiteral("pic.jpg"));
    EXPECT_TRUE(Image->pixmap().isNull());
    Image->LoadImage(QStringLiteral("PIC.jpg")); // another letter case decodes again
    EXPECT_FALSE(Image->pixmap().isNull());
}

TEST_F(ImageControl, DecodesByContentWhateverTheExtension) {
    Image->LoadImage(QStringLiteral("pic.png"));
    EXPECT_EQ(Image->OrigSize(), QSize(400, 300));
    Image->LoadImage(QStringLiteral("tiny.bmp"));
    EXPECT_EQ(Image->OrigSize(), QSize(1, 1));
    // Data that does not decode reaches the caller as an exception, not as a message.
    EXPECT_THROW(Image->LoadImage(QStringLiteral("junk.jpg")), EPictureError);
}

TEST_F(ImageControl, AResizeBeforeAnyPictureCentresTheEmptyControl) {
    Image->resize(20, 10);
    Parent.resize(300, 100);
    // Centring uses the control's own size while there is no picture: (300 - 20) / 2 and (100 -
    // 10) / 2.
    EXPECT_EQ(Image->pos(), QPoint(140, 45));
    Image->SetScale(true);
    Image->LoadImage(QStringLiteral("pic.jpg"));
    // The height limits the fit: 100 - 2 = 98, and 98 * 400 / 300 = 130.67 rounds to 131.
    EXPECT_EQ(Image->size(), QSize(131, 98));
}

TEST_F(ImageControl, SuspendedFittingWaitsForTheFinalSize) {
    Image->SetScale(true);
    Image->LoadImage(QStringLiteral("pic.jpg"));
    Image->SuspendScale();
    Parent.resize(802, 1000);
    EXPECT_EQ(Image->size(), QSize(200, 150));
    Image->ResumeScale();
    EXPECT_TRUE(Image->ScaleOn());
    // Resuming fits to the parent's present size and may enlarge the picture past its own 400 x
    // 300, which a mere resize of the parent does not do above.
    EXPECT_EQ(Image->size(), QSize(800, 600));
}

TEST_F(ImageControl, SavesAsJpegAndSaysWhyWhenTheFolderCannotBeWritten) {
    Image->LoadImage(QStringLiteral("pic.png"));
    QString target = Native(QStringLiteral("saved.jpg"));
    SetSaveChooser(
        [&target](QWidget *, const QString &filter, const QString &suffix, const QString &) {
            EXPECT_EQ(filter, QStringLiteral("*.jpg|*.jpg|*.*|*.*"));
            EXPECT_EQ(suffix, QStringLiteral("jpg"));
            return target;
        });
    Image->SaveAsJpeg();
    QImage saved(target, "JPEG");
    EXPECT_EQ(saved.size(), QSize(400, 300));
    EXPECT_TRUE(Catcher.Messages.isEmpty());

    target = Native(QStringLiteral("no-such-folder/saved.jpg"));
    Image->SaveAsJpeg();
    ASSERT_EQ(Catcher.Messages.size(), 1);
    EXPECT_TRUE(Catcher.Messages[0].startsWith(QStringLiteral("Рисунок не сохранён")));
    EXPECT_FALSE(QFileInfo::exists(target));
    // The failed save must leave the file written by the first one in place.
    EXPECT_TRUE(
        QDir(Native(QString())).entryList({QStringLiteral("*.jpg*")}).contains("saved.jpg"));
}

// Without a desktop that takes a wallpaper the user learns where the
// picture went, not that it worked.
// The preview gets a page holding the picture itself, its pixels read from
// the archive; without a picture nothing is printed.
TEST_F(ImageControl, PrintsItsPictureThroughThePreview) {
    QWidget *owner = nullptr;
    QSize printed;
    SetPrintEntryPoints(
        [&](QWidget *window, const QTextDocument &document) {
            owner = window;
            // The picture is found through the document's image format, whose name is the key of
            // the resource holding the pixels.
            for (const QTextFormat &each : document.allFormats()) {
                if (each.isImageFormat()) {
                    const QVariant pixels = document.resource(QTextDocument::ImageResource,
                                                              QUrl(each.toImageFormat().name()));
                    // A document may hold an image resource decoded or as encoded bytes, so the
                    // size is taken from either form.
                    printed = pixels.canConvert<QImage>()
                                  ? pixels.value<QImage>().size()
                                  : QImage::fromData(pixels.toByteArray()).size();
                }
            }
        },
        {});
    Image->PrintImage();
    // Still null, so the callback has not run: it would have stored the parent window here.
    EXPECT_EQ(owner, nullptr);
    Image->LoadImage(QStringLiteral("pic.png"));
    Image->PrintImage();
    // Both entry points are reset before the checks because the callback refers to this test's
    // locals.
    SetPrintEntryPoints({}, {});
    EXPECT_EQ(owner, &Parent);
    EXPECT_EQ(printed, QSize(400, 300));
}

TEST_F(ImageControl, AWallpaperTheDesktopCannotTakeSaysWhereThePictureIs) {
    // Must come before MakeWallpaper, so that no desktop able to take the picture is recognised.
    qputenv("XDG_CURRENT_DESKTOP", "none");
    Image->LoadImage(QStringLiteral("pic.png"));
    Image->MakeWallpaper();
    ASSERT_EQ(Catcher.Messages.size(), 1);
    EXPECT_TRUE(Catcher.Messages[0].contains(QStringLiteral("wallp.bmp")));
    EXPECT_TRUE(Catcher.Messages[0].startsWith(QStringLiteral("Рабочий стол не даёт")));
}

} // namespace
