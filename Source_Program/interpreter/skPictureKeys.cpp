/*
 * These handlers turn the text values of an image's or a diagram's keys into settings of the
 * control. ImageKeys and DiagramKeys map key names to handlers, some local and some shared with
 * other types (action, anchor, hint). Each handler gets the control from the target, converts the
 * text and sets one property, so a table must be applied only to an object of its own type.
 */
#include "skPictureKeys.h"

#include "skDiagram.h"
#include "skForm.h"
#include "skImage.h"
#include "skPopMenu.h"
#include "skSharedKeys.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

// ---- image ----

void KeyLoad(const RKeyTarget &target, const QString &value) {
    // The whole value is passed as the picture's name, with no fields split off.
    KeyObject<TSkImage>(target)->LoadImage(value);
}

void KeyScale(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkImage>(target)->SetScale(TextToBool(value, false));
}

// Percentages: 150 is a factor of 1.5.
void KeyMaxScale(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkImage>(target)->SetMaxScale(StrToInt(value) / 100.0);
}

void KeyMinScale(const RKeyTarget &target, const QString &value) {
    // The divisor is a floating-point number so that fractions survive: 50 gives 0.5, where
    // integer division would give 0.
    KeyObject<TSkImage>(target)->SetMinScale(StrToInt(value) / 100.0);
}

void KeyCenter(const RKeyTarget &target, const QString &value) {
    // Without centring, the picture sits in the top left corner.
    KeyObject<TSkImage>(target)->setAlignment(
        TextToBool(value, false) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

// Unlike the types that always drag the window, a picture does so only when
// its section asks.
void KeyMove(const RKeyTarget &target, const QString &value) {
    // A false value attaches nothing, but it does not undo an earlier attachment either.
    if (TextToBool(value, false)) {
        target.stract.Window()->AttachDrag(KeyWidget(target));
    }
}

void KeyMenu(const RKeyTarget &target, const QString &value) {
    TSkPopMenu *menu = target.stract.GetPopMenu(value);
    auto *image = KeyObject<TSkImage>(target);
    if (menu == nullptr) {
        // Without a menu of that name the image keeps its context menu policy, and no signal is
        // connected.
        return;
    }
    // Qt emits customContextMenuRequested only under this policy, so the connection below depends
    // on it.
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context object: Qt drops the connection when either the image
    // or the menu is destroyed, so the lambda cannot run with a dead pointer. The position arrives
    // in image coordinates and popup needs screen coordinates, hence the mapping.
    QObject::connect(image, &QWidget::customContextMenuRequested, menu,
                     [image, menu](const QPoint &at) { menu->popup(image->mapToGlobal(at)); });
}

// ---- diagram ----

TskDiagram *Diagram(const RKeyTarget &target) {
    return KeyObject<TskDiagram>(target);
}

void KeyMax(const RKeyTarget &target, const QString &value) {
    Diagram(target)->SetMaxValue(StrToInt(value));
}

void KeyLineHeight(const RKeyTarget &target, const QString &value) {
    Diagram(target)->SetLineHeight(StrToInt(value));
}

void KeySeparatorColor(const RKeyTarget &target, const QString &value) {
    // The colours, the margin and the separator height are plain fields written directly, while
    // the maximum and the line height go through setters.
    Diagram(target)->SeparatorColor = ParseColor(value);
}

void KeyBarColor(const RKeyTarget &target, const QString &value) {
    Diagram(target)->BarColor = ParseColor(value);
}

void KeyCaptionFont(const RKeyTarget &target, const QString &value) {
    // One value describes both the font and its colour, so both fields are handed over to be
    // filled.
    SetFontFromString(Diagram(target)->CaptionFont, Diagram(target)->CaptionColor, value);
}

void KeyNumberFont(const RKeyTarget &target, const QString &value) {
    SetFontFromString(Diagram(target)->NumberFont, Diagram(target)->NumberColor, value);
}

void KeyMargin(const RKeyTarget &target, const QString &value) {
    Diagram(target)->Margin = StrToInt(value);
}

void KeySeparate(const RKeyTarget &target, const QString &value) {
    Diagram(target)->SeparatorHeight = StrToInt(value);
}

void KeyLoadValues(const RKeyTarget &target, const QString &value) {
    Diagram(target)->LoadFile(value);
}

} // namespace

const TKeyTable &ImageKeys() {
    // The table is built on the first call and shared by every image after that. The anchor key is
    // also among the common keys, so it runs a second time from here, after the sizes are set.
    static const TKeyTable keys = {
        {QStringLiteral("action"), KeyAction},      {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("load"), KeyLoad},          {QStringLiteral("scale"), KeyScale},
        {QStringLiteral("max_scale"), KeyMaxScale}, {QStringLiteral("min_scale"), KeyMinScale},
        {QStringLiteral("menu"), KeyMenu},          {QStringLiteral("center"), KeyCenter},
        {QStringLiteral("move"), KeyMove},
    };
    return keys;
}

const TKeyTable &DiagramKeys() {
    // The load key here reads the diagram's values from a file, unlike the image key of the same
    // name, which loads a picture.
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("hint"), KeyHint},
        {QStringLiteral("max"), KeyMax},
        {QStringLiteral("height_line"), KeyLineHeight},
        {QStringLiteral("color_separat"), KeySeparatorColor},
        {QStringLiteral("color_polosa"), KeyBarColor},
        {QStringLiteral("font_caption"), KeyCaptionFont},
        {QStringLiteral("font_number"), KeyNumberFont},
        {QStringLiteral("margin"), KeyMargin},
        {QStringLiteral("separate"), KeySeparate},
        {QStringLiteral("load"), KeyLoadValues},
    };
    return keys;
}
