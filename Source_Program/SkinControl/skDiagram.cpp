/*
 * Turns name=value lines into stacked bars that share one scale. LoadFile decodes the file and
 * passes its lines to LoadValues, which parses them, finds the largest value, adds a TPoloska for
 * each entry and fits the height. The list order gives each bar its place, and maxValue is copied
 * into the bars whenever it is set.
 */
#include "skDiagram.h"

#include "cp1251codec.h"
#include "platform.h"
#include "uHooks.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QList<RDiagramValue> ParseDiagramValues(const QStringList &lines, const QLocale &locale) {
    QLocale strict = locale;
    // With separators rejected, "1,000" in an English locale is no number and counts as 0.
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    QList<RDiagramValue> values;
    QHash<QString, double> first; // lower-cased name -> the value of its first line
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        const QString name = line.left(equals);
        const QString key = name.toLower();
        if (!first.contains(key)) {
            bool ok = false;
            const double value = strict.toDouble(line.mid(equals + 1), &ok);
            // Only the first line of a name is parsed: "A=5" and then "a=9" give two bars of 5.
            // Infinite and NaN values become 0, as they would spoil the common scale.
            first.insert(key, ok && std::isfinite(value) ? value : 0);
        }
        values.append({name, first.value(key)});
    }
    return values;
}

TskDiagram::TskDiagram(QWidget *parent) : QWidget(parent) {
    resize(300, 200);
}

void TskDiagram::LoadFile(const QString &name) {
    QFile file(FindDiskFile(name).isEmpty() ? ToNativePath(name) : FindDiskFile(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Не найден файл \r\n") + name);
        ClearStrips();
        return;
    }
    LoadValues(FromCp1251(file.readAll())
                   .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts));
}

void TskDiagram::LoadValues(const QStringList &lines) {
    hide();
    ClearStrips();
    const QList<RDiagramValue> values = ParseDiagramValues(lines, locale());
    double largest = 0;
    for (const RDiagramValue &value : values) {
        largest = std::max(largest, value.Value);
    }
    // The largest value is set before any bar exists, so each one is laid out at the final scale
    // at once.
    SetMaxValue(largest);
    for (const RDiagramValue &value : values) {
        AddStrip(value.Name, value.Value);
    }
    FitHeight();
    if (parentWidget() != nullptr) {
        parentWidget()->repaint();
    }
    // The diagram ends up shown even if it was hidden before the call.
    show();
}

void TskDiagram::AddStrip(const QString &caption, double value) {
    SetMaxValue(value);
    auto *strip = new TPoloska(this);
    strip->StripColor = StripColor;
    strip->MaxValue = maxValue;
    strip->SetValue(value);
    strip->StripCaption = caption;
    strip->BarColor = BarColor;
    strip->SeparatorColor = SeparatorColor;
    // Bars point to the diagram's fonts but copy its colours and sizes, so a colour changed later
    // reaches new bars only.
    strip->CaptionFont = &CaptionFont;
    strip->NumberFont = &NumberFont;
    strip->CaptionColor = CaptionColor;
    strip->NumberColor = NumberColor;
    strip->SeparatorHeight = SeparatorHeight;
    strip->Margin = Margin;
    // The new bar is not in the list yet, so the size is its index: with a line height of 20 the
    // third bar goes to y = 40.
    strip->setGeometry(0, int(strips.size()) * lineHeight, width(), lineHeight);
    strip->show();
    strips.append(strip);
    strip->Relayout();
}

void TskDiagram::ClearStrips() {
    qDeleteAll(strips);
    strips.clear();
    // SetMaxValue never lowers the maximum, so it has to be reset here or the next data would be
    // scaled to the old one.
    maxValue = 0;
}

// A bar takes a changed largest value into its drawing at its next layout.
void TskDiagram::SetMaxValue(double value) {
    if (value < maxValue) {
        return;
    }
    maxValue = value;
    for (TPoloska *strip : strips) {
        strip->MaxValue = value;
    }
}

void TskDiagram::SetLineHeight(int height) {
    // Only the bars are resized and moved; the diagram's own height changes in FitHeight.
    lineHeight = height;
    PlaceStrips();
}

void TskDiagram::FitHeight() {
    resize(width(), int(strips.size()) * lineHeight);
}

void TskDiagram::PlaceStrips() {
    for (qsizetype i = 0; i < strips.size(); ++i) {
        strips[i]->setGeometry(0, int(i) * lineHeight, width(), lineHeight);
    }
}

void TskDiagram::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PlaceStrips();
}
