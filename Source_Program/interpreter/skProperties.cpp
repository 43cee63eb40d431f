/*
 * ApplyProperties turns the keys of one description section into calls on its object, in two
 * passes over the same key list. ApplyKey looks a key up in the table of the current pass, so a
 * key present in both tables runs twice. The handlers write to the widget, to the form, or to the
 * TSkStract for settings that concern the whole description; a few change application-wide state
 * such as the tool tip palette. The window's handlers expect a TSkForm, and their table is chosen
 * only for the type "form".
 */
#include "skProperties.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skAlign.h"
#include "skControlKeys.h"
#include "skForm.h"
#include "skKeyTable.h"
#include "skPanelBase.h"
#include "skSkin.h"
#include "skSkinFrame.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "skValues.h"
#include "uHooks.h"
#include "uLimits.h"
#include "uUtils.h"

#include <QApplication>
#include <QIcon>
#include <QToolTip>

namespace {

TSkForm *Form(const RKeyTarget &target) {
    // Null for anything but the window; the common handlers use this to tell the two cases apart.
    return qobject_cast<TSkForm *>(target.object);
}

// ---- keys every type accepts ----

// Places and sizes are clamped here, where descriptions set them: Qt's
// edge arithmetic overflows near the int limits.
void SetEdge(const RKeyTarget &target, int left, int top) {
    left = ClampCoordinate(left);
    top = ClampCoordinate(top);
    if (TSkForm *form = Form(target)) {
        // A window is placed through its own method, a control through its bounds, with the size
        // kept as it is.
        form->SetFormPos(left, top);
    } else {
        QWidget *control = KeyObject<QWidget>(target);
        SetControlBounds(control, QRect(QPoint(left, top), control->size()));
    }
}

void SetSize(const RKeyTarget &target, int width, int height) {
    width = ClampExtent(width);
    height = ClampExtent(height);
    if (TSkForm *form = Form(target)) {
        form->SetFormSize(width, height);
    } else {
        QWidget *control = KeyObject<QWidget>(target);
        // The position is kept, and only the extent changes.
        SetControlBounds(control, QRect(control->pos(), QSize(width, height)));
    }
}

void KeyTop(const RKeyTarget &target, const QString &value) {
    // One key carries one coordinate, so the other is read back from the widget. For a control at
    // (30, 40), a top of 10 gives (30, 10), and a left of 5 after it gives (5, 10).
    SetEdge(target, KeyObject<QWidget>(target)->x(), StrToInt(value));
}

void KeyLeft(const RKeyTarget &target, const QString &value) {
    SetEdge(target, StrToInt(value), KeyObject<QWidget>(target)->y());
}

void KeyWidth(const RKeyTarget &target, const QString &value) {
    if (auto *panel = qobject_cast<TSkPanelBase *>(target.object)) {
        // A panel receives the raw text and interprets it itself; for other objects the value is
        // converted to a number here.
        panel->SetWidthText(value);
    } else {
        SetSize(target, StrToInt(value), KeyObject<QWidget>(target)->height());
    }
}

void KeyHeight(const RKeyTarget &target, const QString &value) {
    if (auto *panel = qobject_cast<TSkPanelBase *>(target.object)) {
        panel->SetHeightText(value);
    } else {
        SetSize(target, KeyObject<QWidget>(target)->width(), StrToInt(value));
    }
}

void KeyEnabled(const RKeyTarget &target, const QString &value) {
    KeyObject<QWidget>(target)->setEnabled(TextToBool(value, true));
}

void KeyCursor(const RKeyTarget &target, const QString &value) {
    ApplyCursorText(KeyObject<QWidget>(target), value);
}

void KeyVisible(const RKeyTarget &target, const QString &value) {
    // Also listed in the window's own table, so for a window it runs in both passes.
    KeyObject<QWidget>(target)->setVisible(TextToBool(value, true));
}

// A window neither docks nor anchors: it has no parent to do it in.
void KeyAlign(const RKeyTarget &target, const QString &value) {
    if (Form(target) == nullptr) {
        SetAlign(KeyObject<QWidget>(target), ParseAlign(value));
    }
}

void KeyAnchor(const RKeyTarget &target, const QString &value) {
    if (Form(target) == nullptr) {
        ApplyAnchorText(KeyObject<QWidget>(target), value);
    }
}

const TKeyTable &CommonKeys() {
    // These names are tried for every object, whatever its type, the window included. A type's own
    // table may repeat a name to have it applied again in the second pass.
    static const TKeyTable table = {
        {QStringLiteral("top"), KeyTop},         {QStringLiteral("left"), KeyLeft},
        {QStringLiteral("width"), KeyWidth},     {QStringLiteral("height"), KeyHeight},
        {QStringLiteral("enabled"), KeyEnabled}, {QStringLiteral("cursor"), KeyCursor},
        {QStringLiteral("visible"), KeyVisible}, {QStringLiteral("align"), KeyAlign},
        {QStringLiteral("anchor"), KeyAnchor},
    };
    return table;
}

// ---- window keys ----

void KeyCaption(const RKeyTarget &target, const QString &value) {
    Form(target)->setWindowTitle(value);
}

// The application's title: message boxes and windows without a caption show
// it. Not the display name, which Qt appends to every window's caption.
void KeyTitle(const RKeyTarget &, const QString &value) {
    QCoreApplication::setApplicationName(value);
}

void KeyHelpButton(const RKeyTarget &target, const QString &value) {
    // The key's presence alone turns the button on; its value is the action the button runs, not a
    // switch.
    Form(target)->SetHelpButton(true);
    Form(target)->HelpAction = value;
}

void KeyConst(const RKeyTarget &target, const QString &value) {
    // The value names a list to load, and the loaded content replaces the form's former constants.
    Form(target)->Constants = LoadArchiveList(value);
}

void KeySavePos(const RKeyTarget &target, const QString &value) {
    // Kept on the interpreter rather than on the form, like the other settings below that go
    // through target.stract.
    target.stract.SavePosition = TextToBool(value, false);
}

void KeyMinWidth(const RKeyTarget &target, const QString &value) {
    // The minimum is clamped like the sizes, for the same reason: a description may hold a number
    // near the int limits.
    Form(target)->setMinimumWidth(ClampExtent(StrToInt(value)));
}

void KeyMinHeight(const RKeyTarget &target, const QString &value) {
    Form(target)->setMinimumHeight(ClampExtent(StrToInt(value)));
}

void KeyActionResize(const RKeyTarget &target, const QString &value) {
    target.stract.ActionResize = TextToBool(value, false);
}

void KeyDialog(const RKeyTarget &target, const QString &value) {
    Form(target)->SetDialogStyle(TextToBool(value, false));
}

void KeySplash(const RKeyTarget &target, const QString &value) {
    target.stract.Splash().Show(value);
}

// Local to this file and separate from the KeyAction of skSharedKeys.h: here the text goes to the
// form's FormAction. The same holds for the caption, skin and minimum size handlers.
void KeyAction(const RKeyTarget &target, const QString &value) {
    Form(target)->FormAction = value;
}

void KeyRegDat(const RKeyTarget &target, const QString &value) {
    target.stract.RegPath = value;
}

void KeySize(const RKeyTarget &target, const QString &value) {
    Form(target)->SetSizeable(TextToBool(value, true));
}

void KeyMoving(const RKeyTarget &target, const QString &value) {
    Form(target)->Moving = TextToBool(value, false);
}

void KeyEscClose(const RKeyTarget &target, const QString &value) {
    Form(target)->EscClose = TextToBool(value, false);
}

void KeySplashCloseAuto(const RKeyTarget &target, const QString &value) {
    target.stract.SplashCloseAuto = TextToBool(value, true);
}

void SetHintColor(QPalette::ColorRole role, const QString &value) {
    // The current palette is copied, changed in one role and set back, so that the background key
    // and the text key do not undo each other. The result applies to all tool tips of the
    // application.
    QPalette palette = QToolTip::palette();
    palette.setColor(role, ParseColor(value));
    QToolTip::setPalette(palette);
}

void KeyHintColor(const RKeyTarget &, const QString &value) {
    SetHintColor(QPalette::ToolTipBase, value);
}

void KeyHintFontColor(const RKeyTarget &, const QString &value) {
    SetHintColor(QPalette::ToolTipText, value);
}

void KeyMessageFont(const RKeyTarget &target, const QString &value) {
    // The value sets the font and its colour together, both kept on the form for its messages.
    SetFontFromString(Form(target)->MessageFont, Form(target)->MessageFontColor, value);
}

void KeyHelpId(const RKeyTarget &target, const QString &value) {
    target.stract.HelpId = value;
}

void KeyEffect(const RKeyTarget &target, const QString &value) {
    Form(target)->Effect = value;
}

void KeyButMax(const RKeyTarget &target, const QString &value) {
    // The names accumulate, so the key may appear several times. With both lists empty at first, a
    // key with the fields a and b followed by one with c and d leaves "a;c;" in MaxButtons and
    // "b;d;" in NormalButtons.
    Form(target)->MaxButtons += GetStarField(value, 1) + u';';
    Form(target)->NormalButtons += GetStarField(value, 2) + u';';
}

void KeyHideCaption(const RKeyTarget &target, const QString &value) {
    Form(target)->SkinFrame->SetHideCaption(TextToBool(value, true));
}

void KeyIcon(const RKeyTarget &, const QString &value) {
    const QString file = FindDiskFile(ExpandExePath(value));
    // An empty result means there is no file to use, and the present icon stays.
    if (!file.isEmpty()) {
        QApplication::setWindowIcon(QIcon(file));
    }
}

void KeySkin(const RKeyTarget &target, const QString &value) {
    TSkForm *form = Form(target);
    const QString file = ExpandExePath(GetStarField(value, 1));
    // AddSkin returns true only when it has just registered the file, so FindSkin cannot give null
    // here. A file whose name is already registered is not linked to the frame again.
    if (target.stract.Skins().AddSkin(file)) {
        form->SkinFrame->LinkTheme(*target.stract.Skins().FindSkin(file));
    }
    const QString theme = GetStarField(value, 2);
    // The theme object is optional and is set after the link, whether or not the file was newly
    // registered.
    if (!theme.isEmpty()) {
        form->SkinFrame->SetThemeObject(theme);
    }
}

const TKeyTable &WindowKeys() {
    // Position, size and visibility are in the common table too. The second pass runs in file
    // order, so if "top" is listed as 10 and then 20, the common pass ends with 10 and this one
    // with 20.
    static const TKeyTable table = {
        {QStringLiteral("caption"), KeyCaption},
        {QStringLiteral("title"), KeyTitle},
        {QStringLiteral("but_help"), KeyHelpButton},
        {QStringLiteral("const"), KeyConst},
        {QStringLiteral("save_pos"), KeySavePos},
        {QStringLiteral("min_width"), KeyMinWidth},
        {QStringLiteral("min_height"), KeyMinHeight},
        {QStringLiteral("action_resize"), KeyActionResize},
        {QStringLiteral("dialog"), KeyDialog},
        {QStringLiteral("splash"), KeySplash},
        {QStringLiteral("top"), KeyTop},
        {QStringLiteral("left"), KeyLeft},
        {QStringLiteral("width"), KeyWidth},
        {QStringLiteral("height"), KeyHeight},
        {QStringLiteral("action"), KeyAction},
        {QStringLiteral("reg_dat"), KeyRegDat},
        {QStringLiteral("visible"), KeyVisible},
        {QStringLiteral("size"), KeySize},
        {QStringLiteral("moving"), KeyMoving},
        {QStringLiteral("esc_close"), KeyEscClose},
        {QStringLiteral("splash_close_auto"), KeySplashCloseAuto},
        {QStringLiteral("hint_color"), KeyHintColor},
        {QStringLiteral("hint_font_color"), KeyHintFontColor},
        {QStringLiteral("message_font"), KeyMessageFont},
        {QStringLiteral("help_id"), KeyHelpId},
        {QStringLiteral("effect"), KeyEffect},
        {QStringLiteral("but_max"), KeyButMax},
        {QStringLiteral("hide_caption"), KeyHideCaption},
        {QStringLiteral("ico"), KeyIcon},
        {QStringLiteral("skin"), KeySkin},
    };
    return table;
}

void ApplyKey(const TKeyTable &table, const RKeyTarget &target, const RKey &key) {
    // A name missing from the table gives an empty handler and is skipped silently. That is
    // normal: each pass sees the keys meant for the other one.
    if (const TKeyHandler handler = table.value(key.name)) {
        handler(target, key.value);
    }
}

// The own table of a type; none for a type the interpreter does not know.
const TKeyTable *TypeKeys(const QString &type) {
    return type == QLatin1String("form") ? &WindowKeys() : ControlKeyTable(type);
}

} // namespace

