/*
 * Turns callout positions and part names into a greyscale image. The centres of the callout marks
 * give a centre line; each centre is projected onto it, and the gaps between the projections set
 * the part sizes. One lookup turns a name or label into a kind of outline, and one small routine
 * per kind paints it with the pen and white brush already set on the painter, in a frame moved and
 * turned onto the line. Painting order decides what hides what: centre line, parts, leaders with
 * their labels, then frame and title. Centres, positions and sizes are parallel to the list of
 * parts and share its indices.
 */
#include "exploded_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace demo {

namespace {

constexpr double pi = 3.14159265358979323846;
// Callout marks are centred 5 pixels right of and below the callout position.
constexpr int markOffset = 5;

// The kinds of outline. A new kind needs a case in drawShape, which has no default, and a rule in
// shapeFor or an entry in shapeForLabel to be chosen at all.
enum class Shape {
    bolt,
    nut,
    washer,
    ring,
    gasket,
    shaft,
    gear,
    bearing,
    spring,
    hose,
    clamp,
    housing,
    bracket
};

// An outline for a label that names no part, the same for the same label.
Shape shapeForLabel(const QString &label) {
    // The order of this table is part of the result: moving an entry changes the outlines of
    // unnamed parts.
    static const Shape shapes[] = {Shape::housing, Shape::nut,    Shape::gear,
                                   Shape::bolt,    Shape::washer, Shape::bracket};
    // A base-31 hash in unsigned arithmetic, so a long label wraps around harmlessly. "1" has code
    // 49, and 49 % 6 = 1 picks the nut; "12" gives 49 * 31 + 50 = 1569, and 1569 % 6 = 3 picks the
    // bolt. An empty label gives 0, the housing.
    unsigned sum = 0;
    for (QChar c : label) {
        sum = sum * 31 + c.unicode();
    }
    return shapes[sum % std::size(shapes)];
}

// The outline for a part name: the rule whose word comes first in the name
// wins ("Болт с шайбой" is a bolt).
Shape shapeFor(const QString &partName) {
    struct Rule {
        const char *word;
        Shape shape;
    };
    // The words must be in lower case, since the name is lowered before the search. They are found
    // as plain substrings, so a word also matches inside a longer one.
    static const Rule rules[] = {
        {"болт", Shape::bolt},          {"винт", Shape::bolt},         {"шпилька", Shape::bolt},
        {"гайка", Shape::nut},          {"шайба", Shape::washer},      {"кольцо", Shape::ring},
        {"сальник", Shape::ring},       {"манжета", Shape::ring},      {"прокладка", Shape::gasket},
        {"уплотнитель", Shape::gasket}, {"вал", Shape::shaft},         {"ось", Shape::shaft},
        {"палец", Shape::shaft},        {"шток", Shape::shaft},        {"тяга", Shape::shaft},
        {"стержень", Shape::shaft},     {"шестерня", Shape::gear},     {"звездочка", Shape::gear},
        {"шкив", Shape::gear},          {"маховик", Shape::gear},      {"диск", Shape::gear},
        {"подшипник", Shape::bearing},  {"ступица", Shape::bearing},   {"пружина", Shape::spring},
        {"шланг", Shape::hose},         {"трубка", Shape::hose},       {"патрубок", Shape::hose},
        {"трубопровод", Shape::hose},   {"провод", Shape::hose},       {"жгут", Shape::hose},
        {"трос", Shape::hose},          {"хомут", Shape::clamp},       {"скоба", Shape::clamp},
        {"корпус", Shape::housing},     {"крышка", Shape::housing},    {"блок", Shape::housing},
        {"картер", Shape::housing},     {"поддон", Shape::housing},    {"головка", Shape::housing},
        {"насос", Shape::housing},      {"фильтр", Shape::housing},    {"бачок", Shape::housing},
        {"радиатор", Shape::housing},   {"суппорт", Shape::housing},   {"барабан", Shape::housing},
        {"коллектор", Shape::housing},  {"глушитель", Shape::housing}, {"кожух", Shape::housing},
        {"цилиндр", Shape::housing},    {"механизм", Shape::housing},  {"модуль", Shape::housing},
        {"генератор", Shape::housing},  {"стартер", Shape::housing},   {"фара", Shape::housing},
        {"фонарь", Shape::housing},     {"ремень", Shape::ring},       {"втулка", Shape::ring},
        {"подушка", Shape::ring},       {"ролик", Shape::bearing},     {"колесо", Shape::gear},
        {"датчик", Shape::bolt},        {"клапан", Shape::bolt},       {"пробка", Shape::nut},
        {"стойка", Shape::shaft},       {"амортизатор", Shape::shaft}, {"стекло", Shape::gasket},
        {"кронштейн", Shape::bracket},
    };
    const QString name = partName.toLower();
    // A name in which no word is found keeps the bracket.
    Shape best = Shape::bracket;
    qsizetype bestAt = std::numeric_limits<qsizetype>::max();
    for (const Rule &rule : rules) {
        const qsizetype at = name.indexOf(QString::fromUtf8(rule.word));
        // The comparison is strict, so of two words found at the same place the earlier rule
        // stays.
        if (at >= 0 && at < bestAt) {
            bestAt = at;
            best = rule.shape;
        }
    }
    return best;
}

// The outlines, in a frame whose x axis runs along the centre line, centred
// on the part, `s` pixels long.

void drawBolt(QPainter &p, double s) {
    // The head takes the left 0.22 of the length and the shank the other 0.78; the two lines split
    // the head into three faces.
    p.drawRect(QRectF(-0.5 * s, -0.32 * s, 0.22 * s, 0.64 * s));
    p.drawLine(QLineF(-0.5 * s, -0.11 * s, -0.28 * s, -0.11 * s));
    p.drawLine(QLineF(-0.5 * s, 0.11 * s, -0.28 * s, 0.11 * s));
    p.drawRect(QRectF(-0.28 * s, -0.12 * s, 0.78 * s, 0.24 * s));
    // Slanted strokes for the thread: they start at 0.05, 0.11 and so on up to 0.41 of the length,
    // seven in all, and the last ends at 0.44, short of the tip at 0.5.
    for (double x = 0.05 * s; x < 0.46 * s; x += 0.06 * s) {
        p.drawLine(QLineF(x, -0.12 * s, x + 0.03 * s, 0.12 * s));
    }
}

void drawNut(QPainter &p, double s) {
    p.drawRect(QRectF(-0.16 * s, -0.32 * s, 0.32 * s, 0.64 * s));
    p.drawLine(QLineF(-0.16 * s, -0.11 * s, 0.16 * s, -0.11 * s));
    p.drawLine(QLineF(-0.16 * s, 0.11 * s, 0.16 * s, 0.11 * s));
}

// The widths and heights are fractions of `s`. The outer ellipse has to come first, because the
// inner one is filled too and would otherwise vanish under it.
void drawRings(QPainter &p, double s, double outerW, double outerH, double innerW, double innerH) {
    p.drawEllipse(QRectF(-outerW / 2 * s, -outerH / 2 * s, outerW * s, outerH * s));
    p.drawEllipse(QRectF(-innerW / 2 * s, -innerH / 2 * s, innerW * s, innerH * s));
}

void drawGasket(QPainter &p, double s) {
    p.drawPolygon(QPolygonF({QPointF(-0.18 * s, -0.42 * s), QPointF(0.18 * s, -0.30 * s),
                             QPointF(0.18 * s, 0.42 * s), QPointF(-0.18 * s, 0.30 * s)}));
    for (double y : {-0.22, 0.0, 0.22}) {
        // The middle hole is twice as wide as the outer two. Comparing with 0.0 is exact here, as
        // `y` takes the listed literals unchanged.
        const double w = y == 0.0 ? 0.16 : 0.08;
        p.drawEllipse(QRectF(-w / 2 * s, (y - w * 0.7) * s, w * s, w * 1.4 * s));
    }
}

void drawShaft(QPainter &p, double s) {
    p.drawRect(QRectF(-0.5 * s, -0.1 * s, s, 0.2 * s));
    // The collar is painted after the body, so that its fill hides the body's edges beneath it.
    p.drawRect(QRectF(-0.15 * s, -0.15 * s, 0.2 * s, 0.3 * s));
    p.drawEllipse(QRectF(0.47 * s, -0.1 * s, 0.06 * s, 0.2 * s));
    p.drawLine(QLineF(0.2 * s, -0.04 * s, 0.4 * s, -0.04 * s));
}

void drawGear(QPainter &p, double s) {
    const double rx = 0.1 * s;
    const double ry = 0.42 * s;
    // The rear disc is centred 0.12 of the length behind the front one. It is painted first, so
    // the front disc covers the overlap and only a rim remains, which gives the gear its
    // thickness.
    p.drawEllipse(QRectF(0.02 * s, -ry, 2 * rx, 2 * ry));
    p.drawLine(QLineF(-rx + 0.12 * s, -ry, rx + 0.02 * s, -ry));
    p.drawEllipse(QRectF(-rx, -ry, 2 * rx, 2 * ry));
    // Eighteen teeth, one every 20 degrees, run outwards from the front rim to 1.25 times its half
    // width and 1.1 times its half height.
    for (int k = 0; k < 18; ++k) {
        const double a = 2 * pi * k / 18;
        p.drawLine(QLineF(rx * std::cos(a), ry * std::sin(a), 1.25 * rx * std::cos(a),
                          1.1 * ry * std::sin(a)));
    }
    p.drawEllipse(QRectF(-0.04 * s, -0.12 * s, 0.08 * s, 0.24 * s));
}

void drawBearing(QPainter &p, double s) {
    drawRings(p, s, 0.28, 0.88, 0.14, 0.44);
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * pi * k / 8;
        // The balls lie midway between the two rings: the half widths 0.14 and 0.07 average 0.105,
        // the half heights 0.44 and 0.22 average 0.33.
        const QPointF c(0.105 * s * std::cos(a), 0.33 * s * std::sin(a));
        p.drawEllipse(c, 0.04 * s, 0.04 * s);
    }
}

