/*
 * Keeps the full caption apart from the text on show and derives the second from the first again
 * whenever the caption, a flag or the size changes. The setters and resizeEvent all end in
 * FitCaption, which either shows the caption whole or drops words from its end until the rest
 * fits.
 */
#include "skLabel.h"

#include "skAlign.h"
#include "uUtils.h"

#include <QApplication>
#include <QFontMetrics>

TSkLabel::TSkLabel(QWidget *parent) : QLabel(parent) {
    // QLabel would otherwise guess the format from the text, and a caption containing tags would
    // be rendered instead of shown literally.
    setTextFormat(Qt::PlainText);
}

void TSkLabel::SetFullCaption(const QString &text) {
    fullCaption = text;
    FitCaption();
}

void TSkLabel::SetCutLength(bool value) {
    cutLength = value;
    FitCaption();
}

void TSkLabel::SetAutoSize(bool value) {
    autoSize = value;
    FitCaption();
}

void TSkLabel::FitCaption() {
    if (fullCaption.isEmpty() || !cutLength) {
        setText(fullCaption);
        if (autoSize) {
            const QSize fitted = wordWrap() ? QSize(width(), heightForWidth(width())) : sizeHint();
            SetControlBounds(this, QRect(pos(), fitted));
        }
        return;
    }
    const QFontMetrics metrics(font());
    const int room = contentsRect().width();
    if (metrics.horizontalAdvance(fullCaption) <= room) {
        setText(fullCaption);
        return;
    }
    const QString dots = QStringLiteral("...");
    QString kept = fullCaption;
    int measured = 0;
    do {
        // The whole caption is already known to be too wide, so a word goes before the first
        // measurement. An empty kept leaves the dots alone as the last candidate.
        SplitLast(kept, QStringLiteral(" "));
        measured = metrics.horizontalAdvance(kept + dots);
    } while (measured > room && !kept.isEmpty());
    if (measured <= room) {
        setText(kept + dots);
    }
}

void TSkLabel::SetUrlStyle(bool value) {
    QFont f = font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(value);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText,
               value ? QColor(Qt::blue) : QApplication::palette().color(QPalette::WindowText));
    setPalette(p);
    if (value) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

void TSkLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    FitCaption();
}
