#pragma once

// The position marks over an assembly's picture: one speed button per
// callout, centred on the callout's point, plain (transparent, the label as
// caption) or highlighted (opaque, the label drawn bold red on yellow).

#include "uCatalog.h"

#include <QPixmap>
#include <QRect>
#include <QSize>

class QFont;
class QWidget;
class TSkSpeedButton;

// Where a mark for a callout at (x, y) goes, given the size of its caption
// in the mark's font: 5 pixels wider and 2 higher than the text, at least 3
// pixels wider than high, centred on (x + 5, y + 5).
QRect MarkBounds(int x, int y, const QSize &textSize);

// A plain mark on the panel for no callout yet, hidden.
TSkSpeedButton *NewMark(QWidget *panel);
// Turns the mark, new or shown before for another callout, into the plain
// mark of the callout: hinted and captioned with its label, tagged with the
// record's index, at the picture's own size, shown.
void SetMarkCallout(TSkSpeedButton *mark, const RCallout &callout);
// NewMark and SetMarkCallout in one.
TSkSpeedButton *MakeMark(QWidget *panel, const RCallout &callout);

// Centres the mark on its callout's point (x + 5, y + 5) as it lands on the
// picture shown at the zoomed size.
void PlaceMark(TSkSpeedButton *mark, QSize picture, QSize zoomed);

// The label the mark stands for (its hint) and its record's index.
QString MarkLabel(const TSkSpeedButton *mark);
int MarkIndex(const TSkSpeedButton *mark);

bool IsMarkHighlighted(const TSkSpeedButton *mark);
// Turns the mark highlighted or plain; nothing when it already is.
void SetMarkHighlighted(TSkSpeedButton *mark, bool highlighted);

// The glyph of a highlighted mark: the label (a one-character label with a
// blank on each side) in the bold font, red on a yellow text background,
// centred horizontally at the top of a transparent picture of the mark's size,
// drawn with pixelRatio device pixels to a pixel (the screen's, for a sharp
// label on a scaled screen).
QPixmap HighlightGlyph(const QSize &size, const QFont &font, const QString &label,
                       qreal pixelRatio = 1.0);