void drawSpring(QPainter &p, double s) {
    QPolygonF coil;
    // Seven turns of twelve segments. The loop includes the last step, so the coil has 85 points
    // and both ends lie on the centre line.
    constexpr int steps = 7 * 12;
    for (int i = 0; i <= steps; ++i) {
        coil << QPointF(-0.45 * s + 0.9 * s * i / steps, 0.3 * s * std::sin(2 * pi * i / 12));
    }
    p.drawPolyline(coil);
}

// A tube: a wide black stroke with a narrower white one inside.
void drawTube(QPainter &p, const QPainterPath &path, double width) {
    const QPen outline = p.pen();
    QPen pen = outline;
    // The outline's width is added on both sides: a tube 16 wide with a 1.6 pen gets a black
    // stroke of 19.2, and the white stroke of 16 leaves 1.6 showing along each edge.
    pen.setWidthF(width + 2 * outline.widthF());
    // With flat caps both strokes stop at the same place, so a tube's ends stay open instead of
    // being closed by a black edge.
    pen.setCapStyle(Qt::FlatCap);
    p.strokePath(path, pen);
    pen.setColor(Qt::white);
    pen.setWidthF(width);
    p.strokePath(path, pen);
}

void drawHose(QPainter &p, double s) {
    QPainterPath path(QPointF(-0.5 * s, 0));
    // The control points lie on opposite sides of the centre line, which bends the hose into an S
    // that starts and ends on the line.
    path.cubicTo(QPointF(-0.2 * s, -0.35 * s), QPointF(0.2 * s, 0.35 * s), QPointF(0.5 * s, 0));
    drawTube(p, path, 0.16 * s);
}

