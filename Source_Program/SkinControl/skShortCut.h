#pragma once

// Shortcut texts of the descriptions: modifier names joined with "+" to a key
// name ("Ctrl+F", "Shift+Ctrl+N", "F5", "Alt+Enter"). The key names of the
// descriptions' original platform that Qt spells differently ("BkSp", "PgDn",
// "Return") are understood as well.

#include <QKeySequence>
#include <QString>

// The key with its Shift, Ctrl, Alt and Meta state; 0 for a text that does not
// parse (it never matches a key press).
int TextToShortCut(const QString &text);

// The code of a key press, comparable with TextToShortCut.
int KeyToShortCut(int key, Qt::KeyboardModifiers modifiers);
