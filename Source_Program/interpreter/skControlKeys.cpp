#include "skControlKeys.h"

#include "skControl.h"
#include "skLabel.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "skValues.h"

#include <QAbstractButton>

namespace {

QWidget *Widget(const RKeyTarget &target) {
    return static_cast<QWidget *>(target.object);
}

// ---- keys several types share ----

void KeyAction(const RKeyTarget &target, const QString &value) {
    if (auto *control = dynamic_cast<TSkControl *>(target.object)) {
        control->ActionText = value;
    }
}

// The place is computed again with the sizes the common keys have set.
void KeyAnchor(const RKeyTarget &target, const QString &value) {
    ApplyAnchorText(Widget(target), value);
}

void KeyHint(const RKeyTarget &target, const QString &value) {
    Widget(target)->setToolTip(value);
}

void KeyFont(const RKeyTarget &target, const QString &value) {
    ApplyFontText(Widget(target), value);
}

void KeyCaption(const RKeyTarget &target, const QString &value) {
    if (auto *label = qobject_cast<TSkLabel *>(target.object)) {
        label->SetFullCaption(value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target.object)) {
        button->setText(value);
        if (auto *speed = qobject_cast<TSkSpeedButton *>(button);
            speed && !speed->icon().isNull()) {
            speed->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

// Field 1: the control's theme object.
void KeySkin(const RKeyTarget &target, const QString &value) {
    const QString theme = GetStarField(value, 1);
    if (!theme.isEmpty()) {
        SetThemeObject(Widget(target), theme);
    }
}

// Field 1 as KeySkin; field 2 a skin file, linked to the control only when this
// key registers it first.
void KeySkinWithFile(const RKeyTarget &target, const QString &value) {
    KeySkin(target, value);
    const QString file = GetStarField(value, 2);
    if (target.stract.Skins().AddSkin(file)) {
        target.stract.Skins().FindSkin(file)->LinkTo(Widget(target));
    }
}

const TKeyTable kButton = {
    {QStringLiteral("anchor"), KeyAnchor},   {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},       {QStringLiteral("font"), KeyFont},
    {QStringLiteral("caption"), KeyCaption}, {QStringLiteral("skin"), KeySkinWithFile},
};
const TKeyTable kSpeedButton = {
    {QStringLiteral("anchor"), KeyAnchor},   {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},       {QStringLiteral("font"), KeyFont},
    {QStringLiteral("caption"), KeyCaption}, {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kPanel = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kParentPanel = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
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
    {QStringLiteral("anchor"), KeyAnchor},   {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},       {QStringLiteral("font"), KeyFont},
    {QStringLiteral("caption"), KeyCaption}, {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kEditBox = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
};
const TKeyTable kCheckButton = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("action"), KeyAction},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("caption"), KeyCaption},
};
const TKeyTable kProgressBar = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("hint"), KeyHint},
};
const TKeyTable kScrollBox = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("skin"), KeySkin},
};
const TKeyTable kSpinEdit = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("hint"), KeyHint},
    {QStringLiteral("action"), KeyAction},
};
const TKeyTable kPic = {
    {QStringLiteral("anchor"), KeyAnchor},
    {QStringLiteral("skin"), KeySkin},
};

// One row per control type; each later type adds its row.
const QHash<QString, const TKeyTable *> kTables = {
    {QStringLiteral("button"), &kButton},
    {QStringLiteral("sp_button"), &kSpeedButton},
    {QStringLiteral("panel"), &kPanel},
    {QStringLiteral("parent_panel"), &kParentPanel},
    {QStringLiteral("split"), &kSplit},
    {QStringLiteral("track_bar"), &kTrackBar},
    {QStringLiteral("label"), &kLabel},
    {QStringLiteral("edit_box"), &kEditBox},
    {QStringLiteral("check_box"), &kCheckButton},
    {QStringLiteral("r_button"), &kCheckButton},
    {QStringLiteral("progress_bar"), &kProgressBar},
    {QStringLiteral("scroll_box"), &kScrollBox},
    {QStringLiteral("spin_edit"), &kSpinEdit},
    {QStringLiteral("pic"), &kPic},
};

} // namespace

const TKeyTable *ControlKeyTable(const QString &type) {
    return kTables.value(type, nullptr);
}