void drawClamp(QPainter &p, double s) {
    QPainterPath ring;
    ring.addEllipse(QRectF(-0.06 * s, -0.36 * s, 0.12 * s, 0.72 * s));
    drawTube(p, ring, 0.05 * s);
    // The clamp's lug stands on the top of the band: its lower edge is at -0.36, the same height
    // as the top of the ellipse.
    p.drawRect(QRectF(-0.05 * s, -0.5 * s, 0.1 * s, 0.14 * s));
}

void drawHousing(QPainter &p, double s) {
    const double left = -0.32 * s;
    const double right = 0.16 * s;
    const double top = -0.34 * s;
    const double bottom = 0.34 * s;
    // How far the back is shifted from the front: to the right and, as y grows downwards, up. With
    // it the box reaches from -0.32 to 0.16 + 0.16 = 0.32, centred on the part.
    const QPointF depth(0.16 * s, -0.1 * s);
    p.drawPolygon(QPolygonF({QPointF(left, top), QPointF(left, top) + depth,
                             QPointF(right, top) + depth, QPointF(right, top)}));
    p.drawPolygon(QPolygonF({QPointF(right, top), QPointF(right, top) + depth,
                             QPointF(right, bottom) + depth, QPointF(right, bottom)}));
    p.drawRoundedRect(QRectF(left, top, right - left, bottom - top), 0.05 * s, 0.05 * s);
    p.drawRoundedRect(
        QRectF(left + 0.06 * s, top + 0.06 * s, right - left - 0.12 * s, bottom - top - 0.12 * s),
        0.03 * s, 0.03 * s);
    // The screws sit in the middle of the rim, which is 0.06 wide between the two rounded
    // rectangles.
    for (const QPointF &c :
         {QPointF(left + 0.03 * s, top + 0.03 * s), QPointF(right - 0.03 * s, top + 0.03 * s),
          QPointF(left + 0.03 * s, bottom - 0.03 * s),
          QPointF(right - 0.03 * s, bottom - 0.03 * s)}) {
        p.drawEllipse(c, 0.018 * s, 0.018 * s);
    }
}

