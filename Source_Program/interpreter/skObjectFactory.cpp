/*
 * Describes how each control type of a description is created and connected to the interpreter. A
 * row of kTypes joins a keyword with functions that make the control, give its content widget,
 * wire its events and, for HTML grids, finish it; nullptr marks a step the type does not need.
 * FindObjectType hands out the row. The functions take plain QWidget pointers and cast them back
 * without a check, so all functions of one row must name the same control class.
 */
#include "skObjectFactory.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skComboBox.h"
#include "skDiagram.h"
#include "skEditBox.h"
#include "skFlash.h"
#include "skGif.h"
#include "skGrid.h"
#include "skHTML.h"
#include "skHtmlGrid.h"
#include "skImage.h"
#include "skLabel.h"
#include "skListBox.h"
#include "skListImg.h"
#include "skMedia.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPic.h"
#include "skProgressBar.h"
#include "skRButton.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skSplitter.h"
#include "skTrackBar.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"

namespace {

const QString kDefaultTheme = QStringLiteral("default");

// The unused second parameter is the object's name. It is there so that all makers have one
// signature, as NamedCheckBox does need the name.
template <class T> QWidget *Plain(QWidget *parent, const QString &) {
    return new T(parent);
}

// Like Plain, but the control also receives the default theme before it is returned.
template <class T> QWidget *Themed(QWidget *parent, const QString &) {
    auto *control = new T(parent);
    SetThemeObject(control, kDefaultTheme);
    return control;
}

// For controls that are their own content widget.
QWidget *Itself(QWidget *control) {
    return control;
}

// A scroll box keeps its content in an inner widget, so that one is returned instead of the box.
// The cast is valid only for the "scroll_box" row.
QWidget *ScrollContent(QWidget *control) {
    return static_cast<TSkScrollBox *>(control)->Content();
}

// The control's user event runs ObjectClick of the control.
template <class T, auto Signal> void WireClick(QWidget *control, TSkStract &stract) {
    auto *typed = static_cast<T *>(control);
    // The interpreter is the context object, so Qt cuts the connection when either side is
    // destroyed and the captured references are not used after that.
    QObject::connect(typed, Signal, &stract, [&stract, typed] { stract.ObjectClick(typed); });
}

void WireTreeEx(QWidget *control, TSkStract &stract) {
    auto *tree = static_cast<TSkTreeEx *>(control);
    // The extended tree reports three things: clicks, which go the common way, selected items and
    // pressed keys. The last two carry data that ObjectClick has no room for.
    WireClick<TSkTreeEx, &TSkTreeEx::Clicked>(tree, stract);
    QObject::connect(
        tree, &TSkTreeEx::ItemSelected, &stract,
        [&stract](TSkTreeEx *from, QTreeWidgetItem *item) { stract.ObjectSelect(from, item); });
    QObject::connect(tree, &TSkTreeEx::KeyDown, &stract,
                     [&stract](TSkTreeEx *from, int key) { stract.ObjectKey(from, key); });
}

void WireKeyUp(QWidget *control, TSkStract &stract) {
    auto *box = static_cast<TSkEditBox *>(control);
    // The signal brings only the key, so the box is captured to tell ObjectKey where it came from.
    QObject::connect(box, &TSkEditBox::KeyReleased, &stract,
                     [&stract, box](int key) { stract.ObjectKey(box, key); });
}

void WireSpinChange(QWidget *control, TSkStract &stract) {
    // This is a stored callback and not a Qt connection, so nothing removes it by itself: the
    // interpreter must still exist whenever the spin box calls it.
    static_cast<TSkSpinEdit *>(control)->OnSpinChange = [&stract](TSkSpinEdit *spin) {
        stract.ObjectClick(spin);
    };
}

// Panes, strips and players build their own action texts; they run as
// actions of the description, with no place on the screen and no sender (a
// command of the action may delete the control).
template <class T> void WireOwnActions(QWidget *control, TSkStract &stract) {
    // The control holds one such callback, so a second assignment replaces the first. The same
    // lifetime rule applies as for the spin box.
    static_cast<T *>(control)->OnControlAction = [&stract](const QString &action) {
        stract.RunAction(action);
    };
}

void WireMedia(QWidget *control, TSkStract &stract) {
    WireOwnActions<TSkMedia>(control, stract);
    // A media player also reports failures, which go to ShowError as text and run no action.
    static_cast<TSkMedia *>(control)->OnError = [&stract](const QString &message) {
        stract.ShowError(message);
    };
}

// A combo box starts with an empty text.
QWidget *EmptyComboBox(QWidget *parent, const QString &) {
    auto *box = new TSkComboBox(parent);
    box->clearEditText();
    return box;
}

// A check box shows its name until a "caption" key says otherwise.
QWidget *NamedCheckBox(QWidget *parent, const QString &name) {
    auto *box = new TSkCheckBox(parent);
    box->setText(name);
    return box;
}

// An HTML grid renders nothing while its keys are applied and then renders
// the table once.
QWidget *QuietHtmlGrid(QWidget *parent, const QString &) {
    auto *grid = new TskHtmlGrid(parent);
    // StartHtmlGrid has to follow once the keys are applied, or the automatic refresh stays off.
    grid->SetAutoRefresh(false);
    return grid;
}

// The last entry of the "html_grid" row, the only row that has one.
void StartHtmlGrid(QWidget *control) {
    static_cast<TskHtmlGrid *>(control)->SetAutoRefresh(true);
}

// The types whose controls exist. Each later control type adds its row here.
const RObjectType kTypes[] = {
    {"button", TKind::Button, Themed<TSkButton>, nullptr, WireClick<TSkButton, &TSkButton::clicked>,
     false},
    {"sp_button", TKind::SpButton, Themed<TSkSpeedButton>, nullptr,
     WireClick<TSkSpeedButton, &TSkSpeedButton::clicked>, false},
    {"panel", TKind::Panel, Themed<TSkPanel>, Itself, WireClick<TSkPanel, &TSkPanel::DoubleClicked>,
     false, true},
    {"parent_panel", TKind::ParentPanel, Plain<TParentPanel>, Itself,
     WireClick<TParentPanel, &TParentPanel::DoubleClicked>, true, true},
    {"split", TKind::Split, Themed<TSkSplitter>, nullptr, nullptr, false},
    {"label", TKind::Label, Themed<TSkLabel>, nullptr, nullptr, false, true},
    {"track_bar", TKind::TrackBar, Themed<TSkTrackBar>, nullptr, nullptr, false},
    {"tree", TKind::Tree, Themed<TSkTree>, nullptr, WireClick<TSkTree, &TSkTree::Clicked>, false},
    {"tree_ex", TKind::TreeEx, Plain<TSkTreeEx>, nullptr, WireTreeEx, false},
    {"list_box", TKind::ListBox, Themed<TSkListBox>, nullptr,
     WireClick<TSkListBox, &TSkListBox::DoubleClicked>, true},
    {"scroll_box", TKind::ScrollBox, Themed<TSkScrollBox>, ScrollContent, nullptr, false},
    {"edit_box", TKind::EditBox, Plain<TSkEditBox>, nullptr, WireKeyUp, false},
    {"check_box", TKind::CheckBox, NamedCheckBox, nullptr,
     WireClick<TSkCheckBox, &TSkCheckBox::clicked>, false},
    {"r_button", TKind::RButton, Plain<TSkRadioButton>, nullptr, nullptr, false},
    {"progress_bar", TKind::ProgressBar, Plain<TSkProgressBar>, nullptr, nullptr, false},
    {"combo_box", TKind::ComboBox, EmptyComboBox, nullptr,
     WireClick<TSkComboBox, &TSkComboBox::Changed>, false},
    {"pic", TKind::Pic, Plain<TSkPic>, nullptr, nullptr, false, true},
    {"spin_edit", TKind::SpinEdit, Plain<TSkSpinEdit>, nullptr, WireSpinChange, true},
    {"html", TKind::Html, Plain<TSkHtml>, nullptr, WireOwnActions<TSkHtml>, false},
    {"list_img", TKind::ListImg, Plain<TListImg>, nullptr, WireOwnActions<TListImg>, false},
    {"grid", TKind::Grid, Themed<TSkGrid>, nullptr, nullptr, false},
    {"html_grid", TKind::HtmlGrid, QuietHtmlGrid, nullptr, nullptr, false, false, StartHtmlGrid},
    {"image", TKind::Image, Plain<TSkImage>, nullptr, WireClick<TSkImage, &TSkImage::Clicked>,
     false},
    {"diagram", TKind::Diagram, Plain<TskDiagram>, nullptr, nullptr, false},
    {"flash", TKind::Flash, Plain<TSkFlash>, Itself, WireOwnActions<TSkFlash>, false},
    {"media", TKind::Media, Plain<TSkMedia>, nullptr, WireMedia, false},
    {"gif", TKind::Gif, Plain<TSkGif>, nullptr, nullptr, false, true},
};

} // namespace

// Compares the keyword exactly, including case, so "Button" does not find "button". An unknown
// keyword gives nullptr, which the caller must check. The result points into the static table: it
// stays valid while the program runs and must not be deleted.
const RObjectType *FindObjectType(const QString &keyword) {
    for (const RObjectType &type : kTypes) {
        if (keyword == QLatin1String(type.keyword)) {
            return &type;
        }
    }
    return nullptr;
}
