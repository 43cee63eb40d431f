#include "skPictureView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage Filled(QRgb colour) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The view keeps its copy of a picture given again, but never shows a
// picture it was given before in place of another one or of a changed one.
TEST(PictureView, ShowsThePictureGivenLast) {
    TSkPictureView view(nullptr);
    QImage red = Filled(qRgb(255, 0, 0));
    const QImage blue = Filled(qRgb(0, 0, 255));
    view.SetPicture(red);
    view.SetPicture(red);
    EXPECT_EQ(view.Picture().pixel(0, 0), qRgb(255, 0, 0));
    view.SetPicture(blue);
    EXPECT_EQ(view.Picture().pixel(0, 0), qRgb(0, 0, 255));
    red.fill(qRgb(0, 255, 0));
    view.SetPicture(red);
    EXPECT_EQ(view.Picture().pixel(0, 0), qRgb(0, 255, 0));
    view.SetFailure(QStringLiteral("нет"));
    view.SetPicture(red);
    EXPECT_EQ(view.Picture().pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_TRUE(view.Failure().isEmpty());
}

} // namespace
