#pragma once

// Shortcut texts of the descriptions: modifier names joined with "+" to a key
// name ("Ctrl+F", "Shift+Ctrl+N", "F5", "Alt+Enter"). The key names of the
// descriptions' original platform that Qt spells differently ("BkSp", "PgDn",
// "Return") are understood as well, and "+" as the key itself ("Ctrl++").

#include <QKeySequence>
#include <QList>
#include <QString>

// The key with its Shift, Ctrl, Alt and Meta state; 0 for a text that does not
// parse (it never matches a key press).
int TextToShortCut(const QString &text);

// The code of a key press, comparable with TextToShortCut. The keypad's Enter
// counts as Return and Shift+Tab, which Qt reports as Backtab, as Tab.
int KeyToShortCut(int key, Qt::KeyboardModifiers modifiers);

// Every code a key press may match, the literal one first: the key as
// reported; without the Shift that only chose a symbol ("Ctrl++" typed as
// Ctrl+Shift+=); the layout-independent Latin key of the press with the same
// modifiers (Alt+F under a Cyrillic layout, Shift+1 reported as "!"), when the
// reported key is no Latin letter or digit. latinKey 0: not known.
QList<int> KeyPressShortCuts(int key, Qt::KeyboardModifiers modifiers, int latinKey);

// Return or the keypad's Enter: the keys that confirm.
bool IsEnterKey(int key);

// Qt::Key_A..Qt::Key_Z or Qt::Key_0..Qt::Key_9: a key whose press
// KeyPressShortCuts matches without its Latin key.
bool IsLatinLetterOrDigit(int key);
