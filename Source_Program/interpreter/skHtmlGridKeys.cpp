/*
 * Turns the keys of an HTML grid section into settings of the grid. Each handler converts its text
 * and stores it either on the control itself (centring, border colour, loading) or in the table
 * behind Grid(). None of them asks for a redraw, so showing the result is left to the control's
 * own refresh.
 */
#include "skHtmlGridKeys.h"

#include "skHtmlGrid.h"
#include "skHtmlKeys.h"
#include "skSharedKeys.h"
#include "uUtils.h"

namespace {

// The cast is not checked at run time, so these handlers may only be given a target that really is
// a TskHtmlGrid.
TskHtmlGrid *HtmlGrid(const RKeyTarget &target) {
    return KeyObject<TskHtmlGrid>(target);
}

TGridHtml &Table(const RKeyTarget &target) {
    return HtmlGrid(target)->Grid();
}

void KeyWidthTable(const RKeyTarget &target, const QString &value) {
    Table(target).TableWidth = StrToInt(value);
}

void KeyHeightTable(const RKeyTarget &target, const QString &value) {
    Table(target).TableHeight = StrToInt(value);
}

void KeyCenter(const RKeyTarget &target, const QString &value) {
    HtmlGrid(target)->Centered = TextToBool(value, false);
}

// The value goes to the control and not to Table(), since loading replaces more than a single
// field of the table.
void KeyLoad(const RKeyTarget &target, const QString &value) {
    HtmlGrid(target)->LoadTable(value);
}

// "line=5" asks for five table rows.
void KeyLine(const RKeyTarget &target, const QString &value) {
    Table(target).SetRowCount(StrToInt(value));
}

// "row=3" asks for three columns, so swapping this handler with KeyLine would transpose the grid.
void KeyRow(const RKeyTarget &target, const QString &value) {
    Table(target).SetColCount(StrToInt(value));
}

void KeyBorderColour(const RKeyTarget &target, const QString &value) {
    HtmlGrid(target)->BorderColour = value;
}

void KeyEvenColour(const RKeyTarget &target, const QString &value) {
    Table(target).EvenColour = value;
}

void KeyOddColour(const RKeyTarget &target, const QString &value) {
    Table(target).OddColour = value;
}

void KeyColorLine(const RKeyTarget &target, const QString &value) {
    Table(target).StripeByRows = TextToBool(value, true);
}

// Despite its key name, "size_bordur" sets the spacing between cells.
void KeySizeBordur(const RKeyTarget &target, const QString &value) {
    Table(target).CellSpacing = StrToInt(value);
}

// Follows the same vocabulary: this is the width of the first column, and "width_row" gives
// ColWidth.
void KeyWidthOneRow(const RKeyTarget &target, const QString &value) {
    Table(target).FirstColWidth = StrToInt(value);
}

void KeyWidthRow(const RKeyTarget &target, const QString &value) {
    Table(target).ColWidth = StrToInt(value);
}

} // namespace

const TKeyTable &HtmlGridKeys() {
    // Built on the first call and shared by later ones. The names must be lower case to match what
    // ReadSectionKeys delivers.
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("width_table"), KeyWidthTable},
        {QStringLiteral("height_table"), KeyHeightTable},
        {QStringLiteral("center"), KeyCenter},
        {QStringLiteral("load"), KeyLoad},
        {QStringLiteral("line"), KeyLine},
        {QStringLiteral("row"), KeyRow},
        {QStringLiteral("color_bordur"), KeyBorderColour},
        {QStringLiteral("color_even"), KeyEvenColour},
        {QStringLiteral("color_noteven"), KeyOddColour},
        {QStringLiteral("color_line"), KeyColorLine},
        {QStringLiteral("size_bordur"), KeySizeBordur},
        {QStringLiteral("font_name"), KeyFontName},
        {QStringLiteral("font_size"), KeyFontSize},
        {QStringLiteral("width_one_row"), KeyWidthOneRow},
        {QStringLiteral("width_row"), KeyWidthRow},
    };
    return keys;
}
