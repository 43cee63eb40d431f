/*
 * Maps a control type's keyword to the table of keys a description may set on that type, and holds
 * the handlers particular to buttons, panels, labels, edit boxes, check boxes and spin edits. A
 * handler gets the target and the key's text, converts the text where needed and hands the result
 * to the control. ControlKeyTable looks the type up in a map that Tables builds on its first call;
 * its rows point at tables defined here or at tables other units give out by reference. A handler
 * that asks KeyObject for a class belongs only in tables of types whose control has that class.
 */
#include "skControlKeys.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skEditBox.h"
#include "skGridKeys.h"
#include "skHtmlGridKeys.h"
#include "skHtmlKeys.h"
#include "skLabel.h"
#include "skListKeys.h"
#include "skMediaKeys.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPictureKeys.h"
#include "skPopMenu.h"
#include "skRButton.h"
#include "skScrollBox.h"
#include "skSharedKeys.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skTreeView.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uUtils.h"

namespace {

// ---- buttons ----

void KeyButtonTextAlign(const RKeyTarget &target, const QString &value) {
    // Labels have a "text_align" key too, but with a handler of its own: the button takes the
    // parsed value as it is, while a label has a vertical alignment to keep.
    KeyObject<TSkButton>(target)->SetTextAlign(ParseTextAlign(value));
}

void KeyButtonWordWrap(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkButton>(target)->SetWordWrap(TextToBool(value, false));
}

// A transparent control lets its parent show around what it draws; an opaque
// one fills its rectangle first.
void KeyTransparent(const RKeyTarget &target, const QString &value) {
    // The flag is inverted: a true value turns the background fill off. KeyWidget is enough here,
    // since the call belongs to QWidget, so "button" and "sp_button" share this handler.
    KeyWidget(target)->setAutoFillBackground(!TextToBool(value, true));
}

void KeyGlyph(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkSpeedButton>(target)->LoadGlyph(value);
}

void KeyHintDown(const RKeyTarget &target, const QString &value) {
    // Only stores the text; the hint now on the button is not touched here. KeyHintUp does the
    // same for its own field.
    KeyObject<TSkSpeedButton>(target)->HintDown = value;
}

void KeyHintUp(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkSpeedButton>(target)->HintUp = value;
}

void KeyGroup(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkSpeedButton>(target)->GroupIndex = StrToInt(value);
}

void KeyNextTree(const RKeyTarget &target, const QString &value) {
    // The tree is looked up when the key is applied, so it must exist by then; a name that finds
    // none leaves the button unlinked without an error from here. The link is kept on the tree's
    // side: the tree is given the button, not the button the tree.
    if (TSkTree *tree = target.stract.GetTree(value)) {
        tree->SetNextButton(KeyObject<TSkSpeedButton>(target));
    }
}

void KeyPrevTree(const RKeyTarget &target, const QString &value) {
    if (TSkTree *tree = target.stract.GetTree(value)) {
        tree->SetPrevButton(KeyObject<TSkSpeedButton>(target));
    }
}

void KeyDown(const RKeyTarget &target, const QString &value) {
    auto *button = KeyObject<TSkSpeedButton>(target);
    // The field is set first and then passed on, so that Pressed and the state given to SetDown
    // come from one conversion and agree.
    button->Pressed = TextToBool(value, false);
    button->SetDown(button->Pressed);
}

void KeyDropMenu(const RKeyTarget &target, const QString &value) {
    // Here the link runs the other way than for trees: the button is given the menu. A name that
    // finds no menu leaves the button's present menu as it was.
    if (TSkPopMenu *menu = target.stract.GetPopMenu(value)) {
        KeyObject<TSkSpeedButton>(target)->SetDropMenu(menu);
    }
}

// ---- panels and boxes ----

void KeyVisibleEx(const RKeyTarget &target, const QString &value) {
    // Not a plain setting of the visibility: a true value calls ToggleVisible, so the outcome
    // depends on the panel's state before, and a false value does nothing rather than hide the
    // panel.
    if (TextToBool(value, true)) {
        KeyObject<TSkPanelBase>(target)->ToggleVisible();
    }
}

void KeyPanelColor(const RKeyTarget &target, const QString &value) {
    SetSurfaceColor(KeyWidget(target), ParseColor(value));
}

void KeyScrollColor(const RKeyTarget &target, const QString &value) {
    auto *box = KeyObject<TSkScrollBox>(target);
    const QColor color = ParseColor(value);
    // Both surfaces need the colour: the content covers just its own rectangle, and the viewport
    // shows wherever the content does not reach. Colouring one alone could leave two shades in the
    // box.
    SetSurfaceColor(box->viewport(), color);
    SetSurfaceColor(box->Content(), color);
}

// ---- labels ----

void KeyUrl(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkLabel>(target)->SetUrlStyle(TextToBool(value, false));
}

void KeyCutLength(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkLabel>(target)->SetCutLength(TextToBool(value, false));
}

void KeyLabelTextAlign(const RKeyTarget &target, const QString &value) {
    auto *label = KeyObject<TSkLabel>(target);
    // setAlignment replaces the whole value, so the vertical part is masked out of the old one and
    // joined to the new horizontal part. A label at AlignLeft | AlignVCenter given AlignRight ends
    // at AlignRight | AlignVCenter; without the mask it would lose AlignVCenter.
    label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | ParseTextAlign(value));
}

