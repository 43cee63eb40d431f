#include "skObjectFactory.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skEditBox.h"
#include "skLabel.h"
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
#include "skUseStract.h"

namespace {

const QString kDefaultTheme = QStringLiteral("default");

template <class T> QWidget *Plain(QWidget *parent, const QString &) {
    return new T(parent);
}

template <class T> QWidget *Themed(QWidget *parent, const QString &) {
    auto *control = new T(parent);
    SetThemeObject(control, kDefaultTheme);
    return control;
}

QWidget *Itself(QWidget *control) {
    return control;
}

QWidget *ScrollContent(QWidget *control) {
    return static_cast<TSkScrollBox *>(control)->Content();
}

template <class T, class Signal> void Wire(QWidget *control, TSkStract &stract, Signal signal) {
    auto *typed = static_cast<T *>(control);
    QObject::connect(typed, signal, &stract, [&stract, typed] { stract.ObjectClick(typed); });
}

template <class T> void WireClick(QWidget *control, TSkStract &stract) {
    Wire<T>(control, stract, &T::clicked);
}

template <class T> void WireDoubleClick(QWidget *control, TSkStract &stract) {
    Wire<T>(control, stract, &T::DoubleClicked);
}

void WireKeyUp(QWidget *control, TSkStract &stract) {
    auto *box = static_cast<TSkEditBox *>(control);
    QObject::connect(box, &TSkEditBox::KeyReleased, &stract,
                     [&stract, box](int key) { stract.ObjectKey(box, key); });
}

void WireSpinChange(QWidget *control, TSkStract &stract) {
    static_cast<TSkSpinEdit *>(control)->OnSpinChange = [&stract](TSkSpinEdit *spin) {
        stract.ObjectClick(spin);
    };
}

// A check box shows its name until a "caption" key says otherwise.
QWidget *NamedCheckBox(QWidget *parent, const QString &name) {
    auto *box = new TSkCheckBox(parent);
    box->setText(name);
    return box;
}

// The types whose controls exist. Each later control type adds its row here.
const RObjectType kTypes[] = {
    {"button", TKind::Button, Themed<TSkButton>, nullptr, WireClick<TSkButton>, false},
    {"sp_button", TKind::SpButton, Themed<TSkSpeedButton>, nullptr, WireClick<TSkSpeedButton>,
     false},
    {"panel", TKind::Panel, Themed<TSkPanel>, Itself, WireDoubleClick<TSkPanel>, false},
    {"parent_panel", TKind::ParentPanel, Plain<TParentPanel>, Itself, WireDoubleClick<TParentPanel>,
     true},
    {"split", TKind::Split, Themed<TSkSplitter>, nullptr, nullptr, false},
    {"label", TKind::Label, Themed<TSkLabel>, nullptr, nullptr, false},
    {"track_bar", TKind::TrackBar, Themed<TSkTrackBar>, nullptr, nullptr, false},
    {"scroll_box", TKind::ScrollBox, Themed<TSkScrollBox>, ScrollContent, nullptr, false},
    {"edit_box", TKind::EditBox, Plain<TSkEditBox>, nullptr, WireKeyUp, false},
    {"check_box", TKind::CheckBox, NamedCheckBox, nullptr, WireClick<TSkCheckBox>, false},
    {"r_button", TKind::RButton, Plain<TSkRadioButton>, nullptr, nullptr, false},
    {"progress_bar", TKind::ProgressBar, Plain<TSkProgressBar>, nullptr, nullptr, false},
    {"pic", TKind::Pic, Plain<TSkPic>, nullptr, nullptr, false},
    {"spin_edit", TKind::SpinEdit, Plain<TSkSpinEdit>, nullptr, WireSpinChange, true},
};

} // namespace

const RObjectType *FindObjectType(const QString &keyword) {
    for (const RObjectType &type : kTypes) {
        if (keyword == QLatin1String(type.keyword)) {
            return &type;
        }
    }
    return nullptr;
}
