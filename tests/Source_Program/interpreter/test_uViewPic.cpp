// The enlarged-picture window built from its description.

#include "described_fixture.h"

#include "../encoded_picture.h"

#include "gPack.h"
#include "skPictureFiles.h"
#include "skPictureView.h"
#include "skUtils.h"
#include "uViewPic.h"

#include <QDir>
#include <QFile>

namespace {

// The least the window needs: a bottom panel 40 pixels high, which enters the minimum size, and a
// client panel filling the rest.
const char *const kViewPic = "[frmViewPic]\ntype=form\nwidth=300\nheight=200\n"
                             "[panel_buttons]\ntype=panel\nalign=bottom\nheight=40\n"
                             "[html]\ntype=panel\nalign=client\n";

// The description and the caption file go into the archive, while the picture is a loose file on
// the disk. The save chooser outlives a test, so TearDown takes it out again.
class ViewPic : public DescribedWindowTest {
protected:
    void SetUp() override {
        DescribedWindowTest::SetUp();
        AddMember(QStringLiteral("struct_viewpic.txt"), QString::fromLatin1(kViewPic));
        AddMember(QStringLiteral("p.cap"), QStringLiteral("Поршни\r\nвторая строка"));
        WriteLooseFile(QStringLiteral("p.png"), Picture);
        WriteArchive();
    }
    void TearDown() override {
        SetSaveChooser({});
        DescribedWindowTest::TearDown();
    }
    const QByteArray Picture = EncodedPicture({120, 90}, "PNG");
};

// Only the first line of p.cap becomes the title. The minimum size is the picture plus one pixel
// in width, 120 + 1 = 121, and also the panel in height, 90 + 40 + 1 = 131.
TEST_F(ViewPic, ShowsThePictureCaptionedFromItsCaptionFileAndSizedToIt) {
    TfrmViewPic window(nullptr);
    ASSERT_NE(window.Pane(), nullptr);
    window.ShowPicture(QString(), QStringLiteral("p.png"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Поршни"));
    EXPECT_EQ(window.Shown().size(), QSize(120, 90));
    EXPECT_EQ(window.Pane()->widget()->size(), QSize(120, 90));
    // The picture, the bottom panel and one pixel.
    EXPECT_EQ(window.minimumSize(), QSize(121, 131));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(ViewPic, ANameResolvesAgainstThePagesFolder) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("html")));
    WriteLooseFile(QStringLiteral("html/q.png"), Picture);
    TfrmViewPic window(nullptr);
    window.ShowPicture(QStringLiteral("html\\page.htm"), QStringLiteral("q.png"));
    EXPECT_EQ(window.PicturePath(), QStringLiteral("html\\q.png"));
    EXPECT_EQ(window.Shown().size(), QSize(120, 90));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Увеличенное изображение"));
}

// The saved file equals the original byte for byte, so the picture is copied and not encoded anew.
// An unknown command is shown by the part before its star: zoom*2 gives zoom.
TEST_F(ViewPic, SavesThePicturesBytesUnchangedAndShowsOtherCommandsByName) {
    TfrmViewPic window(nullptr);
    window.ShowPicture(QString(), QStringLiteral("p.png"));
    const QString target = Dir.filePath(QStringLiteral("copy.png"));
    // Stands in for the save dialog. The filter and the suffix follow the picture's own extension,
    // and the proposed name is its file name.
    SetSaveChooser([&target](QWidget *, const QString &filter, const QString &suffix,
                             const QString &proposed) {
        EXPECT_EQ(filter, QStringLiteral("*.png|*.png|*.*|*.*"));
        EXPECT_EQ(suffix, QStringLiteral("png"));
        EXPECT_EQ(proposed, QStringLiteral("p.png"));
        return target;
    });
    window.ViewPicCommand({QStringLiteral("save_as")});
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), Picture);
    window.ViewPicCommand({QStringLiteral("zoom*2")});
    EXPECT_EQ(Messages, QStringList{"zoom"});
}

TEST_F(ViewPic, ShowPictureWindowReachesTheInstalledWindow) {
    QString shownName;
    SetPictureWindowOpener(
        [&shownName](const QString &, const QString &name) { shownName = name; });
    ShowPictureWindow(QString(), QStringLiteral("p.png"));
    EXPECT_EQ(shownName, QStringLiteral("p.png"));
    // The opener holds a reference to a local variable, so it has to be removed before the test
    // ends.
    SetPictureWindowOpener({});
    ShowPictureWindow(QString(), QStringLiteral("p.png")); // nothing, no crash
}

} // namespace
