/*
 * Gives a widget a longer tool tip through a filter object that is both its child and its event
 * filter, so the text is found again among the children and goes when the widget goes.
 */
#include "uMarkHint.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

TMarkHint::TMarkHint(QWidget *mark) : QObject(mark) {
    mark->installEventFilter(this);
}

void TMarkHint::Set(QWidget *mark, const QString &text) {
    auto *hint = mark->findChild<TMarkHint *>(QString(), Qt::FindDirectChildrenOnly);
    if (hint == nullptr) {
        hint = new TMarkHint(mark);
    }
    hint->text = text;
}

QString TMarkHint::Text(const QWidget *mark) {
    const auto *hint = mark->findChild<TMarkHint *>(QString(), Qt::FindDirectChildrenOnly);
    return hint != nullptr ? hint->text : QString();
}

bool TMarkHint::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ToolTip) {
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text, widget);
    // Ending the event here keeps the widget's own tool tip from replacing this text.
    return true;
}
