/*
 * Translates description keys into calls on HTML panes and thumbnail strips. Handlers that only
 * one table here needs stay in the unnamed namespace, while the font and link handlers at the end
 * are shared with the tables of other controls. A link between a pane and a tree or label can be
 * described from either side: the pane's key names the partner, or the partner's key names the
 * pane. Both ways end in the same setter of the pane.
 */
#include "skHtmlKeys.h"

#include "skButton.h"
#include "skForm.h"
#include "skHTML.h"
#include "skLabel.h"
#include "skListImg.h"
#include "skPopMenu.h"
#include "skSharedKeys.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

// ---- panes ----

void KeyMoveCursor(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetMoveCursor(TextToBool(value, false));
}

void KeyHtmlLoad(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->LoadHtmlFile(value);
}

void KeyHtmlMenu(const RKeyTarget &target, const QString &value) {
    // An unknown menu name leaves the pane's context menu policy as it was.
    TSkPopMenu *menu = target.stract.GetPopMenu(value);
    if (menu == nullptr) {
        return;
    }
    auto *pane = KeyObject<TSkHtml>(target);
    // Qt emits customContextMenuRequested only under this policy, so without it the connection
    // below would never fire.
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object of the connection, so Qt drops the connection when the menu
    // is destroyed and the lambda cannot run with a dead pointer. popup() expects a screen
    // position, hence mapToGlobal.
    QObject::connect(pane, &QWidget::customContextMenuRequested, menu,
                     [pane, menu](const QPoint &at) { menu->popup(pane->mapToGlobal(at)); });
}

void KeyHtmlColor(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetDefaultBackground(ParseColor(value));
}

// The value names the tree. KeyTreeExLinkHtml makes the same link starting from the tree's
// section.
void KeyLinkTreeEx(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetLinkTreeEx(target.stract.GetTreeEx(value));
}

void KeyLinkTree(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetLinkTree(target.stract.GetTree(value));
}

// The counterpart of KeyLabelHtmlTitle, where the label names the pane.
void KeyLabelTitle(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetTitleLabel(target.stract.GetLabel(value));
}

// The press lands on the browser's viewport, which drags the window too.
void KeyHtmlMove(const RKeyTarget &target, const QString &value) {
    // Only a true value acts. A false one does not detach a drag that was attached before.
    if (TextToBool(value, false)) {
        auto *pane = KeyObject<TSkHtml>(target);
        target.stract.Window()->AttachDrag(pane);
        target.stract.Window()->AttachDrag(pane->viewport());
    }
}

// ---- strips ----

void KeyStripLoad(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->LoadList(value);
}

void KeyNextGif(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetNextArrow(value);
}

void KeyPrevGif(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetPrevArrow(value);
}

// Internal linkage keeps this handler apart from the KeyCenter of the HTML grid table, which acts
// on another type.
void KeyCenter(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetCentered(TextToBool(value, false));
}

void KeyScroll(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetScroll(TextToBool(value, true));
}

void KeyStripColor(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetStripColor(ParseColor(value));
}

// Strips take ordinary buttons from GetButton, whereas the tree keys of the same name look up
// speed buttons.
void KeyNextButton(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetNextButton(target.stract.GetButton(value));
}

void KeyPrevButton(const RKeyTarget &target, const QString &value) {
    KeyObject<TListImg>(target)->SetPrevButton(target.stract.GetButton(value));
}

} // namespace

// "load" and "color" also occur in the strip table with other handlers, so a section must be
// looked up in the table of its own control type.
const TKeyTable &HtmlKeys() {
    static const TKeyTable table = {
        {QStringLiteral("anchor"), KeyAnchor},           {QStringLiteral("action"), KeyAction},
        {QStringLiteral("move_cursor"), KeyMoveCursor},  {QStringLiteral("load"), KeyHtmlLoad},
        {QStringLiteral("menu"), KeyHtmlMenu},           {QStringLiteral("color"), KeyHtmlColor},
        {QStringLiteral("link_tree_ex"), KeyLinkTreeEx}, {QStringLiteral("link_tree"), KeyLinkTree},
        {QStringLiteral("label_title"), KeyLabelTitle},  {QStringLiteral("font_name"), KeyFontName},
        {QStringLiteral("font_size"), KeyFontSize},      {QStringLiteral("min_width"), KeyMinWidth},
        {QStringLiteral("min_height"), KeyMinHeight},    {QStringLiteral("move"), KeyHtmlMove},
    };
    return table;
}

// The strip handlers cast to TListImg without a check, so this table fits no other control.
const TKeyTable &ListImgKeys() {
    static const TKeyTable table = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("action"), KeyAction},
        {QStringLiteral("hint"), KeyHint},
        {QStringLiteral("load"), KeyStripLoad},
        {QStringLiteral("next_gif"), KeyNextGif},
        {QStringLiteral("prev_gif"), KeyPrevGif},
        {QStringLiteral("center"), KeyCenter},
        {QStringLiteral("scroll"), KeyScroll},
        {QStringLiteral("color"), KeyStripColor},
        {QStringLiteral("next_button"), KeyNextButton},
        {QStringLiteral("prev_button"), KeyPrevButton},
    };
    return table;
}

// HTML grids use this handler too, so the cast relies on TskHtmlGrid being a kind of TSkHtml.
void KeyFontName(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetDefaultFontName(value);
}

// A text that is not a number raises the conversion error of StrToInt before the pane is touched.
void KeyFontSize(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkHtml>(target)->SetDefaultFontSize(StrToInt(value));
}

// Here the roles are turned round: the target is the tree and the value names the pane. If no such
// pane is found, the tree stays unlinked and no error is raised.
void KeyTreeLinkHtml(const RKeyTarget &target, const QString &value) {
    if (TSkHtml *pane = target.stract.GetHtml(value)) {
        pane->SetLinkTree(KeyObject<TSkTree>(target));
    }
}

// Needs its own handler because the extended tree is a different type and fills a different link
// of the pane.
void KeyTreeExLinkHtml(const RKeyTarget &target, const QString &value) {
    if (TSkHtml *pane = target.stract.GetHtml(value)) {
        pane->SetLinkTreeEx(KeyObject<TSkTreeEx>(target));
    }
}

// The target label becomes the title label of the named pane.
void KeyLabelHtmlTitle(const RKeyTarget &target, const QString &value) {
    if (TSkHtml *pane = target.stract.GetHtml(value)) {
        pane->SetTitleLabel(KeyObject<TSkLabel>(target));
    }
}
