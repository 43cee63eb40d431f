/*
 * Holds the handlers and tables for trees, extended trees, combo boxes and list boxes. A handler
 * casts the target to its control type, converts the text and calls one setter; what several
 * controls share, such as anchors, actions, sizes and skins, comes from the shared handlers. The
 * same key name can stand in several tables with a different handler behind it, because the
 * unchecked cast must match the type of the control.
 */
#include "skListKeys.h"

#include "skComboBox.h"
#include "skHtmlKeys.h"
#include "skListBox.h"
#include "skSharedKeys.h"
#include "skSpeedButton.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

// ---- trees ----

void KeyTreeLoad(const RKeyTarget &target, const QString &value) {
    // TSkTree and TSkTreeEx have separate LoadTree methods, so "load" needs one handler for each
    // tree type.
    KeyObject<TSkTree>(target)->LoadTree(value);
}

void KeyTreeBorder(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTree>(target)->SetBorder(TextToBool(value, true));
}

void KeyOpenBlock(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTree>(target)->SetOpenBlock(TextToBool(value, false));
}

void KeyTreeColor(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTree>(target)->SetBackgroundColor(ParseColor(value));
}

void KeySelectColor(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTree>(target)->SetSelectColor(ParseColor(value));
}

void KeySelectFont(const RKeyTarget &target, const QString &value) {
    TSkTree *tree = KeyObject<TSkTree>(target);
    // SetFontFromString changes the font and colour it is given, so the present ones are fetched
    // first as its starting values and both are handed back together afterwards.
    QFont font = tree->SelectFont();
    QColor color = tree->SelectFontColor();
    SetFontFromString(font, color, value);
    tree->SetSelectFont(font, color);
}

void KeyNextButton(const RKeyTarget &target, const QString &value) {
    // A name without a speed button leaves the tree's present button in place instead of clearing
    // it.
    if (TSkSpeedButton *button = target.stract.GetSpButton(value)) {
        KeyObject<TSkTree>(target)->SetNextButton(button);
    }
}

void KeyPrevButton(const RKeyTarget &target, const QString &value) {
    // Works as KeyNextButton does, for the opposite direction.
    if (TSkSpeedButton *button = target.stract.GetSpButton(value)) {
        KeyObject<TSkTree>(target)->SetPrevButton(button);
    }
}

// ---- extended trees ----

// Only nodes made after it get check boxes, so it comes before "load".
void KeyShowChecks(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTreeEx>(target)->ShowCheckBoxes = TextToBool(value, true);
}

void KeyTreeExLoad(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTreeEx>(target)->LoadTree(value);
}

void KeyTreeExBorder(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTreeEx>(target)->SetBorder(TextToBool(value, true));
}

// TKeyHandler is a plain function pointer and cannot carry extra data. Making the colour part a
// template argument gives each colour key a function of its own from this one body.
template <TSkTreeEx::TColorPart Part>
void KeyTreeExColor(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkTreeEx>(target)->SetColor(Part, ParseColor(value));
}

// ---- combo boxes and list boxes ----

void KeyComboLoad(const RKeyTarget &target, const QString &value) {
    auto *box = KeyObject<TSkComboBox>(target);
    box->LoadList(value);
    // Must follow LoadList, since there is no entry to choose before it. With an empty list
    // QComboBox stays at index -1.
    box->setCurrentIndex(0);
}

void KeyReadOnly(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkComboBox>(target)->SetReadOnly(TextToBool(value, false));
}

void KeyCountLine(const RKeyTarget &target, const QString &value) {
    // The count is raised to at least 1: "0" and "-3" both give one visible line, while "12" stays
    // 12.
    KeyObject<TSkComboBox>(target)->setMaxVisibleItems(std::max(StrToInt(value), 1));
}

void KeyListLoad(const RKeyTarget &target, const QString &value) {
    // Unlike KeyComboLoad, this sets no current row afterwards.
    KeyObject<TSkListBox>(target)->LoadList(value);
}

void KeyMultiSelect(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkListBox>(target)->SetMultiSelect(TextToBool(value, false));
}

} // namespace

// "link_html" is handled by KeyTreeLinkHtml, which casts to TSkTree. The extended tree has its own
// variant, so rows cannot be copied freely between the two tree tables.
const TKeyTable &TreeKeys() {
    static const TKeyTable table = {
        {QStringLiteral("min_width"), KeyMinWidth},
        {QStringLiteral("min_height"), KeyMinHeight},
        {QStringLiteral("max_width"), KeyMaxWidth},
        {QStringLiteral("max_height"), KeyMaxHeight},
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("action"), KeyAction},
        {QStringLiteral("font"), KeyFont},
        {QStringLiteral("load"), KeyTreeLoad},
        {QStringLiteral("bordur"), KeyTreeBorder},
        {QStringLiteral("open_block"), KeyOpenBlock},
        {QStringLiteral("color"), KeyTreeColor},
        {QStringLiteral("color_select"), KeySelectColor},
        {QStringLiteral("font_select"), KeySelectFont},
        {QStringLiteral("link_html"), KeyTreeLinkHtml},
        {QStringLiteral("but_next"), KeyNextButton},
        {QStringLiteral("but_prev"), KeyPrevButton},
        {QStringLiteral("skin"), KeySkin},
    };
    return table;
}

// The colours here are spread over six keys, one for each part used, where the plain tree has
// "color" and "color_select". There is no "font" or "skin" key, and a key missing from a table has
// no handler.
const TKeyTable &TreeExKeys() {
    using Part = TSkTreeEx::TColorPart;
    static const TKeyTable table = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("action"), KeyAction},
        {QStringLiteral("load"), KeyTreeExLoad},
        {QStringLiteral("min_width"), KeyMinWidth},
        {QStringLiteral("min_height"), KeyMinHeight},
        {QStringLiteral("color_bg"), KeyTreeExColor<Part::Background>},
        {QStringLiteral("color_bg_select"), KeyTreeExColor<Part::SelectedBackground>},
        {QStringLiteral("color_text"), KeyTreeExColor<Part::Text>},
        {QStringLiteral("color_text_select"), KeyTreeExColor<Part::SelectedText>},
        {QStringLiteral("color_track"), KeyTreeExColor<Part::Track>},
        {QStringLiteral("color_scroll"), KeyTreeExColor<Part::ScrollBars>},
        {QStringLiteral("check"), KeyShowChecks},
        {QStringLiteral("bordur"), KeyTreeExBorder},
        {QStringLiteral("link_html"), KeyTreeExLinkHtml},
    };
    return table;
}

// "skin" goes to KeySkinWithFile here, while trees and list boxes use KeySkin.
const TKeyTable &ComboBoxKeys() {
    static const TKeyTable table = {
        {QStringLiteral("anchor"), KeyAnchor},        {QStringLiteral("action"), KeyAction},
        {QStringLiteral("count_line"), KeyCountLine}, {QStringLiteral("load"), KeyComboLoad},
        {QStringLiteral("read_only"), KeyReadOnly},   {QStringLiteral("skin"), KeySkinWithFile},
    };
    return table;
}

// These handlers cast to TSkListBox, apart from the shared ones, so the table must not be used for
// a combo box although both have "load".
const TKeyTable &ListBoxKeys() {
    static const TKeyTable table = {
        {QStringLiteral("anchor"), KeyAnchor}, {QStringLiteral("action"), KeyAction},
        {QStringLiteral("load"), KeyListLoad}, {QStringLiteral("multiselect"), KeyMultiSelect},
        {QStringLiteral("skin"), KeySkin},
    };
    return table;
}
