#pragma once

// One bar of a diagram: a strip painting its background, a bar as long as
// its value is of the diagram's largest, the name at the left, the number at
// the right and a separator line at the bottom.

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

// Where a bar of that size draws its parts.
struct RStripLayout {
    double Scale = 0; // pixels per unit of value; 0 when the largest value is 0
    QRect Bar;        // filled when the value is not 0
    QRect Text;       // the name left-aligned, the number right-aligned in it
    QRect Separator;
};
RStripLayout CalcStripLayout(QSize size, double maxValue, double value, int margin,
                             int separatorHeight);

// The value as the bar writes it: up to 15 significant digits in the
// shortest form, the locale's decimal separator, no group separators, an
// exponent as "1E20".
QString StripNumberText(double value, const QLocale &locale);

class TPoloska final : public QWidget {
    Q_OBJECT
public:
    explicit TPoloska(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TPoloska)

    double Value = 0;
    double MaxValue = 100;
    QString StripCaption = QStringLiteral("TPoloska");
    QColor BarColor = Qt::red;
    QColor SeparatorColor = QColor(0xC0, 0xC0, 0xC0);
    QColor StripColor = QColor(0x80, 0x80, 0x80);
    int SeparatorHeight = 2;
    int Margin = 2;
    // Shared with the diagram, which outlives its bars.
    const QFont *CaptionFont = nullptr;
    const QFont *NumberFont = nullptr;
    QColor CaptionColor = Qt::white;
    QColor NumberColor = Qt::white;

    void SetValue(double value);
    // The layout for the bar's size now, then a repaint.
    void Relayout();
    const RStripLayout &Layout() const { return layout; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    RStripLayout layout;
};
