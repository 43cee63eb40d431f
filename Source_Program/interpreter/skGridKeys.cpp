/*
 * Applies the settings of a described grid: a table links key names to small handlers, and those
 * defined here turn the key's text into a colour, font, number or flag and pass it to the grid.
 * They share no state but the grid they are given. Each colour key also switches the grid to
 * drawing its own cells, so one of them is enough and their order does not matter.
 */
#include "skGridKeys.h"

#include "skGrid.h"
#include "skSharedKeys.h"
#include "uUtils.h"

namespace {

// The handlers use the result without a null test, so this table fits only targets that hold a
// TSkGrid.
TSkGrid *Grid(const RKeyTarget &target) {
    return KeyObject<TSkGrid>(target);
}

// The colour a font text carries is not the grid's: the cells' colours are
// their own keys.
void KeyFontFix(const RKeyTarget &target, const QString &value) {
    // SetFontFromString needs somewhere to put the colour; this local is dropped on return.
    QColor unused;
    SetFontFromString(Grid(target)->FixedFont, unused, value);
}

void KeyFontCell(const RKeyTarget &target, const QString &value) {
    QColor unused;
    SetFontFromString(Grid(target)->CellFont, unused, value);
}

// A described colour means the grid draws its cells itself.
void KeyOddColour(const RKeyTarget &target, const QString &value) {
    Grid(target)->OddColour = ParseColor(value);
    Grid(target)->SetOwnerDraw(true);
}

void KeyEvenColour(const RKeyTarget &target, const QString &value) {
    Grid(target)->EvenColour = ParseColor(value);
    Grid(target)->SetOwnerDraw(true);
}

void KeyFixedColour(const RKeyTarget &target, const QString &value) {
    Grid(target)->FixedColour = ParseColor(value);
    Grid(target)->SetOwnerDraw(true);
}

void KeyDrawLine(const RKeyTarget &target, const QString &value) {
    Grid(target)->StripeByRows = TextToBool(value, false);
}

void KeyWidthFix(const RKeyTarget &target, const QString &value) {
    Grid(target)->SetFixedColWidth(StrToInt(value));
}

void KeyPrintColumn(const RKeyTarget &target, const QString &value) {
    Grid(target)->PrintColumns = StrToInt(value);
}

void KeyWidthCell(const RKeyTarget &target, const QString &value) {
    Grid(target)->SetCellWidth(StrToInt(value));
}

} // namespace

const TKeyTable &GridKeys() {
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("font_fix"), KeyFontFix},
        {QStringLiteral("font_cell"), KeyFontCell},
        {QStringLiteral("color_noteven"), KeyOddColour},
        {QStringLiteral("color_even"), KeyEvenColour},
        {QStringLiteral("color_fix"), KeyFixedColour},
        {QStringLiteral("draw_line"), KeyDrawLine},
        {QStringLiteral("width_fix"), KeyWidthFix},
        {QStringLiteral("print_column"), KeyPrintColumn},
        {QStringLiteral("width_cell"), KeyWidthCell},
        {QStringLiteral("skin"), KeySkin},
    };
    return keys;
}
