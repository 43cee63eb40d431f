#pragma once

// The value kinds of description keys that act on a control: cursors, fonts
// and anchors. Numbers, booleans, colours and alignments come from uUtils and
// skUtils.

#include <QCursor>
#include <QString>

#include <optional>

class QWidget;

// A cursor name ("crDefault", "crHandPoint", ... in any case) or a cursor
// number: a registered number (140 to 144 for the program's own cursors), or
// one of the standard numbers 0 to -22. None for "crDefault" (0): the
// control's own cursor. Throws EConvertError for anything else; an
// unregistered number gives the arrow.
std::optional<QCursor> CursorFromText(const QString &text);
// The cursor of the text over the control, or its own one for "crDefault".
void ApplyCursorText(QWidget *control, const QString &text);

// "name*size*colour*styles" on the control's font and text colour. Throws
// EConvertError for a size or colour that does not convert.
void ApplyFontText(QWidget *control, const QString &text);

// The "anchor" value "left top right bottom": places the control at those
// distances from its parent's client edges and anchors it to the given
// sides; a panel with neither side of a direction given is centred in that
// direction from now on. Throws EConvertError for a field that is neither "*"
// nor a number.
void ApplyAnchorText(QWidget *control, const QString &text);
