// The catalogue page on a scaled screen (ORVELO_TEST_SCALE: 1.5 or 2): the
// marks stay on their callouts and a highlighted mark's label is drawn at the
// screen's resolution.

#include "demo_fixture.h"
#include "skPanel.h"
#include "skPictureView.h"
#include "skSpeedButton.h"
#include "uCallouts.h"
#include "uCatalog.h"

#include <QImage>
#include <QLabel>

#include <cstdlib>

namespace {

// The factor is read when the application object is made, before any test.
const bool kScaled = qputenv("QT_SCALE_FACTOR", ORVELO_TEST_SCALE);

constexpr int32_t kBlock = 2; // an assembly with parts and marks

class ScaledCatalogue : public DemoCatalogue {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaled);
        DemoCatalogue::SetUp();
        Open();
        ShowAssembly(kBlock);
    }
    static qreal Factor() { return std::atof(ORVELO_TEST_SCALE); }
};

TEST_F(ScaledCatalogue, MarksStayCentredOnTheirCallouts) {
    ASSERT_DOUBLE_EQ(Window->devicePixelRatioF(), Factor());
    const std::optional<RPictureContent> picture =
        ReadPicture(ReadAssemblyContent(kBlock).Picture, true);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(Window->CalloutButtons().size(), picture->Callouts.size());
    // At its actual size the picture keeps its size in pixels of the window,
    // so a callout's point is where it is at scale 1, and so is the centre of
    // its mark (a picture larger than the visible area is fitted at first).
    Window->DoMainAction({QStringLiteral("pic_actual")});
    // The marks' panel lies over the picture, corner on corner.
    EXPECT_EQ(Window->Picture()->size(), picture->Image.size());
    EXPECT_EQ(Window->CalloutPanel()->geometry(), Window->Picture()->geometry());
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        ASSERT_EQ(mark->parentWidget(), Window->CalloutPanel());
        const RCallout &callout = picture->Callouts.at(MarkIndex(mark));
        EXPECT_EQ(mark->x() + mark->width() / 2, callout.X + 5) << callout.Label.toStdString();
        EXPECT_EQ(mark->y() + mark->height() / 2, callout.Y + 5) << callout.Label.toStdString();
    }
}

TEST_F(ScaledCatalogue, AHighlightedMarksLabelIsDrawnAtTheScreensResolution) {
    const QStringList highlighted = HighlightedLabels();
    ASSERT_FALSE(highlighted.isEmpty());
    TSkSpeedButton *mark = Mark(highlighted.front());
    ASSERT_NE(mark, nullptr);
    const QPixmap glyph = mark->icon().pixmap(mark->size(), Factor());
    EXPECT_DOUBLE_EQ(glyph.devicePixelRatio(), Factor());
    EXPECT_EQ(glyph.size(), mark->size() * Factor());
    // Nothing of the label is cut: the yellow behind it lies inside the mark.
    const QImage image = glyph.toImage();
    bool yellow = false;
    for (int y = 0; y < image.height() && !yellow; ++y) {
        for (int x = 0; x < image.width() && !yellow; ++x) {
            yellow = image.pixel(x, y) == qRgb(255, 255, 0);
        }
    }
    EXPECT_TRUE(yellow);
}

} // namespace
