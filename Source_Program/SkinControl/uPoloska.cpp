/*
 * Works out where the parts of a diagram bar lie and paints them from that stored layout. SetValue
 * and the public fields only store, so Relayout has to follow a change before the bar's length
 * shows it; a resize runs it by itself.
 */
#include "uPoloska.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

RStripLayout CalcStripLayout(QSize size, double maxValue, double value, int margin,
                             int separatorHeight) {
    const int w = size.width();
    const int h = size.height();
    RStripLayout layout;
    // At width 150, margin 2 and largest value 100 the scale is 1.46. A value of 50 ends at 73, so
    // the bar covers x 2 to 72, as QRect's corner points are inclusive.
    layout.Scale = maxValue == 0 ? 0 : (w - 2 * margin) / maxValue;
    // Halves go to the even neighbour; the right edge is not offset by the
    // margin, so a full bar ends at w - 2 * margin.
    const double right = std::clamp(std::nearbyint(layout.Scale * value), -1e9, 1e9);
    const int bottom = h - margin - separatorHeight;
    layout.Bar = QRect(QPoint(margin, margin), QPoint(int(right) - 1, bottom - 1));
    layout.Text = QRect(QPoint(margin + 5, margin), QPoint(w - 2 * margin - 1, bottom - 1));
    layout.Separator = QRect(0, h - separatorHeight, w, separatorHeight);
    return layout;
}

QString StripNumberText(double value, const QLocale &locale) {
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = plain.toString(value, 'g', 15);
    const qsizetype e = text.indexOf(plain.exponential(), 0, Qt::CaseInsensitive);
    if (e < 0) {
        return text;
    }
    // Sign and leading zeros go: "1e+20" becomes "1E20" and "1e-07" becomes "1E-7".
    const int exponent = text.mid(e + 1).remove(plain.positiveSign()).toInt();
    return text.left(e) + u'E' + QString::number(exponent);
}

TPoloska::TPoloska(QWidget *parent) : QWidget(parent) {
    resize(150, 20);
}

void TPoloska::SetValue(double value) {
    Value = value;
}

void TPoloska::Relayout() {
    layout = CalcStripLayout(size(), MaxValue, Value, Margin, SeparatorHeight);
    update();
}

void TPoloska::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void TPoloska::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), StripColor);
    // A negative or very small value leaves no width, so no bar is filled.
    if (Value != 0 && layout.Bar.width() > 0) {
        painter.fillRect(layout.Bar, BarColor);
    }
    painter.fillRect(layout.Separator, SeparatorColor);
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    if (CaptionFont != nullptr) {
        painter.setFont(*CaptionFont);
    }
    painter.setPen(CaptionColor);
    painter.drawText(layout.Text, flags | Qt::AlignLeft, StripCaption);
    if (NumberFont != nullptr) {
        painter.setFont(*NumberFont);
    }
    painter.setPen(NumberColor);
    painter.drawText(layout.Text, flags | Qt::AlignRight, StripNumberText(Value, locale()));
}
