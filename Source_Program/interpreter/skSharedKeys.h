#pragma once

// Key handlers that several control types share ("action", "anchor", "hint",
// "font", "caption", "skin", the size constraints), and the conversions of
// their values.

#include "skKeyTable.h"

class QWidget;
class TSkStract;

QWidget *KeyWidget(const RKeyTarget &target);

void KeyAction(const RKeyTarget &target, const QString &value);
// The place is computed again with the sizes the common keys have set.
void KeyAnchor(const RKeyTarget &target, const QString &value);
void KeyHint(const RKeyTarget &target, const QString &value);
void KeyFont(const RKeyTarget &target, const QString &value);
void KeyCaption(const RKeyTarget &target, const QString &value);
// Field 1: the control's theme object.
void KeySkin(const RKeyTarget &target, const QString &value);
// Field 1 as KeySkin; field 2 a skin file, linked to the control only when
// this key registers it first.
void KeySkinWithFile(const RKeyTarget &target, const QString &value);
void KeyMinWidth(const RKeyTarget &target, const QString &value);
void KeyMaxWidth(const RKeyTarget &target, const QString &value);
void KeyMinHeight(const RKeyTarget &target, const QString &value);
void KeyMaxHeight(const RKeyTarget &target, const QString &value);
