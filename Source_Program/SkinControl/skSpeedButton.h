#pragma once

#include "skControl.h"

#include <QToolButton>

class QMenu;

// The "sp_button" control: a flat button with a glyph that can stay down.
// Buttons of one parent sharing a group index above 0 exclude each other:
// clicking one puts it down and the others up, and clicking a down one keeps
// it down. A button of group 0 stays as it is on a click; only ToggleDown and
// SetDown change its state. Tab reaches it (a mouse click leaves the focus
// where it was); Enter and Space click it.
class TSkSpeedButton final : public QToolButton, public TSkControl {
    Q_OBJECT
public:
    explicit TSkSpeedButton(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkSpeedButton)

    QString HintDown;     // tooltip while down ("hint_down")
    QString HintUp;       // tooltip while up ("hint_up")
    bool Pressed = false; // the button's own record of its down state
    int GroupIndex = 0;   // 0: no group

    // Loads the glyph from a resource (BMP or any picture Qt reads). A bitmap
    // whose width is 2 to 4 times its height holds that many glyphs side by
    // side: up, disabled, pressed and down. The colour of the bottom-left
    // pixel is transparent in pictures without an alpha channel.
    void LoadGlyph(const QString &name);
    // The tooltip follows the down state where hint_down or hint_up is given.
    void UpdateHint();
    // Flips Pressed and the down state together, then UpdateHint.
    void ToggleDown();
    // Sets the down state shown; a button put down pushes its group up.
    void SetDown(bool down);
    bool IsDown() const { return isChecked(); }
    // Shows a drop-down arrow that opens the menu; nullptr removes it.
    void SetDropMenu(QMenu *menu);
    void ToggleVisible();

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void ReleaseGroup();
};
