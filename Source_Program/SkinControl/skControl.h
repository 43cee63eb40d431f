#pragma once

// What every described control carries besides its Qt base, and the small
// behaviours several controls share.

#include <QString>

class QAbstractButton;
class QKeyEvent;

class QColor;
class QWidget;

// The action template of a described control ("action" key). The interpreter
// reads it when the control's wired event fires.
class TSkControl {
public:
    virtual ~TSkControl() = default;
    QString ActionText;
};

// The control's theme object: the named part of the window's skin that draws
// it. Skins select it as the dynamic property "skin", e.g.
// QPushButton[skin="default"]; the control is polished again at once.
void SetThemeObject(QWidget *control, const QString &name);
QString ThemeObject(const QWidget *control);

// Flips the control's own visibility. Hiding remembers its place in
// savedLeft and savedTop; showing moves it back there.
void ToggleVisibleKeepingPlace(QWidget *control, int &savedLeft, int &savedTop);

// Fills the control's background with the colour.
void SetSurfaceColor(QWidget *control, const QColor &color);

// Flips the control's own visibility, nothing else.
void ToggleVisiblePlain(QWidget *control);

// Enter on a focused button clicks it, as Space and the mouse do; true when
// the key was Enter (Return or the keypad's).
bool ClickOnEnter(QAbstractButton *button, const QKeyEvent *event);

// Draws the keyboard focus mark on a button that has the focus: a skin may
// style buttons so that the style draws none. Call after the button painted.
void PaintFocusMark(QWidget *button);
