// The demo pictures against the program's position marks: a plain mark,
// which is transparent, lies exactly over the label printed in the picture,
// and the print keeps clear of everything around the mark, so that a
// highlighted mark, which is opaque, covers it whole.
#include "exploded_view.h"
#include "skSpeedButton.h"
#include "uCallouts.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QImage Grey(const QImage &image) {
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The plain mark of the callout, alone on a white panel of the picture's
// size, and where it lies.
struct MarkShot {
    QRect bounds;
    QImage image;
};

MarkShot ShootMark(const QSize &size, const RCallout &callout) {
    QWidget panel;
    panel.resize(size);
    panel.setStyleSheet(QStringLiteral("background: white;"));
    const TSkSpeedButton *mark = MakeMark(&panel, callout);
    return {mark->geometry(), Grey(panel.grab().toImage())};
}

int LargestDifference(const QImage &a, const QImage &b, const QRect &area) {
    int largest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            largest = std::max(largest, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
        }
    }
    return largest;
}

// The darkest pixel of the bands `width` pixels wide beside the area's four
// sides, leaving out `corner` pixels at each end of a side: by the corners
// the ring around the mark comes close.
int DarkestBeside(const QImage &image, const QRect &area, int width, int corner) {
    int darkest = 255;
    const auto visit = [&](int x, int y) { darkest = std::min(darkest, qGray(image.pixel(x, y))); };
    for (int d = 1; d <= width; ++d) {
        for (int x = area.left() + corner; x <= area.right() - corner; ++x) {
            visit(x, area.top() - d);
            visit(x, area.bottom() + d);
        }
        for (int y = area.top() + corner; y <= area.bottom() - corner; ++y) {
            visit(area.left() - d, y);
            visit(area.right() + d, y);
        }
    }
    return darkest;
}

TEST(DemoPictures, EachMarkLiesOverItsPrintedLabel) {
    for (const char *label : {"1", "7", "14", "F12"}) {
        demo::ExplodedView view;
        view.width = 320;
        view.height = 200;
        view.title = QStringLiteral("Узел");
        view.parts = {{100, 60, QString::fromLatin1(label), QStringLiteral("Болт")},
                      {220, 130, QStringLiteral("2"), QStringLiteral("Шайба")}};
        const QImage picture = Grey(demo::drawExplodedView(view));
        const MarkShot mark = ShootMark(picture.size(), {0, 100, 60, view.parts[0].label});
        // Anti-aliased edges may round differently; a different font, size or
        // place differs by far more.
        EXPECT_LE(LargestDifference(picture, mark.image, mark.bounds), 40) << label;
        EXPECT_GE(DarkestBeside(picture, mark.bounds, 2, 4), 250)
            << label << ": the print or the ring reaches beyond the mark's sides";
    }
}

} // namespace
