// The zoom of the catalogue page's picture, without widgets.

#include "uPictureZoom.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureZoom, FitShrinksALargePictureAndNeverEnlarges) {
    const struct {
        QSize picture;
        QSize view;
        double factor;
    } cases[] = {
        {{900, 640}, {450, 640}, 0.5},    {{900, 640}, {900, 320}, 0.5},
        {{900, 640}, {2000, 2000}, 1.0},  {{1, 1}, {800, 600}, 1.0},
        {{10000, 10000}, {50, 50}, 0.01}, // held at the smallest fit
        {{900, 640}, {0, 0}, 1.0},        // no view yet
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(FitFactor(c.picture, c.view), c.factor) << c.view.width();
    }
}

TEST(PictureZoom, StepsClimbTheLadderFromTheFactorShownAndStopAtItsEnds) {
    TPictureZoom zoom;
    EXPECT_EQ(zoom.Mode(), TPictureZoom::EMode::Fit);
    EXPECT_DOUBLE_EQ(zoom.ShownFactor({900, 640}, {450, 640}), 0.5);
    const struct {
        double shown;
        bool in;
        double next;
    } steps[] = {
        {0.5, true, 2.0 / 3}, {0.6, true, 2.0 / 3}, {1.0, true, 1.25},  {3.5, true, 4.0},
        {4.0, true, 4.0},     {1.0, false, 0.75},   {0.3, false, 0.25}, {0.25, false, 0.25},
        {0.1, true, 0.25}, // below the ladder after fitting a huge picture
    };
    for (const auto &s : steps) {
        if (s.in) {
            zoom.StepIn(s.shown);
        } else {
            zoom.StepOut(s.shown);
        }
        EXPECT_EQ(zoom.Mode(), TPictureZoom::EMode::Fixed);
        EXPECT_DOUBLE_EQ(zoom.Factor(), s.next) << s.shown << (s.in ? " in" : " out");
    }
    zoom.SetFactor(10);
    EXPECT_DOUBLE_EQ(zoom.Factor(), kMaxZoom);
    EXPECT_DOUBLE_EQ(zoom.ShownFactor({900, 640}, {450, 640}), kMaxZoom);
}

// Points scale by the sides actually shown, so the far corner of the
// picture stays at the far corner whatever the rounding of the sides.
TEST(PictureZoom, PointsScaleByTheSidesShown) {
    const QSize picture(901, 641);
    for (const double factor : {0.25, 1.0 / 3, 1.0, 4.0}) {
        const QSize zoomed = ZoomedSize(picture, factor);
        EXPECT_EQ(ZoomedPoint({901, 641}, picture, zoomed),
                  QPoint(zoomed.width(), zoomed.height()));
        EXPECT_EQ(ZoomedPoint({0, 0}, picture, zoomed), QPoint(0, 0));
    }
    EXPECT_EQ(ZoomedSize({1, 1}, 0.25), QSize(1, 1));
    EXPECT_EQ(ZoomedPoint({5, 5}, {1, 1}, {4, 4}), QPoint(20, 20));
    EXPECT_EQ(ZoomedPoint({2147483647, 5}, {100, 100}, {400, 400}), QPoint(1000000000, 20));
}

} // namespace
