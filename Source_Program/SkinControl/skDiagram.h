#pragma once

// The "diagram" control: a horizontal bar chart of the name=value lines of a
// disk file, one bar (TPoloska) per line stacked from the top, every bar
// scaled to the largest value.

#include "uPoloska.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QWidget>

// One bar's caption and value.
struct RDiagramValue {
    QString Name;
    double Value = 0;
};
// The bars of the lines, in order. A value is a number in the locale's form
// (no group separators), anything else 0; a name (any letter case) that
// comes again takes the value of its first line. Lines without "=" are
// not bars.
QList<RDiagramValue> ParseDiagramValues(const QStringList &lines, const QLocale &locale);

class TskDiagram final : public QWidget {
    Q_OBJECT
public:
    explicit TskDiagram(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TskDiagram)

    // Reads the disk file's lines (code page 1251); a file that cannot be
    // read is reported and leaves the diagram empty.
    void LoadFile(const QString &name);
    void LoadValues(const QStringList &lines);
    void AddStrip(const QString &caption, double value);
    void ClearStrips();
    // Raises the largest value; a smaller one is ignored.
    void SetMaxValue(double value);
    void SetLineHeight(int height);
    void FitHeight();

    double MaxValue() const { return maxValue; }
    const QList<TPoloska *> &Strips() const { return strips; }

    QColor StripColor = QColor(0x80, 0x80, 0x80);
    QColor BarColor = Qt::red;
    QColor SeparatorColor = QColor(0xC0, 0xC0, 0xC0);
    int SeparatorHeight = 2;
    int Margin = 2;
    QFont CaptionFont{QStringLiteral("Verdana")};
    QFont NumberFont{QStringLiteral("Verdana")};
    QColor CaptionColor = Qt::white;
    QColor NumberColor = Qt::white;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceStrips();

    QList<TPoloska *> strips; // children, in file order
    double maxValue = 0;
    int lineHeight = 20;
};
