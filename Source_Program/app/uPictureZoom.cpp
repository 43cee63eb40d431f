/*
 * Holds the zoom's arithmetic: moving along a fixed ladder of steps, fitting a picture to a view,
 * and scaling sizes and points. TPictureZoom stores just the mode and the factor, and ShownFactor
 * picks between that factor and FitFactor. The free functions keep no state.
 */
#include "uPictureZoom.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The zoom steps, from kMinZoom to kMaxZoom.
constexpr std::array kSteps{0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Factors this close count as the same step.
constexpr double kSameStep = 1e-3;
// Fitting shrinks a very large picture further than a zoom step can.
constexpr double kMinFit = 0.01;

} // namespace

void TPictureZoom::SetFactor(double value) {
    mode = EMode::Fixed;
    factor = std::clamp(value, kMinZoom, kMaxZoom);
}

// The tolerance keeps a factor that nearly equals a step from counting as below it: 0.333 goes to
// 0.5, not to 1/3. Above the last step the result stays at kMaxZoom.
void TPictureZoom::StepIn(double shown) {
    const auto *next = std::find_if(kSteps.begin(), kSteps.end(),
                                    [shown](double step) { return step > shown + kSameStep; });
    SetFactor(next != kSteps.end() ? *next : kMaxZoom);
}

// Searching from the top finds the largest step below the factor, so 0.8 goes to 0.75.
void TPictureZoom::StepOut(double shown) {
    const auto next = std::find_if(kSteps.rbegin(), kSteps.rend(),
                                   [shown](double step) { return step < shown - kSameStep; });
    SetFactor(next != kSteps.rend() ? *next : kMinZoom);
}

double TPictureZoom::ShownFactor(QSize picture, QSize view) const {
    return mode == EMode::Fit ? FitFactor(picture, view) : factor;
}

// An empty size gives 1.0, which also avoids a division by zero. A picture of 2000 x 1000 in a
// view of 800 x 600 gives min(0.4, 0.6) = 0.4.
double FitFactor(QSize picture, QSize view) {
    if (picture.isEmpty() || view.isEmpty()) {
        return 1.0;
    }
    const double fit =
        std::min(double(view.width()) / picture.width(), double(view.height()) / picture.height());
    return std::clamp(fit, kMinFit, 1.0);
}

QSize ZoomedSize(QSize picture, double factor) {
    return {std::max(1, qRound(picture.width() * factor)),
            std::max(1, qRound(picture.height() * factor))};
}

QPoint ZoomedPoint(QPoint point, QSize picture, QSize zoomed) {
    if (picture.isEmpty() || zoomed == picture) {
        return point;
    }
    const double x = double(point.x()) * zoomed.width() / picture.width();
    const double y = double(point.y()) * zoomed.height() / picture.height();
    return {int(std::lround(std::clamp(x, -1e9, 1e9))), int(std::lround(std::clamp(y, -1e9, 1e9)))};
}
