#pragma once

// Keys independent of the keyboard layout: the Latin letter or digit that a
// pressed key gives in a Latin layout of the user's keyboard, so that hot keys
// named "Alt+F" or "Shift+1" fire while a Cyrillic layout is active.

#include <QKeyEvent>

// Qt::Key_A..Qt::Key_Z or Qt::Key_0..Qt::Key_9 for the physical key of the
// press; 0 when the key gives neither in any layout, or the system does not
// tell (synthetic events, platforms without a keyboard).
int LatinKeyOfPress(const QKeyEvent &event);

// The same for a native key code of the window system (an X key code, a
// Windows virtual key); 0 when unknown.
int LatinKeyOfNativeKey(quint32 scanCode, quint32 virtualKey);
