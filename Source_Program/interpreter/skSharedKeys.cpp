/*
 * Handlers shared by the key tables of several control types. Each takes the control from the
 * target, converts the value and sets one property; where the control's class matters, a failed
 * cast makes the key do nothing. The skin handlers also use the interpreter's skin registry.
 */
#include "skSharedKeys.h"

#include "skControl.h"
#include "skLabel.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "skValues.h"
#include "uLimits.h"
#include "uUtils.h"

#include <QAbstractButton>

QWidget *KeyWidget(const RKeyTarget &target) {
    return KeyObject<QWidget>(target);
}

void KeyAction(const RKeyTarget &target, const QString &value) {
    // An object that is not a TSkControl has no place for the action text and ignores the key.
    if (auto *control = dynamic_cast<TSkControl *>(target.object)) {
        control->ActionText = value;
    }
}

void KeyAnchor(const RKeyTarget &target, const QString &value) {
    ApplyAnchorText(KeyWidget(target), value);
}

void KeyHint(const RKeyTarget &target, const QString &value) {
    KeyWidget(target)->setToolTip(value);
}

void KeyFont(const RKeyTarget &target, const QString &value) {
    ApplyFontText(KeyWidget(target), value);
}

void KeyCaption(const RKeyTarget &target, const QString &value) {
    if (auto *label = qobject_cast<TSkLabel *>(target.object)) {
        label->SetFullCaption(value);
    } else if (auto *button = qobject_cast<QAbstractButton *>(target.object)) {
        button->setText(value);
        // The text is put beside the icon only if the button already has one when this key runs,
        // so an icon set later is not taken into account here.
        if (auto *speed = qobject_cast<TSkSpeedButton *>(button);
            speed && !speed->icon().isNull()) {
            speed->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        }
    }
}

void KeySkin(const RKeyTarget &target, const QString &value) {
    // The theme object is field 1 here, whereas the window's skin key has the file there and the
    // theme in field 2.
    const QString theme = GetStarField(value, 1);
    if (!theme.isEmpty()) {
        SetThemeObject(KeyWidget(target), theme);
    }
}

void KeySkinWithFile(const RKeyTarget &target, const QString &value) {
    KeySkin(target, value);
    const QString file = GetStarField(value, 2);
    // True only on the first registration of that file name, which also guarantees that FindSkin
    // returns a link. Later controls naming the same file get just their theme object.
    if (target.stract.Skins().AddSkin(file)) {
        target.stract.Skins().FindSkin(file)->LinkTo(KeyWidget(target));
    }
}

void KeyMinWidth(const RKeyTarget &target, const QString &value) {
    KeyWidget(target)->setMinimumWidth(ClampExtent(StrToInt(value)));
}

void KeyMaxWidth(const RKeyTarget &target, const QString &value) {
    KeyWidget(target)->setMaximumWidth(ClampExtent(StrToInt(value)));
}

void KeyMinHeight(const RKeyTarget &target, const QString &value) {
    KeyWidget(target)->setMinimumHeight(ClampExtent(StrToInt(value)));
}

void KeyMaxHeight(const RKeyTarget &target, const QString &value) {
    KeyWidget(target)->setMaximumHeight(ClampExtent(StrToInt(value)));
}