void KeyLabelWordWrap(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkLabel>(target)->setWordWrap(TextToBool(value, false));
}

void KeyAutoSize(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkLabel>(target)->SetAutoSize(TextToBool(value, false));
}

// ---- edit boxes, check boxes, spin edits ----

void KeyOnlyNumber(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkEditBox>(target)->SetOnlyNumber(TextToBool(value, false));
}

void KeyMinLink(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkEditBox>(target)->SetMinLink(target.stract.GetEditBox(value));
}

void KeyCheck(const RKeyTarget &target, const QString &value) {
    // Asks for the Qt base class, so that one handler serves both "check_box" and "r_button".
    // setChecked emits toggled when the state changes but not clicked, so code connected to
    // clicked does not run while a description is applied.
    KeyObject<QAbstractButton>(target)->setChecked(TextToBool(value, false));
}

void KeyEnableControl(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkCheckBox>(target)->SetEnableControls(value);
}

void KeySpinMax(const RKeyTarget &target, const QString &value) {
    // The two bounds arrive as separate keys in file order, so while the first is being set the
    // other still has its earlier value.
    KeyObject<TSkSpinEdit>(target)->SetSpinMax(StrToInt(value));
}

void KeySpinMin(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkSpinEdit>(target)->SetSpinMin(StrToInt(value));
}

// ---- the tables ----