void drawBracket(QPainter &p, double s) {
    p.drawPolygon(QPolygonF({QPointF(-0.3 * s, -0.4 * s), QPointF(-0.15 * s, -0.4 * s),
                             QPointF(-0.15 * s, 0.2 * s), QPointF(0.35 * s, 0.2 * s),
                             QPointF(0.35 * s, 0.35 * s), QPointF(-0.3 * s, 0.35 * s)}));
    // Each hole is centred across its arm: -0.225 is midway between -0.3 and -0.15, and 0.275
    // midway between 0.2 and 0.35.
    p.drawEllipse(QPointF(-0.225 * s, -0.25 * s), 0.04 * s, 0.04 * s);
    p.drawEllipse(QPointF(0.22 * s, 0.275 * s), 0.04 * s, 0.04 * s);
}

void drawShape(QPainter &p, Shape shape, double s) {
    switch (shape) {
    case Shape::bolt:
        return drawBolt(p, s);
    case Shape::nut:
        return drawNut(p, s);
    case Shape::washer:
        // A washer and a ring differ only in proportions: the washer is thinner and its hole is
        // smaller for its size.
        return drawRings(p, s, 0.16, 0.76, 0.08, 0.32);
    case Shape::ring:
        return drawRings(p, s, 0.24, 0.84, 0.14, 0.6);
    case Shape::gasket:
        return drawGasket(p, s);
    case Shape::shaft:
        return drawShaft(p, s);
    case Shape::gear:
        return drawGear(p, s);
    case Shape::bearing:
        return drawBearing(p, s);
    case Shape::spring:
        return drawSpring(p, s);
    case Shape::hose:
        return drawHose(p, s);
    case Shape::clamp:
        return drawClamp(p, s);
    case Shape::housing:
        return drawHousing(p, s);
    case Shape::bracket:
        return drawBracket(p, s);
    }
}

