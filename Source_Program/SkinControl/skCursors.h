#pragma once

// The program's own cursors and the application-wide table of numbered
// cursors that descriptions name in their "cursor" key.

#include <QCursor>
#include <QString>

#include <optional>

// A cursor of the program's own set, drawn at run time: "ZOOM" (a zoom
// glass), "ZOOM_IN", "ZOOM_OUT", "HAND_OPENED", "HAND_CLOSED". Any other name
// gives the arrow.
QCursor MakeProgramCursor(const QString &name);

// Registers the cursor under the number, replacing an earlier one.
void RegisterCursor(int number, const QCursor &cursor);
// The cursor registered under the number, if any.
std::optional<QCursor> RegisteredCursor(int number);