const TKeyTable kButton = {
    {QStringLiteral("text_align"), KeyButtonTextAlign},
    {QStringLiteral("transparent"), KeyTransparent},
    {QStringLiteral("word_wrap"), KeyButtonWordWrap},
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("font"), KeyFont},
    {QStringLiteral("caption"), KeyCaption},
    {QStringLiteral("skin"), KeySkinWithFile},
};
// "skin" goes to KeySkin here, whereas "button" uses KeySkinWithFile for the same key; the two
// rows are not interchangeable.
const TKeyTable kSpeedButton = {
    {QStringLiteral("bmp"), KeyGlyph},
    {QStringLiteral("transparent"), KeyTransparent},
    {QStringLiteral("hint_down"), KeyHintDown},
    {QStringLiteral("hint_up"), KeyHintUp},
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("font"), KeyFont},
    {QStringLiteral("caption"), KeyCaption},
    {QStringLiteral("group"), KeyGroup},
    {QStringLiteral("but_next_tree"), KeyNextTree},
    {QStringLiteral("but_prev_tree"), KeyPrevTree},
    {QStringLiteral("down"), KeyDown},
    {QStringLiteral("menu"), KeyDropMenu},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kPanel = {
    {QStringLiteral("visible_ex"), KeyVisibleEx},
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("min_width"), KeyMinWidth},
    {QStringLiteral("max_width"), KeyMaxWidth},
    {QStringLiteral("min_height"), KeyMinHeight},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kParentPanel = {
    {QStringLiteral("anchor"), KeyAnchor},      {QStringLiteral("action"), KeyAction},
    {QStringLiteral("min_width"), KeyMinWidth}, {QStringLiteral("min_height"), KeyMinHeight},
    {QStringLiteral("max_width"), KeyMaxWidth}, {QStringLiteral("color"), KeyPanelColor},
};
const TKeyTable kSplit = {
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kTrackBar = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kLabel = {
    {QStringLiteral("url"), KeyUrl},
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("font"), KeyFont},
    {QStringLiteral("cut_length"), KeyCutLength},
    {QStringLiteral("caption"), KeyCaption},
    {QStringLiteral("text_align"), KeyLabelTextAlign},
    {QStringLiteral("word_wrap"), KeyLabelWordWrap},
    {QStringLiteral("auto_size"), KeyAutoSize},
    {QStringLiteral("html_title"), KeyLabelHtmlTitle},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kEditBox = {
    {QStringLiteral("anchor"), KeyAnchor},    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},        {QStringLiteral("only_number"), KeyOnlyNumber},
    {QStringLiteral("min_link"), KeyMinLink},
};
const TKeyTable kCheckBox = {
    {QStringLiteral("anchor"), KeyAnchor}, {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},     {QStringLiteral("caption"), KeyCaption},
    {QStringLiteral("check"), KeyCheck},   {QStringLiteral("enable_control"), KeyEnableControl},
};
// The keys of a check box without "enable_control", whose handler asks for a TSkCheckBox.
const TKeyTable kRadioButton = {
    {QStringLiteral("anchor"), KeyAnchor}, {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},     {QStringLiteral("caption"), KeyCaption},
    {QStringLiteral("check"), KeyCheck},
};
const TKeyTable kProgressBar = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("hint"), KeyHint},
};
const TKeyTable kScrollBox = {
    {QStringLiteral("color"), KeyScrollColor},
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kSpinEdit = {
    {QStringLiteral("anchor"), KeyAnchor}, {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("action"), KeyAction}, {QStringLiteral("max"), KeySpinMax},
    {QStringLiteral("min"), KeySpinMin},
};
const TKeyTable kPic = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("skin"), KeySkin},
};

// One row per control type; each later type adds its row.
const QHash<QString, const TKeyTable *> &Tables() {
    // Built once, on the first call, and kept to the end of the program. The rows hold addresses,
    // not copies, so a function such as TreeKeys must return a reference to a table that lives as
    // long. A keyword entered twice would keep its later row.
    static const QHash<QString, const TKeyTable *> tables = {
        {QStringLiteral("button"), &kButton},
        {QStringLiteral("sp_button"), &kSpeedButton},
        {QStringLiteral("panel"), &kPanel},
        {QStringLiteral("parent_panel"), &kParentPanel},
        {QStringLiteral("split"), &kSplit},
        {QStringLiteral("track_bar"), &kTrackBar},
        {QStringLiteral("label"), &kLabel},
        {QStringLiteral("edit_box"), &kEditBox},
        {QStringLiteral("check_box"), &kCheckBox},
        {QStringLiteral("r_button"), &kRadioButton},
        {QStringLiteral("progress_bar"), &kProgressBar},
        {QStringLiteral("scroll_box"), &kScrollBox},
        {QStringLiteral("spin_edit"), &kSpinEdit},
        {QStringLiteral("pic"), &kPic},
        {QStringLiteral("tree"), &TreeKeys()},
        {QStringLiteral("tree_ex"), &TreeExKeys()},
        {QStringLiteral("combo_box"), &ComboBoxKeys()},
        {QStringLiteral("list_box"), &ListBoxKeys()},
        {QStringLiteral("html"), &HtmlKeys()},
        {QStringLiteral("list_img"), &ListImgKeys()},
        {QStringLiteral("grid"), &GridKeys()},
        {QStringLiteral("html_grid"), &HtmlGridKeys()},
        {QStringLiteral("image"), &ImageKeys()},
        {QStringLiteral("diagram"), &DiagramKeys()},
        {QStringLiteral("flash"), &FlashKeys()},
        {QStringLiteral("media"), &MediaKeys()},
        {QStringLiteral("gif"), &GifKeys()},
    };
    return tables;
}

} // namespace

// The lookup compares case, so the caller lowers the keyword first: "panel" gives kPanel, "Panel"
// gives null. Callers must expect null, and a lookup that fails adds nothing to the map.
const TKeyTable *ControlKeyTable(const QString &type) {
    return Tables().value(type, nullptr);
}