// The centre line: through the mean of the label centres along their
// principal direction; horizontal through the middle for fewer than two.
struct Axis {
    QPointF origin;
    // Must have length 1: only then is position() a distance in pixels and at() its inverse for
    // points on the line.
    QPointF direction;
    // The dot product drops the part of the offset that is perpendicular to the line, so
    // at(position(point)) is the foot of the perpendicular from the point.
    double position(const QPointF &point) const {
        const QPointF d = point - origin;
        return d.x() * direction.x() + d.y() * direction.y();
    }
    QPointF at(double t) const { return origin + t * direction; }
    // Measured in image coordinates with y downwards, which is also how QPainter::rotate turns, so
    // the angle can be passed on without a change of sign.
    double degrees() const { return std::atan2(direction.y(), direction.x()) * 180 / pi; }
};

Axis principalAxis(const std::vector<QPointF> &points, const ExplodedView &view) {
    if (points.size() < 2) {
        return {QPointF(view.width / 2.0, view.height / 2.0), QPointF(1, 0)};
    }
    QPointF mean;
    for (const QPointF &p : points) {
        mean += p;
    }
    mean /= static_cast<double>(points.size());
    double sxx = 0;
    double syy = 0;
    double sxy = 0;
    for (const QPointF &p : points) {
        const QPointF d = p - mean;
        sxx += d.x() * d.x();
        syy += d.y() * d.y();
        sxy += d.x() * d.y();
    }
    // The angle along which the points spread most. For (0, 0) and (10, 10) all three sums are 50,
    // so atan2(100, 0) is 90 degrees and half of it is 45. The result stays within 90 degrees
    // either way, so the line does not point left. Points that all coincide give atan2(0, 0) = 0,
    // a horizontal line.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {mean, QPointF(std::cos(angle), std::sin(angle))};
}

QPointF markCentre(const LabelledPart &part) {
    return QPointF(part.x + markOffset, part.y + markOffset);
}

// Each part's length along the centre line: most of the gap to its
// neighbours, so that parts do not run into each other.
std::vector<double> partSizes(const std::vector<double> &positions) {
    // Only a copy is sorted, because the sizes must come back in the order of `positions`.
    std::vector<double> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> sizes;
    for (double t : positions) {
        double gap = 160;
        // Finds the first entry equal to `t`, and there is one since `t` comes from the same
        // values. If two parts share a position, the entry before or after is equal too for one
        // comparison, the gap becomes 0 and both get the smallest size.
        const auto it = std::lower_bound(sorted.begin(), sorted.end(), t);
        if (it != sorted.begin()) {
            gap = std::min(gap, t - *(it - 1));
        }
        if (it + 1 != sorted.end()) {
            gap = std::min(gap, *(it + 1) - t);
        }
        // Positions 0, 50 and 200 have nearest gaps of 50, 50 and 150, which give 65, 65 and, cut
        // from 195, 110. A part without neighbours keeps the gap of 160 and so also gets 110.
        sizes.push_back(std::clamp(gap * 1.3, 34.0, 110.0));
    }
    return sizes;
}

// The program lays a mark over each callout: a button captioned with the
// label in Arial 12 pt, 5 pixels wider than the caption (at least 3 wider
// than high) and 2 higher, centred on (x + 5, y + 5) with the halves rounded
// towards zero (MarkBounds in the program's callouts unit). The print of the
// label uses the same font in the same box, so that a plain mark, which is
// transparent, lies exactly over it.
QFont markFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    return font;
}

QRect markBox(const LabelledPart &part, const QFontMetrics &metrics) {
    const int height = metrics.height() + 2;
    // With a font height of 18 the box is 20 high and at least 23 wide. A label 9 wide needs only
    // 14, so it gets 23, and the box starts at x + 5 - 11 and y + 5 - 10.
    const int width = std::max(metrics.horizontalAdvance(part.label) + 5, height + 3);
    return {part.x + markOffset - width / 2, part.y + markOffset - height / 2, width, height};
}

