/*
 * Filters what is typed into a line edit and reports key releases. keyPressEvent asks EditKeyPress
 * about the first character a key types, while the validator from SetOnlyNumber also covers pasted
 * text.
 */
#include "skEditBox.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

TSkEditBox::TSkEditBox(QWidget *parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void TSkEditBox::SetOnlyNumber(bool value) {
    onlyNumber = value;
    if (value) {
        setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    } else {
        setValidator(nullptr);
    }
}

void TSkEditBox::SetMinLink(TSkEditBox *box) {
    // The other box is checked only now, so call its SetOnlyNumber before linking it.
    minLink = box != nullptr && box->OnlyNumber() ? box : nullptr;
}

bool TSkEditBox::EditKeyPress(QChar ch) const {
    if (TypingLocked) {
        return false;
    }
    return !onlyNumber || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'));
}

void TSkEditBox::keyPressEvent(QKeyEvent *event) {
    // Keys that type a character; Delete and the cursor keys type none.
    const QString typed = event->text();
    if (!typed.isEmpty() && event->key() != Qt::Key_Delete && !EditKeyPress(typed.front())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TSkEditBox::keyReleaseEvent(QKeyEvent *event) {
    QLineEdit::keyReleaseEvent(event);
    // A held key can send repeated releases; only the real one is reported.
    if (!event->isAutoRepeat()) {
        emit KeyReleased(event->key());
    }
}
