// Windows kept on the screen's available area.
#include "described_fixture.h"
#include "skScreenFit.h"

#include <QScreen>

namespace {

TEST(FitFrameIntoArea, KeepsTheFrameInsideAndNoLarger) {
    const QRect area(0, 0, 1024, 740); // 1024x768 less a task bar
    const struct {
        QRect frame;
        QRect fitted;
    } cases[] = {
        {{100, 50, 400, 300}, {100, 50, 400, 300}},    // inside: unchanged
        {{-88, 4, 1200, 760}, {0, 0, 1024, 740}},      // too large, centred off the left
        {{900, 600, 400, 300}, {624, 440, 400, 300}},  // off the bottom right
        {{-500, -400, 400, 300}, {0, 0, 400, 300}},    // off the top left
        {{5000, 100, 1100, 200}, {0, 100, 1024, 200}}, // wide and far away
        {{100, 30, 400, 900}, {100, 0, 400, 740}},     // too tall
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FitFrameIntoArea(c.frame, area), c.fitted) << c.frame.x() << ',' << c.frame.y();
    }
    EXPECT_EQ(FitFrameIntoArea({0, 0, 50, 50}, {1280, 0, 1024, 768}),
              QRect(1280, 0, 50, 50)); // a second screen to the right
}

using ScreenFit = DescribedWindowTest;

// A window described larger than the screen, with a minimum size that would
// forbid shrinking it, opens on the screen and no larger.
TEST_F(ScreenFit, LargeWindowOpensInsideTheAvailableArea) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
width=1600
height=1300
min_width=1500
min_height=1200
)"));
    Load(QStringLiteral("d.txt"));
    Window->show();
    const QRect area = Window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Window->frameGeometry())) << Window->frameGeometry().x();
    EXPECT_EQ(Window->frameGeometry().size(), area.size());
}

// A place given by the description or the stored place beyond the screen's
// edge is moved inside when the window is shown.
TEST_F(ScreenFit, PlaceOffTheScreenIsMovedInside) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
left=3000
top=-200
width=300
height=200
)"));
    Load(QStringLiteral("d.txt"));
    Window->show();
    const QRect area = Window->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Window->frameGeometry()));
    EXPECT_EQ(Window->size(), QSize(300, 200));
}

} // namespace
