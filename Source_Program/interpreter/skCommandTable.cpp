#include "skCommandTable.h"

#include "skButton.h"
#include "skCommand.h"
#include "skFavorites.h"
#include "skForm.h"
#include "skGrid.h"
#include "skHelp.h"
#include "skHistoryMenu.h"
#include "skHtmlCommands.h"
#include "skLabel.h"
#include "skMediaCommands.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPictureCommands.h"
#include "skPopMenu.h"
#include "skSkinFrame.h"
#include "skSpeedButton.h"
#include "skSplitter.h"
#include "skTreeCommands.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

namespace {

// ---- window commands ----

// With a modal result the window closes with it; without one the program
// ends.
void FormClose(const RCommandCall &call) {
    SuspendImageScaling(call.stract);
    TSkForm *window = call.stract.Window();
    if (!call.p1.isEmpty()) {
        window->done(StrToInt(call.p1));
        return;
    }
    window->close();
    window->EndProgram();
}

void FormMini(const RCommandCall &call) {
    call.stract.Window()->SkinFrame->Minimize();
}

void FormMaxi(const RCommandCall &call) {
    TSkForm *window = call.stract.Window();
    SuspendImageScaling(call.stract);
    window->SkinFrame->Maximize();
    ResumeImageScaling(call.stract);
    window->update();
}

// How many "form_show" windows may open inside each other. A description
// that shows itself from its own form action would otherwise nest windows
// until the stack runs out.
constexpr int kMaxFormNesting = 8;

// The described windows the window lies in, itself included.
int FormDepth(const QWidget *window) {
    int depth = 0;
    for (const QWidget *w = window; w != nullptr; w = w->parentWidget()) {
        depth += qobject_cast<const TSkForm *>(w) != nullptr ? 1 : 0;
    }
    return depth;
}

// The description in a window of its own, shown modally; interpreter and
// window go when it closes (also when its loading fails).
void FormShow(const RCommandCall &call) {
    if (call.p1.isEmpty()) {
        return;
    }
    if (FormDepth(call.stract.Window()) > kMaxFormNesting) {
        call.stract.ShowError(QStringLiteral("form_show. Слишком много вложенных окон: ") +
                              call.p1);
        return;
    }
    TfrmFORM form(call.stract.Window());
    TSkStract stract(&form, call.p1);
    stract.LoadStruct();
    stract.Activate();
    form.exec();
}

// ---- menus ----

// The button or speed button a menu opens under, when the request has no
// place of its own.
QWidget *MenuAnchor(TSkStract &stract, const QString &name) {
    const TQuietErrors quiet(stract);
    if (QWidget *button = stract.GetButton(name)) {
        return button;
    }
    return stract.GetSpButton(name);
}

void MenuShow(const RCommandCall &call) {
    TSkPopMenu *menu = call.stract.GetPopMenu(call.p1);
    if (menu == nullptr) {
        return;
    }
    FillHistoryMenu(call.stract, menu);
    const RHelpAction &request = call.request;
    QPoint at(request.X, request.Y + request.Height);
    if (request.X == 0 && request.Y == 0 && request.Height == 0 && !call.p2.isEmpty()) {
        if (const QWidget *anchor = MenuAnchor(call.stract, call.p2)) {
            at = anchor->mapToGlobal(QPoint(0, anchor->height()));
        } else {
            ShowMessage(QStringLiteral("menu_show. Не найден контрол ") + call.p2);
        }
    }
    menu->popup(at);
}

// The whole parameter text is the favourite's value, "*" and all.
void MenuDelFavorite(const RCommandCall &call) {
    DelFavorite(call.stract, call.command.Params);
}

// ---- visibility and state ----

QWidget *AnyControl(const RCommandCall &call) {
    return qobject_cast<QWidget *>(call.stract.GetControl(call.p1));
}

void Visible(const RCommandCall &call) {
    if (QWidget *control = AnyControl(call)) {
        control->setVisible(TextToBool(call.p2, true));
    }
}

void Enabled(const RCommandCall &call) {
    if (QWidget *control = AnyControl(call)) {
        control->setEnabled(TextToBool(call.p2, true));
    }
}

// Runs the member on the object that the typed look-up finds by parameter 1.
template <class T, T *(TSkStract::*Lookup)(const QString &), auto Member>
void OnObject(const RCommandCall &call) {
    if (T *object = (call.stract.*Lookup)(call.p1)) {
        (object->*Member)();
    }
}

void SpButtonDown(const RCommandCall &call) {
    if (TSkSpeedButton *button = call.stract.GetSpButton(call.p1)) {
        button->Pressed = TextToBool(call.p2, true);
        button->SetDown(button->Pressed);
    }
}

// Clicks the object that the typed look-up finds by parameter 1.
template <class T, T *(TSkStract::*Lookup)(const QString &)>
void ClickObject(const RCommandCall &call) {
    if (T *object = (call.stract.*Lookup)(call.p1)) {
        call.stract.ObjectClick(object);
    }
}

void Label(const RCommandCall &call) {
    if (TSkLabel *label = call.stract.GetLabel(call.p1)) {
        label->SetFullCaption(call.p2);
    }
}

// ---- other commands ----

// The file's own folder is the working folder, as a program on the catalogue's
// disc expects.
void Run(const RCommandCall &call) {
    const QString file = ExpandExePath(call.p1);
    ShellOpen(file, call.p2, QStringLiteral("open"), ExtractFilePath(file));
}

void HelpId(const RCommandCall &call) {
    call.stract.HelpId = call.p1;
}

void Help(const RCommandCall &call) {
    if (!call.p1.isEmpty()) {
        SetApplicationHelpFile(call.p1);
    }
    const QString topic = call.p2.isEmpty() ? call.stract.HelpId : call.p2;
    ShowHelp(call.stract.Window(), ApplicationHelpFile(), topic);
}

void Test(const RCommandCall &call) {
    ShowMessage(call.p1 + u'*' + call.p2);
}

void Nil(const RCommandCall &) {}

TCommandTable MakeTable() {
    TCommandTable table = {
        {QStringLiteral("form_close"), FormClose},
        {QStringLiteral("form_mini"), FormMini},
        {QStringLiteral("form_maxi"), FormMaxi},
        {QStringLiteral("form_show"), FormShow},
        {QStringLiteral("menu_show"), MenuShow},
        {QStringLiteral("menu_del_favore"), MenuDelFavorite},
        {QStringLiteral("visible"), Visible},
        {QStringLiteral("enabled"), Enabled},
        {QStringLiteral("split_show_or_hide"),
         OnObject<TSkSplitter, &TSkStract::GetSplit, &TSkSplitter::ToggleVisible>},
        {QStringLiteral("panel_show_or_hide"),
         OnObject<TSkPanel, &TSkStract::GetPanel, &TSkPanel::ToggleVisible>},
        {QStringLiteral("parpanel_show_or_hide"),
         OnObject<TParentPanel, &TSkStract::GetParentPanel, &TParentPanel::ToggleVisible>},
        {QStringLiteral("spbutton_show_or_hide"),
         OnObject<TSkSpeedButton, &TSkStract::GetSpButton, &TSkSpeedButton::ToggleVisible>},
        {QStringLiteral("button_show_or_hide"),
         OnObject<TSkButton, &TSkStract::GetButton, &TSkButton::ToggleVisible>},
        {QStringLiteral("spbutton_down"), SpButtonDown},
        {QStringLiteral("sbutton_down"),
         OnObject<TSkSpeedButton, &TSkStract::GetSpButton, &TSkSpeedButton::ToggleDown>},
        {QStringLiteral("click_but"), ClickObject<TSkButton, &TSkStract::GetButton>},
        {QStringLiteral("click_spbut"), ClickObject<TSkSpeedButton, &TSkStract::GetSpButton>},
        {QStringLiteral("label"), Label},
        {QStringLiteral("grid_print"), OnObject<TSkGrid, &TSkStract::GetGrid, &TSkGrid::PrintGrid>},
        {QStringLiteral("run"), Run},
        {QStringLiteral("help_id"), HelpId},
        {QStringLiteral("help"), Help},
        {QStringLiteral("test"), Test},
        {QStringLiteral("nil"), Nil},
    };
    AddTreeCommands(table);
    AddHtmlCommands(table);
    AddPictureCommands(table);
    AddMediaCommands(table);
    return table;
}

} // namespace

TCommandHandler FindCommand(const QString &name) {
    static const TCommandTable table = MakeTable();
    return table.value(name, nullptr);
}
