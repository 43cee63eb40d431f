// A described window's layout, before and after the user sizes the window:
// docking in creation order, percentages, anchors, centring, nesting.

#include "described_fixture.h"

#include <QApplication>

namespace {

// Rectangles are relative to the control's parent, which is why Tools starts at 0, 0 although Work
// starts at 154, 40.
struct RPlace {
    const char *name;
    QRect at600x400;
    QRect at800x500;
};

// Left takes a quarter of the width: 150 of 600, then 200 of 800. Work gets the rest, 600 - 150 -
// 4 = 446. Close stays 4 pixels from the right edge, 446 - 382 - 60. Half is centred, (446 - 200)
// / 2 = 123.
const RPlace kPlaces[] = {
    {"Top", {0, 0, 600, 40}, {0, 0, 800, 40}},
    {"Bottom", {0, 370, 600, 30}, {0, 470, 800, 30}},
    {"Left", {0, 40, 150, 330}, {0, 40, 200, 430}},
    {"Split", {150, 40, 4, 330}, {200, 40, 4, 430}},
    {"Work", {154, 40, 446, 330}, {204, 40, 596, 430}},
    {"Tools", {0, 0, 446, 30}, {0, 0, 596, 30}},
    {"Close", {382, 4, 60, 22}, {532, 4, 60, 22}},
    {"Half", {123, 90, 200, 150}, {173, 115, 250, 200}},
};

class DescribedLayout : public DescribedWindowTest {
protected:
    // A failed ASSERT leaves only this helper, so the calling test goes on.
    void Check(TSkStract &stract, bool resized) {
        for (const RPlace &place : kPlaces) {
            auto *control = qobject_cast<QWidget *>(stract.GetControl(QLatin1String(place.name)));
            ASSERT_NE(control, nullptr) << place.name;
            EXPECT_EQ(control->geometry(), resized ? place.at800x500 : place.at600x400)
                << place.name << (resized ? " after the resize" : "");
        }
    }
};

TEST_F(DescribedLayout, FollowsTheWindow) {
    AddFixture(QStringLiteral("layout.txt"));
    TSkStract &stract = Load(QStringLiteral("layout.txt"));
    // Checked before showing too, because loading alone must already place the controls.
    Check(stract, false);
    Window->show();
    Check(stract, false);
    Window->resize(800, 500);
    // Lets posted layout events run before the geometry is read.
    QApplication::processEvents();
    Check(stract, true);
    EXPECT_TRUE(qobject_cast<QWidget *>(stract.GetControl(QStringLiteral("Hidden")))->isHidden());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

} // namespace
