#pragma once

#include "skControl.h"

#include <QLineEdit>
#include <QPointer>

// The "edit_box" control. Typing can be locked (every character dropped) or
// limited to digits; its key releases go to the interpreter.
class TSkEditBox final : public QLineEdit, public TSkControl {
    Q_OBJECT
public:
    explicit TSkEditBox(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkEditBox)

    bool TypingLocked = false; // set while a search runs
    bool FireEveryKey = false; // every key release fires the action, not only Enter

    bool OnlyNumber() const { return onlyNumber; }
    // Digits only: typed characters other than "0" to "9", backspace included,
    // are dropped, and pasted text must be digits.
    void SetOnlyNumber(bool value);

    // The second box of a numeric range; kept only when that box takes digits
    // only, else cleared.
    TSkEditBox *MinLink() const { return minLink; }
    void SetMinLink(TSkEditBox *box);

    // Whether a typed character is kept.
    bool EditKeyPress(QChar ch) const;

signals:
    void KeyReleased(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool onlyNumber = false;
    QPointer<TSkEditBox> minLink;
};
