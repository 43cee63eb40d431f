/*
 * Builds and moves the buttons that mark callouts on a picture, keeping what each one stands for
 * in the button itself. SetMarkCallout stores the label as the tool tip, and the index and
 * unzoomed centre as properties; the other functions read them back from there. Whether a mark is
 * highlighted is not stored separately: it is so exactly when it has an icon. PlaceMark needs the
 * stored centre, so it is for marks that SetMarkCallout has already filled.
 */
#include "uCallouts.h"

#include "skSpeedButton.h"
#include "uPictureZoom.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

const char *const kIndexProperty = "calloutIndex";
const char *const kCentreProperty = "calloutCentre"; // (x + 5, y + 5) on the picture
const QString kMarkFontName = QStringLiteral("Arial");
constexpr int kMarkFontSize = 12;

// The marks draw themselves whatever the window's skin says about buttons.
const QString kPlainStyle =
    QStringLiteral("QToolButton { border: none; padding: 0; margin: 0; background: transparent; "
                   "color: black; }");
const QString kHighlightedStyle =
    QStringLiteral("QToolButton { border: none; padding: 0; margin: 0; background: white; }");

QFont MarkFont() {
    QFont font(kMarkFontName);
    font.setPointSize(kMarkFontSize);
    return font;
}

// A mark is centred 5 pixels right of and below its callout's point.
int CentreOf(int32_t coordinate) {
    // Added in 64 bits and capped, since x + 5 would overflow an int for a coordinate near
    // INT_MAX.
    return int(std::min<qint64>(qint64(coordinate) + 5, INT_MAX));
}

} // namespace

QRect MarkBounds(int x, int y, const QSize &textSize) {
    int width = textSize.width() + 5;
    const int height = textSize.height() + 2;
    // A text of 8 by 18 at (100, 50) gives 13 by 20, widened to 23; the corner is then 105 - 11 =
    // 94, 55 - 10 = 45.
    if (width < height) {
        width = height + 3;
    }
    return {x + 5 - width / 2, y + 5 - height / 2, width, height};
}

TSkSpeedButton *NewMark(QWidget *panel) {
    auto *mark = new TSkSpeedButton(panel);
    mark->setCheckable(false);
    mark->setFont(MarkFont());
    mark->setStyleSheet(kPlainStyle);
    return mark;
}

void SetMarkCallout(TSkSpeedButton *mark, const RCallout &callout) {
    // A reused mark may still show the glyph of its former label; the text this puts back is
    // replaced below.
    SetMarkHighlighted(mark, false);
    mark->setObjectName(QStringLiteral("mark_") + QString::number(callout.Index));
    mark->setText(callout.Label);
    mark->setToolTip(callout.Label);
    // A highlighted mark shows its label as a picture: the name keeps it readable.
    mark->setAccessibleName(QStringLiteral("Позиция ") + callout.Label);
    mark->setProperty(kIndexProperty, callout.Index);
    mark->setProperty(kCentreProperty, QPoint(CentreOf(callout.X), CentreOf(callout.Y)));
    const QFontMetrics metrics(mark->font());
    const QSize text(metrics.horizontalAdvance(callout.Label), metrics.height());
    mark->setGeometry(MarkBounds(callout.X, callout.Y, text));
    // A later callout's mark covers an earlier one's, as when both are new.
    mark->raise();
    mark->show();
}

TSkSpeedButton *MakeMark(QWidget *panel, const RCallout &callout) {
    TSkSpeedButton *mark = NewMark(panel);
    SetMarkCallout(mark, callout);
    return mark;
}

void PlaceMark(TSkSpeedButton *mark, QSize picture, QSize zoomed) {
    // Computed from the stored centre, not the current position, so rounding does not build up
    // over repeated zooms.
    const QPoint centre = ZoomedPoint(mark->property(kCentreProperty).toPoint(), picture, zoomed);
    mark->move(centre.x() - mark->width() / 2, centre.y() - mark->height() / 2);
}

QString MarkLabel(const TSkSpeedButton *mark) {
    return mark->toolTip();
}

int MarkIndex(const TSkSpeedButton *mark) {
    return mark->property(kIndexProperty).toInt();
}

bool IsMarkHighlighted(const TSkSpeedButton *mark) {
    return !mark->icon().isNull();
}

void SetMarkHighlighted(TSkSpeedButton *mark, bool highlighted) {
    if (IsMarkHighlighted(mark) == highlighted) {
        return;
    }
    if (highlighted) {
        mark->setStyleSheet(kHighlightedStyle);
        // The glyph takes the mark's present size and the label from the tool tip, which is why
        // the caption can be emptied.
        mark->setIcon(
            HighlightGlyph(mark->size(), mark->font(), MarkLabel(mark), mark->devicePixelRatioF()));
        mark->setIconSize(mark->size());
        mark->setText(QString());
    } else {
        mark->setStyleSheet(kPlainStyle);
        mark->setIcon(QIcon());
        mark->setText(MarkLabel(mark));
    }
}

QPixmap HighlightGlyph(const QSize &size, const QFont &font, const QString &label,
                       qreal pixelRatio) {
    QPixmap glyph(size * pixelRatio);
    glyph.setDevicePixelRatio(pixelRatio);
    glyph.fill(Qt::transparent);
    // "7" becomes " 7 ", which widens its yellow patch.
    const QString text = label.size() >= 2 ? label : u' ' + label + u' ';
    QFont bold = font;
    bold.setBold(true);
    QPainter painter(&glyph);
    painter.setFont(bold);
    painter.setPen(Qt::red);
    painter.setBackground(Qt::yellow);
    // Without opaque mode the yellow background would not be painted behind the text.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QFontMetrics metrics(bold);
    const int left = (size.width() - metrics.horizontalAdvance(text)) / 2;
    // drawText takes the baseline, so the ascent is added to leave one pixel above the text.
    painter.drawText(left, 1 + metrics.ascent(), text);
    return glyph;
}
