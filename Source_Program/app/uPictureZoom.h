#pragma once

// How large the catalogue page shows its picture: fitted to the visible area
// (never enlarged) or at a chosen factor, and where a point of the picture
// lands at that size. Kept while the user moves between assemblies.

#include <QPoint>
#include <QSize>

inline constexpr double kMinZoom = 0.25;
inline constexpr double kMaxZoom = 4.0;

class TPictureZoom final {
public:
    // Fit shows the whole picture, shrunk when it is larger than the view;
    // Fixed shows it at Factor().
    enum class EMode { Fit, Fixed };

    EMode Mode() const { return mode; }
    // The chosen factor; meaningful in the Fixed mode only.
    double Factor() const { return factor; }
    void SetFit() { mode = EMode::Fit; }
    // Chooses the factor, held between kMinZoom and kMaxZoom.
    void SetFactor(double value);
    // The next step of the ladder above or below the factor shown now.
    void StepIn(double shown);
    void StepOut(double shown);

    // The factor a picture of that size is shown at in a view of that size.
    double ShownFactor(QSize picture, QSize view) const;

private:
    EMode mode = EMode::Fit;
    double factor = 1.0;
};

// The largest factor that shows the whole picture in the view, at most 1.
double FitFactor(QSize picture, QSize view);

// The picture's size at the factor, each side rounded and at least 1.
QSize ZoomedSize(QSize picture, double factor);

// Where a point of the picture lands on the picture shown at the zoomed
// size. The factors are those of the sides actually shown, one per axis, so
// that rounding a side does not move the points far from the picture's edge.
QPoint ZoomedPoint(QPoint point, QSize picture, QSize zoomed);
