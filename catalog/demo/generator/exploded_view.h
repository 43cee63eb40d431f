// Draws a demo picture in the manner of an exploded-view drawing: parts
// lined up along a dash-dotted centre line, each with a leader line to its
// position label in a circle. The drawing follows the callouts: the centre
// line is the principal axis of the label positions, and each label's part
// sits where the perpendicular from the label meets that line. Each label is
// printed as the program's mark for its callout shows it, so that the mark
// lies over the print. The same input always gives the same pixels.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace demo {

struct LabelledPart {
    int x = 0; // callout position: the label is centred on (x + 5, y + 5)
    int y = 0;
    QString label;
    QString partName; // chooses the part's outline (bolt, washer, housing, ...); may be empty
};

struct ExplodedView {
    int width = 0;
    int height = 0;
    QString title; // written in the corner box
    std::vector<LabelledPart> parts;
};

// A greyscale image of the drawing.
QImage drawExplodedView(const ExplodedView &view);

} // namespace demo
