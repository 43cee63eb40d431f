/*
 * Builds a popup menu from its description section. MakeMenu reads the section, checks that it
 * says enough to make items, applies the settings and only then adds the two blocks of items,
 * because these use the settings. Hot keys, favourite menus and the system menu reach beyond the
 * menu itself, into the window and the interpreter.
 */
#include "skMakeMenu.h"

#include "skForm.h"
#include "skKeyTable.h"
#include "skPopMenu.h"
#include "skSkinFrame.h"
#include "skUseStract.h"
#include "uHooks.h"
#include "uIniFiles.h"
#include "uUtils.h"

#include <QPointer>

#include <algorithm>

namespace {

// Adds one block of fixed items; returns how many.
int AddBlock(TSkStract &stract, TSkPopMenu *menu, const QString &section, const QString &prefix) {
    const TPakIniFile &file = stract.Description();
    QString captions = file.ReadString(section, prefix + QStringLiteral("caption"), QString());
    QString actions = file.ReadString(section, prefix + QStringLiteral("action"), QString());
    QString keys = file.ReadString(section, prefix + QStringLiteral("key"), QString());
    const QString separator = QStringLiteral(";");
    int count = 0;
    // The captions decide the number of items. With captions "Open;Exit", actions "a1" and global
    // action "g", Open gets a1 and Exit gets g; surplus actions or keys are ignored.
    while (!captions.isEmpty()) {
        const QString caption = SplitFirst(captions, separator);
        QString action = SplitFirst(actions, separator);
        const QString key = SplitFirst(keys, separator);
        if (action.isEmpty()) {
            action = menu->GlobalAction;
        }
        menu->AppendItem(caption, action, key);
        if (!key.isEmpty()) {
            // Comes after the fallback so that the hot key runs the same action as the item: key
            // "F5" with action "g" registers "F5*g".
            stract.Window()->AddHotKey(key + u'*' + action);
        }
        ++count;
    }
    return count;
}

// The frame's system menu becomes the described one, or the window's own
// for none. The described menu goes with its interpreter; the window's own
// comes back then.
void SetSystemMenu(TSkStract &stract, TSkPopMenu *menu) {
    TSkForm *window = stract.Window();
    TSkSkinFrame *frame = window->SkinFrame;
    // A guarded pointer, because the lambda below may run long after this call and the window's
    // menu may be gone by then.
    const QPointer<QMenu> own(window->SystemMenu);
    frame->SystemMenu = menu != nullptr ? menu : own.data();
    if (menu != nullptr) {
        QObject::connect(&stract, &QObject::destroyed, frame, [frame, own] {
            // Only an empty place is refilled, so a menu that something else has set in the
            // meantime stays.
            if (frame->SystemMenu.isNull()) {
                frame->SystemMenu = own;
            }
        });
    }
}

// Names are compared in lower case, as ReadSectionKeys delivers them. Names without a branch, such
// as "caption", pass through silently; AddBlock reads those itself.
void ApplyMenuKey(TSkStract &stract, TSkPopMenu *menu, const QString &section, const RKey &key) {
    if (key.name == u"glob_action") {
        menu->GlobalAction = key.value;
    } else if (key.name == u"check") {
        menu->CheckIndex = StrToInt(key.value);
    } else if (key.name == u"menu_system") {
        SetSystemMenu(stract, TextToBool(key.value, false) ? menu : nullptr);
    } else if (key.name == u"length") {
        menu->CaptionLength = StrToInt(key.value);
    } else if (key.name == u"favorite") {
        if (TextToBool(key.value, false)) {
            // Collects section names in one text: after "a" and "b" it holds "a;b".
            stract.FavoriteMenus +=
                (stract.FavoriteMenus.isEmpty() ? QString() : QStringLiteral(";")) + section;
        }
    } else if (key.name == u"history_back" || key.name == u"history_prev" ||
               key.name == u"history_full") {
        // The flags add up, but there is one source: with both "history_back" and "history_full"
        // both flags are set and the later value is kept.
        menu->HistorySource = key.value;
        menu->HistoryBack |= key.name == u"history_back";
        menu->HistoryPrev |= key.name == u"history_prev";
        menu->HistoryFull |= key.name == u"history_full";
    }
}

} // namespace

void MakeMenu(TSkStract &stract, TSkPopMenu *menu, const QString &section) {
    const QList<RKey> keys = ReadSectionKeys(stract.Description(), section);
    if (keys.isEmpty()) {
        return;
    }
    auto has = [&keys](const char *name) {
        return std::any_of(keys.begin(), keys.end(),
                           [name](const RKey &key) { return key.name == QLatin1String(name); });
    };
    // A global action is enough alone; without it both captions and actions are required.
    if (!has("glob_action") && (!has("caption") || !has("action"))) {
        ShowMessage(QStringLiteral("Для меню ") + section +
                    QStringLiteral(" надо указать все параметры:\r\nCaption, Action и можно Key"));
        return;
    }
    // Must run before AddBlock, which reads GlobalAction for items without an action.
    for (const RKey &key : keys) {
        ApplyMenuKey(stract, menu, section, key);
    }
    menu->ItemCount = AddBlock(stract, menu, section, QString());
    menu->LastCount = AddBlock(stract, menu, section, QStringLiteral("last_"));
    // The item can be fetched only once both blocks exist. If GetItem finds none for the index,
    // nothing is ticked.
    if (TSkItem *checked = menu->GetItem(menu->CheckIndex)) {
        checked->setCheckable(true);
        checked->setChecked(true);
    }
}