// Guarding the anchors is the delicate part: they are saved, cleared, and then either set by the
// keys or restored when the function is left. Changing the order of these steps would lose the old
// anchors.
void ApplyProperties(TSkStract &stract, QObject *object, const QString &section, bool commonOnly,
                     const QString &type) {
    // Counted for every call, even when the section turns out to be empty.
    stract.StepSplash();
    const QString lowerType = Cp1251Lower(type);
    const QList<RKey> keys = ReadSectionKeys(stract.Description(), section);
    // A section without keys leaves the object untouched, anchors included, and reports no unknown
    // type.
    if (keys.isEmpty()) {
        return;
    }
    const RKeyTarget target{stract, object, section};
    auto *control = qobject_cast<QWidget *>(object);
    // True for any widget other than the window, which has no anchors to keep.
    const bool anchored = control != nullptr && qobject_cast<TSkForm *>(object) == nullptr;
    // The keys start from no anchors; a control none of them anchored gets
    // its anchors back, also when a key does not convert.
    struct TAnchorGuard {
        // Null switches the guard off, for the window and for objects that are not widgets.
        QWidget *control;
        TAnchors before;
        ~TAnchorGuard() {
            // Old anchors return only if there were some and the control has none now. Anchors set
            // by a key stay, while a key that leaves the set empty counts as no anchoring, and the
            // old set comes back.
            if (control != nullptr && before != TAnchors() && GetAnchors(control) == TAnchors()) {
                SetAnchors(control, before);
            }
        }
    } guard{anchored ? control : nullptr, anchored ? GetAnchors(control) : TAnchors()};
    if (anchored) {
        // Must follow the guard's construction, which reads the old anchors. While the set is
        // empty, the place and size keys work on an unanchored control.
        SetAnchors(control, TAnchors());
    }
    // Backwards, so the key listed first is applied last and wins over a later duplicate.
    for (auto it = keys.crbegin(); it != keys.crend(); ++it) {
        ApplyKey(CommonKeys(), target, *it);
    }
    if (!commonOnly) {
        // The lookup uses the lower-case type, so "Form" and "form" choose the same table; the
        // message below shows the type as it was written.
        if (const TKeyTable *own = TypeKeys(lowerType)) {
            for (const RKey &key : keys) {
                ApplyKey(*own, target, key);
            }
        } else {
            ShowMessage(QStringLiteral("SetProperty. Объект ") + section +
                        QStringLiteral(" имеет неизвестный тип ") + type);
        }
    }
}