// The label in a circle around its mark's box, so that a highlighted mark,
// which is opaque, covers the print and no part of the ring.
void drawLabel(QPainter &p, const LabelledPart &part, const QPen &ring) {
    // The font must already be markFont(), set by the caller. Measuring for the painter's device
    // turns the point size into pixels at the image's own resolution.
    const QRect box = markBox(part, QFontMetrics(p.font(), p.device()));
    // Half the diagonal reaches the corners of the box; half the pen keeps the ring's inner edge
    // outside them, with one pixel to spare. A box of 23 by 20 and a pen of 1.6 give about 15.24 +
    // 0.8 + 1 = 17.04.
    const double radius = std::hypot(box.width(), box.height()) / 2 + ring.widthF() / 2 + 1;
    p.setPen(ring);
    // The white fill hides the start of the leader, which runs from the centre of the mark.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(box).center(), radius, radius);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, part.label);
}

} // namespace

QImage drawExplodedView(const ExplodedView &view) {
    QImage image(view.width, view.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen line(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    std::vector<QPointF> centres;
    for (const LabelledPart &part : view.parts) {
        centres.push_back(markCentre(part));
    }
    const Axis axis = principalAxis(centres, view);
    std::vector<double> positions;
    for (const QPointF &c : centres) {
        positions.push_back(axis.position(c));
    }
    const std::vector<double> sizes = partSizes(positions);

    // Without parts there is no smallest or largest position to dereference.
    if (!positions.empty()) {
        const auto [lo, hi] = std::minmax_element(positions.begin(), positions.end());
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashDotLine));
        // The line runs 50 pixels past the outermost part centres. It is drawn before the parts so
        // that their white fill covers it.
        p.drawLine(QLineF(axis.at(*lo - 50), axis.at(*hi + 50)));
    }
    for (size_t i = 0; i < view.parts.size(); ++i) {
        // The move and the turn must not add up from part to part, and the leaders below need
        // plain image coordinates again.
        p.save();
        p.translate(axis.at(positions[i]));
        p.rotate(axis.degrees());
        p.setPen(line);
        p.setBrush(Qt::white);
        const LabelledPart &part = view.parts[i];
        drawShape(p, part.partName.isEmpty() ? shapeForLabel(part.label) : shapeFor(part.partName),
                  sizes[i]);
        p.restore();
    }

    p.setFont(markFont());
    // A second loop, so that no part drawn later can cover the leader or label of an earlier one.
    for (size_t i = 0; i < view.parts.size(); ++i) {
        const QPointF foot = axis.at(positions[i]);
        const QPointF toLabel = centres[i] - foot;
        // The leader stops 0.22 of the part's size from the centre line, but at most halfway to
        // the label. With size 100, a label 80 away gives an end 22 from the line, and one 30 away
        // gives 15. Up to a distance of 1 it ends on the line itself, which also avoids dividing
        // by zero.
        const double distance = std::hypot(toLabel.x(), toLabel.y());
        // The leader ends on the part, a little off the centre line.
        const QPointF end =
            distance > 1 ? foot + toLabel * std::min(0.22 * sizes[i] / distance, 0.5) : foot;
        p.setPen(QPen(Qt::black, 1.1));
        p.drawLine(QLineF(centres[i], end));
        p.setBrush(Qt::black);
        p.drawEllipse(end, 2.2, 2.2);
        drawLabel(p, view.parts[i], line);
    }

    p.setPen(QPen(Qt::black, 1));
    // drawLabel leaves a white brush behind, which would fill the frame and wipe out the drawing.
    p.setBrush(Qt::NoBrush);
    // A pen one pixel wide centred on a half coordinate covers whole pixels, so the frame stays
    // sharp despite antialiasing.
    p.drawRect(QRectF(4.5, 4.5, view.width - 9, view.height - 9));
    QFont titleFont("DejaVu Sans");
    titleFont.setPixelSize(13);
    p.setFont(titleFont);
    // The box shares the frame's left and bottom lines: it starts 34.5 above the lower edge and is
    // 30 high, so it ends at 4.5. The extra 24 leaves 12 on each side of the title.
    const QRectF titleBox(4.5, view.height - 34.5,
                          QFontMetricsF(titleFont).horizontalAdvance(view.title) + 24, 30);
    p.drawRect(titleBox);
    p.drawText(titleBox, Qt::AlignCenter, view.title);
    // Painting has to be finished before the conversion reads the pixels.
    p.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

} // namespace demo
