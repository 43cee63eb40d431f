// Running actions: the order of the interpreter's commands and the
// application's, the request each kind of object builds, the commands
// themselves, and a described window driven by clicks, keys and menu picks.

#include "described_fixture.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skComboBox.h"
#include "skEditBox.h"
#include "skHelp.h"
#include "skLabel.h"
#include "skListBox.h"
#include "skPanel.h"
#include "skPopMenu.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skTrackBar.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <functional>

namespace {

using Actions = DescribedWindowTest;

// Every request that reaches the application.
struct TRequestLog {
    QList<RHelpAction> requests;
    // The handler keeps a pointer to this log, so the log must stay where it is for as long as the
    // interpreter may run actions.
    void Attach(TSkStract &stract) {
        stract.OnAction = [this](const RHelpAction &request) { requests.append(request); };
    }
    QStringList Actions() const {
        QStringList actions;
        for (const RHelpAction &request : requests) {
            actions.append(request.Action);
        }
        return actions;
    }
};

// The panel starts visible and the button enabled, and the expected states below count on that.
// The button's section comes last, so a test can append further lines to it.
const QString kPanelAndButton =
    QStringLiteral("[Main]\ntype=form\n[P]\ntype=panel\n[B]\ntype=button\n");

// One chain of commands, with what the application receives and the state of the two objects
// afterwards.
struct RDispatchCase {
    const char *action;
    std::vector<const char *> handed; // what reaches the application
    bool panelVisible;
    bool buttonEnabled;
};

// Combines the window fixture with a parameter, so each row starts from a newly loaded window.
class Dispatch : public DescribedWindowTest, public testing::WithParamInterface<RDispatchCase> {};

TEST_P(Dispatch, RunsKnownCommandsAndHandsTheRestOn) {
    const RDispatchCase &row = GetParam();
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    stract.RunAction(QString::fromUtf8(row.action));
    QStringList handed;
    for (const char *text : row.handed) {
        handed.append(QString::fromUtf8(text));
    }
    // Compared as a whole list, so a request too many fails as well as a missing one.
    EXPECT_EQ(log.Actions(), handed);
    // The window is not shown in this test, and isVisible would then be false for its children
    // whatever the command did. isHidden tells the panel's own state.
    EXPECT_EQ(!stract.GetPanel("P")->isHidden(), row.panelVisible);
    EXPECT_EQ(stract.GetButton("B")->isEnabled(), row.buttonEnabled);
}

// Commands run from left to right until one is not the interpreter's own; from there the rest of
// the chain goes to the application as one request. In "visible*P*0//go_main" the panel is hidden
// first and "go_main" is handed on, while "go_main//visible*P*0" is handed on whole and leaves the
// panel visible. "nil" does nothing and is not handed on. Object names ignore case, and "yes"
// counts as true for "visible".
INSTANTIATE_TEST_SUITE_P(
    Order, Dispatch,
    testing::Values(RDispatchCase{"visible*P*0//enabled*B*0", {}, false, false},
                    RDispatchCase{"go_main//visible*P*0", {"go_main//visible*P*0"}, true, true},
                    RDispatchCase{"visible*P*0//go_main", {"go_main"}, false, true},
                    // the command is rebuilt: lower case, no empty parameters
                    RDispatchCase{"visible*P*0//Go_Main*a**b//Enabled*B*0",
                                  {"go_main*a*b//Enabled*B*0"},
                                  false,
                                  true},
                    RDispatchCase{"nil//visible*p*FALSE//", {}, false, true},
                    RDispatchCase{"VISIBLE*p*0//visible*P*yes", {}, true, true},
                    RDispatchCase{"", {}, true, true}));

// With no handler set, an unknown command is dropped without a message and the chain goes on, so
// "visible" still runs. With a handler it would have gone to the application along with "go_main".
TEST_F(Actions, WithoutAnApplicationHandlerUnknownCommandsAreSkipped) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    stract.RunAction(QStringLiteral("go_main//visible*P*0"));
    EXPECT_TRUE(stract.GetPanel("P")->isHidden());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Actions, TheApplicationGetsThePlaceAndSenderOfTheRequest) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    QObject sender;
    // The values after the action are the height, the X and Y position and the sender. They must
    // reach the application even though the interpreter runs the first command itself and hands on
    // just the remainder.
    stract.DoAction({QStringLiteral("visible*P*0//go*1"), 20, 30, 40, &sender});
    ASSERT_EQ(log.requests.size(), 1);
    const RHelpAction &handed = log.requests[0];
    EXPECT_EQ(handed.Action, "go*1");
    EXPECT_EQ(handed.Height, 20);
    EXPECT_EQ(handed.X, 30);
    EXPECT_EQ(handed.Y, 40);
    EXPECT_EQ(handed.Sender, &sender);
}

TEST_F(Actions, MissingObjectsAreReportedAndTheChainGoesOn) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    stract.RunAction(
        QStringLiteral("visible*Nobody*0//panel_show_or_hide*B//test*a**b//enabled*B*0"));
    // "Nobody" does not exist at all, while B exists but is a button where the command wants a
    // panel, so two different lookups report. The third message is the "test" command showing its
    // parameters, with the empty one dropped.
    EXPECT_EQ(Messages, QStringList({"d.txt\r\nGetControl. Не найден контрол: Nobody",
                                     "d.txt\r\nGetComponent. Не найден контрол: B", "a*b"}));
    // The last command of the chain still ran after two failures.
    EXPECT_FALSE(stract.GetButton("B")->isEnabled());
}

TEST_F(Actions, FileParametersAreChosenBeforeTheCommandIsLookedUp) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    QStringList filters;
    // Stands in for the file dialog: it records the filter it is asked with and answers with a
    // fixed path.
    SetFileChooser([&filters](const QString &filter) {
        filters.append(filter);
        return QStringLiteral("C:\\parts.txt");
    });
    stract.RunAction(QStringLiteral("test*OPEN_FILE(.txt)*x//import*open_file(.csv)"));
    // The chooser refers to the local list of filters, so it is removed before that list goes out
    // of scope.
    SetFileChooser({});
    // The extension in brackets becomes a filter, ".txt" giving "*.txt". The second filter shows
    // that a file is asked for even when the command then turns out to be the application's.
    EXPECT_EQ(filters, QStringList({"*.txt", "*.csv"}));
    EXPECT_EQ(Messages, QStringList({"C:\\parts.txt*x"}));
    // the application gets the command as written
    EXPECT_EQ(log.Actions(), QStringList({"import*open_file(.csv)"}));
}

// An action with a parameter that should be a number and is not.
struct RConversionCase {
    const char *action;
};

class ConversionErrors : public DescribedWindowTest,
                         public testing::WithParamInterface<RConversionCase> {};

TEST_P(ConversionErrors, EndTheAction) {
    // The tree is there so that "tree_go_history" finds its object and fails on the number "x1",
    // not on the name.
    AddMember(QStringLiteral("d.txt"), kPanelAndButton + QStringLiteral("[T]\ntype=tree\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    // The error leaves RunAction itself. The commands appended here would hide the panel and send
    // a request, so the two checks below show that neither was reached.
    EXPECT_THROW(stract.RunAction(QString::fromUtf8(GetParam().action) +
                                  QStringLiteral("//visible*P*0//go")),
                 EConvertError);
    EXPECT_FALSE(stract.GetPanel("P")->isHidden());
    EXPECT_TRUE(log.requests.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Commands, ConversionErrors,
                         testing::Values(RConversionCase{"form_close*two"},
                                         RConversionCase{"tree_go_history*T*x1"}));

// A click on a control whose action does not convert: the error leaves the
// click (on its way to the application's error hook) and the rest is not run.
TEST_F(Actions, ConversionErrorOfAClickLeavesTheClick) {
    // The action line falls into the button's section, the last one in the shared description.
    AddMember(QStringLiteral("d.txt"),
              kPanelAndButton + QStringLiteral("action=form_close*x//visible*P*0\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // (thrown through Qt's own click handling the error would leave Qt's
    // frames without their clean-up, so the click is handed on directly)
    EXPECT_THROW(stract.ObjectClick(stract.GetButton("B")), EConvertError);
    EXPECT_FALSE(stract.GetPanel("P")->isHidden());
}

// ---- the request of each kind of object ----

struct RClickCase {
    // Also becomes the test's name, so it may hold letters, digits and underscores. The name
    // "item" makes the test click the menu item instead of "X".
    const char *name;
    const char *section; // the object "X", after a form section
    // May be left empty when the object is ready to be clicked as loaded.
    std::function<void(TSkStract &)> prepare;
    const char *action; // what reaches the application; "" for nothing
};

// Without this the test library would print the row as raw bytes, having no printer for a struct
// that holds a function.
void PrintTo(const RClickCase &row, std::ostream *os) {
    *os << row.name;
}

class ClickRequest : public DescribedWindowTest, public testing::WithParamInterface<RClickCase> {};

TEST_P(ClickRequest, FillsTheActionByTheObjectsClass) {
    const RClickCase &row = GetParam();
    // A leading tab makes a line the child of the one above, and the text after ";" is the value
    // an action receives. "Empty" and "NoKey" have none. List boxes part caption and value by
    // "#;#" instead.
    AddMember(QStringLiteral("tree.txt"), QStringLiteral("Top;42\n\tEmpty\n"));
    AddMember(QStringLiteral("treeex.txt"), QStringLiteral("Top;k7\n\tNoKey\n"));
    AddMember(QStringLiteral("list.txt"), QStringLiteral("One#;#v1\nTwo#;#\n"));
    AddMember(QStringLiteral("combo.txt"), QStringLiteral("Seventeen;17\nEighteen;18\n"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\n[M]\ntype=pop_menu\n"
                                                      "caption=Item\naction=item*insert\n") +
                                           QString::fromUtf8(row.section));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    if (row.prepare) {
        row.prepare(stract); // a selection may fire the event by itself
        log.requests.clear();
    }
    // The menu item is fetched through its menu, since it is not a control named "X". The cast
    // gives both branches of the choice one pointer type.
    QObject *object = QString::fromUtf8(row.name) == u"item"
                          ? static_cast<QObject *>(stract.GetPopMenu("M")->GetItem(0))
                          : stract.GetControl("X");
    // Asserted, so that a section that created no object is reported here and not as a crash in
    // the click.
    ASSERT_NE(object, nullptr);
    stract.ObjectClick(object);
    const QString expected = QString::fromUtf8(row.action);
    // An empty expected action means that no request may be sent at all, which differs from a
    // request with an empty action.
    EXPECT_EQ(log.Actions(), expected.isEmpty() ? QStringList() : QStringList{expected});
    if (!log.requests.isEmpty()) {
        EXPECT_EQ(log.requests[0].Sender, object);
    }
}

// The cast is not checked: T has to match the type in the row's section.
template <class T> T *Typed(TSkStract &stract) {
    return static_cast<T *>(stract.GetControl("X"));
}

// The word "insert" in an action is replaced by the object's value: "find*insert*1" with 17
// selected becomes "find*17*1". Where the word is missing, trees, list boxes and check boxes
// append the value, so "show" becomes "show*42", while spin edits and combo boxes send the action
// as it is. Trees and list boxes send nothing when the selection has no value. Buttons, panels,
// labels and menu items have no value, so their action goes out unchanged, even with "insert" in
// it.
INSTANTIATE_TEST_SUITE_P(
    Classes, ClickRequest,
    testing::Values(
        RClickCase{"spin", "[X]\ntype=spin_edit\naction=count*insert\n",
                   [](TSkStract &s) { Typed<TSkSpinEdit>(s)->setValue(7); }, "count*7"},
        RClickCase{"spin_no_insert", "[X]\ntype=spin_edit\naction=count\n", {}, "count"},
        RClickCase{"combo",
                   "[X]\ntype=combo_box\naction=find*insert*1\nload=combo.txt\n",
                   {},
                   "find*17*1"},
        RClickCase{
            "combo_no_append", "[X]\ntype=combo_box\naction=find\nload=combo.txt\n", {}, "find"},
        RClickCase{"combo_read_only_none",
                   "[X]\ntype=combo_box\naction=find*insert\nread_only=1\n",
                   {},
                   ""},
        // "find*" runs as "find": the empty parameter is dropped
        RClickCase{"combo_editable_none", "[X]\ntype=combo_box\naction=find*insert\n", {}, "find"},
        RClickCase{"tree", "[X]\ntype=tree\naction=show\nload=tree.txt\n",
                   [](TSkStract &s) {
                       // The node is looked up by its value 42, not by its caption "Top".
                       auto *tree = Typed<TSkTree>(s);
                       tree->SelectNode(tree->FindNodeByData("42"));
                   },
                   "show*42"},
        RClickCase{"tree_no_value", "[X]\ntype=tree\naction=show\nload=tree.txt\nopen_block=1\n",
                   [](TSkStract &s) {
                       // The first child of the first node is "Empty", which has no value to send.
                       auto *tree = Typed<TSkTree>(s);
                       tree->SelectNode(tree->topLevelItem(0)->child(0));
                   },
                   ""},
        RClickCase{"tree_ex", "[X]\ntype=tree_ex\naction=open*insert*2\nload=treeex.txt\n",
                   [](TSkStract &s) {
                       // Values of the extended tree need not be numbers, as "k7" shows.
                       auto *tree = Typed<TSkTreeEx>(s);
                       tree->SelectItem(tree->FindItemByData("k7"));
                   },
                   "open*k7*2"},
        RClickCase{"tree_ex_nothing", "[X]\ntype=tree_ex\naction=open\nload=treeex.txt\n", {}, ""},
        RClickCase{"list_box", "[X]\ntype=list_box\naction=pick*\nload=list.txt\n",
                   [](TSkStract &s) { Typed<TSkListBox>(s)->setCurrentRow(0); }, "pick*v1"},
        RClickCase{"list_box_no_value", "[X]\ntype=list_box\naction=pick\nload=list.txt\n",
                   [](TSkStract &s) { Typed<TSkListBox>(s)->setCurrentRow(1); }, ""},
        RClickCase{"button", "[X]\ntype=button\naction=go*insert\n", {}, "go*insert"},
        RClickCase{"item", "", {}, "item*insert"},
        RClickCase{"panel", "[X]\ntype=panel\naction=p\n", {}, "p"},
        RClickCase{"parent_panel", "[X]\ntype=parent_panel\naction=pp\n", {}, "pp"},
        RClickCase{"label", "[X]\ntype=label\naction=l\n", {}, "l"},
        RClickCase{"check_box_checked", "[X]\ntype=check_box\naction=opt\ncheck=1\n", {}, "opt*1"},
        RClickCase{"check_box_clear", "[X]\ntype=check_box\naction=opt*insert*z\n", {}, "opt*0*z"},
        RClickCase{"edit_box", "[X]\ntype=edit_box\naction=find\n", {}, ""},
        RClickCase{"track_bar", "[X]\ntype=track_bar\naction=zoom\n", {}, ""}),
    [](const testing::TestParamInfo<RClickCase> &info) { return std::string(info.param.name); });

TEST_F(Actions, ButtonsTellTheirHeightAndScreenOrigin) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[B]
type=button
left=30
top=40
width=80
height=25
action=go
[S]
type=sp_button
left=130
top=40
width=30
height=22
action=go
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    // Shown first, so that the buttons have their places on the screen when the requests are
    // built.
    Window->show();
    stract.ObjectClick(stract.GetButton("B"));
    stract.ObjectClick(stract.GetSpButton("S"));
    ASSERT_EQ(log.requests.size(), 2);
    const QPoint b = stract.GetButton("B")->mapToGlobal(QPoint(0, 0));
    const QPoint s = stract.GetSpButton("S")->mapToGlobal(QPoint(0, 0));
    // Packs X, Y and height into one rectangle, the width being a dummy 0, so that a failure
    // prints the three values together. The heights 25 and 22 are those of the description.
    EXPECT_EQ(QRect(log.requests[0].X, log.requests[0].Y, 0, log.requests[0].Height),
              QRect(b.x(), b.y(), 0, 25));
    EXPECT_EQ(QRect(log.requests[1].X, log.requests[1].Y, 0, log.requests[1].Height),
              QRect(s.x(), s.y(), 0, 22));
}

TEST_F(Actions, CheckBoxEnablesItsListAndReportsNamesNotFound) {
    // The list names "a" in lower case and still finds A. "Missing" stands between two good names
    // to show that a failed lookup does not stop the rest of the list.
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[A]
type=button
[B]
type=edit_box
[Opt]
type=check_box
enable_control=a;Missing;B
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    auto *box = stract.GetCheckBox("Opt");
    // The state is set by hand and the click handed on directly. ObjectClick reads the state it
    // finds and passes it on to the listed controls.
    box->setChecked(false);
    stract.ObjectClick(box);
    EXPECT_FALSE(stract.GetButton("A")->isEnabled());
    EXPECT_FALSE(stract.GetEditBox("B")->isEnabled());
    // One missing name gives two messages: the lookup names the control, in lower case, and the
    // check box then names the parameter and itself.
    EXPECT_EQ(Messages,
              QStringList({"d.txt\r\nGetControl. Не найден контрол: missing",
                           "d.txt\r\nПроверте параметр enable_control для чекьокса Opt"}));
    box->setChecked(true);
    stract.ObjectClick(box);
    EXPECT_TRUE(stract.GetButton("A")->isEnabled());
    EXPECT_TRUE(stract.GetEditBox("B")->isEnabled());
}

TEST_F(Actions, KeysOfEditBoxesAndExtendedTrees) {
    AddMember(QStringLiteral("t.txt"), QStringLiteral("Top;k1\nOther;k2\n"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[E]
type=edit_box
action=find*1
[T]
type=tree_ex
check=1
load=t.txt
action=open
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    TSkEditBox *edit = stract.GetEditBox("E");
    // A letter does nothing until FireEveryKey is set, while Return runs the action either way. Of
    // the three keys, the second and the third therefore give a request.
    stract.ObjectKey(edit, Qt::Key_A);
    stract.ObjectKey(edit, Qt::Key_Return);
    edit->FireEveryKey = true;
    stract.ObjectKey(edit, Qt::Key_A);
    EXPECT_EQ(log.Actions(), QStringList({"find*1", "find*1"}));
    // A request made by a key has no sender, unlike one made by a click.
    EXPECT_EQ(log.requests[0].Sender, nullptr);

    TSkTreeEx *tree = stract.GetTreeEx("T");
    QTreeWidgetItem *top = tree->FindItemByData("k1");
    tree->setCurrentItem(top);
    // Selecting the item may send a request of its own, so the log is emptied before the keys are
    // tried.
    log.requests.clear();
    // The key is given straight to the interpreter, so the check mark is toggled by ObjectKey and
    // not by Qt's own handling of the space key. No request goes out for it, although the tree has
    // an action.
    stract.ObjectKey(tree, Qt::Key_Space);
    EXPECT_EQ(top->checkState(0), Qt::Checked);
    stract.ObjectKey(tree, Qt::Key_Space);
    EXPECT_EQ(top->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(log.requests.isEmpty());
}

// ---- the commands ----

TEST_F(Actions, StateCommands) {
    AddMember(QStringLiteral("c.txt"), QStringLiteral("A;1\nB;2\n"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
width=400
height=300
[P]
type=panel
left=50
top=60
width=40
height=40
[S]
type=sp_button
hint_down=down
hint_up=up
[B]
type=button
action=clicked*b
[L]
type=label
[C]
type=combo_box
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TRequestLog log;
    log.Attach(stract);
    TSkPanel *panel = stract.GetPanel("P");
    stract.RunAction(QStringLiteral("panel_show_or_hide*P"));
    EXPECT_TRUE(panel->isHidden());
    // Moved away while hidden, to show that the panel comes back at the place and size from its
    // description and not where it was left.
    panel->move(0, 0);
    stract.RunAction(QStringLiteral("panel_show_or_hide*P"));
    EXPECT_EQ(panel->geometry(), QRect(50, 60, 40, 40));

    TSkSpeedButton *speed = stract.GetSpButton("S");
    stract.RunAction(QStringLiteral("spbutton_down*S"));
    EXPECT_TRUE(speed->IsDown() && speed->Pressed);
    // "spbutton_down" with 0 releases the button, and "sbutton_down" toggles it, so the pair ends
    // with the button down again. The next toggle releases it, and the hint follows the state both
    // times.
    stract.RunAction(QStringLiteral("spbutton_down*S*0//sbutton_down*S"));
    EXPECT_TRUE(speed->IsDown() && speed->Pressed);
    EXPECT_EQ(speed->toolTip(), "down");
    stract.RunAction(QStringLiteral("sbutton_down*S//spbutton_show_or_hide*S"));
    EXPECT_FALSE(speed->IsDown());
    EXPECT_EQ(speed->toolTip(), "up");
    EXPECT_TRUE(speed->isHidden());

    // "click_but" runs the button's own action, which the application receives. That does not end
    // the outer chain: the command after it still hides the button.
    stract.RunAction(QStringLiteral("label*L*Новый текст//click_but*B//button_show_or_hide*B"));
    EXPECT_EQ(stract.GetLabel("L")->FullCaption(), "Новый текст");
    EXPECT_TRUE(stract.GetButton("B")->isHidden());
    EXPECT_EQ(log.Actions(), QStringList({"clicked*b"}));

    TSkComboBox *combo = stract.GetComboBox("C");
    // Loading selects the first entry, so its value can be read without a choice being made.
    stract.RunAction(QStringLiteral("combo_load*C*c.txt"));
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->GetSelectedData(), "1");
}

TEST_F(Actions, TreeCommands) {
    AddMember(QStringLiteral("t.txt"), QStringLiteral("A;a\n\tA1;a1\nB;b\n"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[T]
type=tree
load=t.txt
[X]
type=tree_ex
check=1
load=t.txt
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TSkTree *tree = stract.GetTree("T");
    // Visits a1 and then b, so going back selects a1 and going forward selects b again.
    stract.RunAction(QStringLiteral("tree_go*T*A1//tree_go*T*b//tree_back*T"));
    EXPECT_EQ(tree->GetSelectedData(), "a1");
    stract.RunAction(QStringLiteral("tree_forward*T"));
    EXPECT_EQ(tree->GetSelectedData(), "b");
    stract.RunAction(QStringLiteral("tree_go_history*T*1//tree_next*T"));
    EXPECT_EQ(tree->GetSelectedData(), "b");
    // Collapsing comes first, so an expanded node at the end must be the work of "tree_expand".
    stract.RunAction(QStringLiteral("tree_collapse*T//tree_expand*T//tree_show_or_hide*T"));
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->isHidden());

    TSkTreeEx *extended = stract.GetTreeEx("X");
    stract.RunAction(QStringLiteral("treeex_check_all*X//treeex_go*X*B"));
    // The child is checked as well as the top nodes.
    EXPECT_EQ(extended->FindItemByData("a1")->checkState(0), Qt::Checked);
    EXPECT_EQ(extended->GetSelectedData(), "b");
    // "treeex_prev" moves the selection off b. No entry is called "zz", so the last command must
    // not bring it back there.
    stract.RunAction(QStringLiteral("treeex_un_check_all*X//treeex_prev*X//treeex_go*X*zz"));
    EXPECT_EQ(extended->FindItemByData("b")->checkState(0), Qt::Unchecked);
    EXPECT_NE(extended->GetSelectedData(), "b");
}

TEST_F(Actions, FormCloseWithAModalResult) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // The timer is set before exec, which does not return until the window closes. Its 0 ms run
    // out once exec's event loop is running, so the command meets a window that is already modal.
    QTimer::singleShot(0, Window.get(), [&stract] { stract.RunAction("form_close*2"); });
    EXPECT_EQ(Window->exec(), 2);
}

// A window that records the end of the program instead of ending it.
class TEndingForm final : public TSkForm {
public:
    TEndingForm() : TSkForm(nullptr) {}
    int ends = 0;
    void EndProgram() override { ++ends; }
};

TEST_F(Actions, FormCloseWithoutAResultEndsTheProgram) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    // Make is not used because it would build the ordinary window; the archive is therefore
    // written directly.
    WriteArchive();
    TEndingForm form;
    // Declared after the form, so it is destroyed before the form it was built on.
    TSkStract stract(&form, QStringLiteral("d.txt"));
    stract.LoadStruct();
    stract.Activate();
    form.show();
    stract.RunAction(QStringLiteral("form_close"));
    EXPECT_FALSE(form.isVisible());
    // Closing without a result ends the program exactly once, in contrast to "form_close*2", which
    // gives its number to exec.
    EXPECT_EQ(form.ends, 1);
}

TEST_F(Actions, FormShowRunsTheDescriptionModallyAndDropsIt) {
    AddMember(QStringLiteral("d.txt"), kPanelAndButton);
    AddMember(QStringLiteral("child.txt"),
              QStringLiteral("[Child]\ntype=form\n[Ok]\ntype=button\naction=form_close*1\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    QString shown;
    // Set up before the action because "form_show" blocks until the child is closed. This code
    // runs inside the child's modal loop and is what ends it.
    QTimer::singleShot(0, Window.get(), [&shown] {
        auto *child = qobject_cast<TSkForm *>(QApplication::activeModalWidget());
        ASSERT_NE(child, nullptr);
        shown = child->StructFile;
        auto *ok = child->findChild<TSkButton *>(QStringLiteral("Ok"));
        ASSERT_NE(ok, nullptr);
        // The button's own action "form_close*1" closes the child, and "form_show" returns.
        ok->click();
    });
    stract.RunAction(QStringLiteral("form_show*child.txt//visible*P*0"));
    EXPECT_EQ(shown, "child.txt");
    EXPECT_TRUE(stract.GetPanel("P")->isHidden()); // the action goes on afterwards
    // The child must not stay behind as a hidden child of the window, or repeated calls would pile
    // them up.
    EXPECT_TRUE(Window->findChildren<TSkForm *>().isEmpty());
}

TEST_F(Actions, MenuOpensUnderItsAnchorOrAtTheRequestsPoint) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[M]
type=pop_menu
caption=One
action=one
[SB]
type=sp_button
left=100
top=50
width=30
height=20
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    Window->show();
    TSkPopMenu *menu = stract.GetPopMenu("M");
    // The button is 20 high, so this is the screen point at its lower left corner.
    const QPoint under = stract.GetSpButton("SB")->mapToGlobal(QPoint(0, 20));

    // A request without height or place leaves it to the named anchor to give the menu's position.
    stract.DoAction({QStringLiteral("menu_show*M*SB"), 0, 0, 0, nullptr}); // a hot key
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), under);
    menu->hide();

    // A request with a place wins over the anchor: X stays 200 and Y is 100 plus the height of 10,
    // which is 110.
    stract.DoAction({QStringLiteral("menu_show*M*SB"), 10, 200, 100, nullptr}); // a button
    EXPECT_EQ(menu->pos(), QPoint(200, 110));
    menu->hide();

    // A missing anchor is reported, but the menu opens all the same.
    stract.DoAction({QStringLiteral("menu_show*M*Nowhere"), 0, 0, 0, nullptr});
    EXPECT_EQ(Messages, QStringList({"menu_show. Не найден контрол Nowhere"}));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(Actions, HelpShowsTheTopicOfTheShippedPage) {
    AddMember(QStringLiteral("help\\guide.htm"),
              QStringLiteral("<html><body><h1>Справка</h1><a name=\"find\">Поиск</a>"
                             "<a href=\"more.htm#x\">more</a></body></html>"));
    AddMember(QStringLiteral("help\\more.htm"), QStringLiteral("<p><a name=\"x\">Ещё</a></p>"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\nhelp_id=start\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // The topic is set first and replaces the "start" of the description; "help" then opens the
    // page at that topic.
    stract.RunAction(QStringLiteral("help_id*find//help*help\\guide.htm"));
    auto *viewer = Window->findChild<TSkHelpViewer *>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Page(), "help\\guide.htm");
    EXPECT_TRUE(viewer->toPlainText().contains("Поиск"));
    EXPECT_EQ(stract.HelpId, "find");
    // Stands for a click on the link. Its address is relative to the folder of the page shown, so
    // "more.htm" becomes "help\more.htm".
    emit viewer->anchorClicked(QUrl(QStringLiteral("more.htm#x")));
    EXPECT_EQ(viewer->Page(), "help\\more.htm");
    EXPECT_TRUE(viewer->toPlainText().contains("Ещё"));
    // Without a file name, "help" goes back to the file named last and uses the viewer that is
    // already open.
    stract.RunAction(QStringLiteral("help"));
    EXPECT_EQ(Window->findChildren<TSkHelpViewer *>().size(), 1);
    EXPECT_EQ(viewer->Page(), "help\\guide.htm");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(Actions, HelpFileBelongsToTheApplication) {
    AddMember(QStringLiteral("guide.htm"), QStringLiteral("<p><a name=\"find\">Поиск</a></p>"));
    AddMember(QStringLiteral("one.txt"), QStringLiteral("[One]\ntype=form\n"));
    AddMember(QStringLiteral("two.txt"), QStringLiteral("[Two]\ntype=form\nhelp_id=find\n"));
    // Make writes the archive, so both descriptions and the page have been added by now. The
    // second description then joins the same window.
    TSkStract &one = Make(QStringLiteral("one.txt"));
    one.LoadStruct();
    TSkStract &two = LoadMore(QStringLiteral("two.txt"));
    one.RunAction(QStringLiteral("help*guide.htm"));
    auto *viewer = Window->findChild<TSkHelpViewer *>();
    ASSERT_NE(viewer, nullptr);
    // Its own topic is used with the file the first description named.
    two.RunAction(QStringLiteral("help")); // the other page names no file
    EXPECT_EQ(viewer->Page(), "guide.htm");
    EXPECT_TRUE(viewer->toPlainText().contains("Поиск"));
}

#ifndef Q_OS_WIN
// The started file is a shell script, so the test is left out on Windows.
TEST_F(Actions, RunStartsTheFileInItsOwnFolderWithItsParameters) {
    const QString out = Dir.filePath(QStringLiteral("out.txt"));
    // The folder has to exist before the script can be written into it. It also differs from the
    // test's own folder, so the working directory in the output tells where the script was
    // started.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("disc")));
    // The script prints its folder and parameters, a bar after each. It writes to a ".tmp" file
    // and renames that when done, so the loop below, which waits for the final name, cannot read a
    // half-written file.
    WriteLooseFile(QStringLiteral("disc/setup.sh"), "#!/bin/sh\nprintf '%s|' \"$PWD\" \"$@\" > \"" +
                                                        QFile::encodeName(out) + ".tmp\"\nmv \"" +
                                                        QFile::encodeName(out) + ".tmp\" \"" +
                                                        QFile::encodeName(out) + "\"\n");
    const QString tool = Dir.filePath(QStringLiteral("disc/setup.sh"));
    // Without the execute right the script could not be started as a program.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\n"));
    Load(QStringLiteral("d.txt"))
        .RunAction(QStringLiteral("run*") + FromNativePath(tool) + QStringLiteral("*-q 1"));
    QElapsedTimer waited;
    waited.start();
    // "run" does not wait for the program to end, so the file is looked for every 20 ms, for 10
    // seconds at most.
    while (!QFile::exists(out) && waited.elapsed() < 10000) {
        QThread::msleep(20);
    }
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // "-q 1" is split at the blank and arrives as two parameters.
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              Dir.filePath(QStringLiteral("disc")) + "|-q|1|");
}
#endif

// ---- a described window driven like a user ----

class DrivenWindow : public DescribedWindowTest {
protected:
    void SetUp() override {
        DescribedWindowTest::SetUp();
        AddFixture(QStringLiteral("struct_actions.txt"));
        stract = &Make(QStringLiteral("struct_actions.txt"));
        // Attached between Make and LoadStruct, so that a request sent while the description loads
        // would be logged too.
        log.Attach(*stract);
        stract->LoadStruct();
        stract->Activate();
        Window->show();
        // Mouse and key events need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }

    // A checked lookup, unlike Typed: a wrong class gives null and a failure that names the
    // control. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    template <class T> T *Find(const char *name) {
        auto *found = qobject_cast<T *>(stract->GetControl(QString::fromUtf8(name)));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Points into the fixture's list of interpreters, which owns it.
    TSkStract *stract = nullptr;
    TRequestLog log;
};

TEST_F(DrivenWindow, ClicksRunTheControlsActions) {
    auto *side = Find<TSkPanel>("Side");
    QTest::mouseClick(Find<TSkButton>("BApp"), Qt::LeftButton);
    // The chain starts with an unknown command, so the application gets it whole and the panel
    // stays visible.
    EXPECT_EQ(log.Actions(), QStringList({"go_main//visible*Side*0"}));
    EXPECT_FALSE(side->isHidden());

    QTest::mouseClick(Find<TSkButton>("BHide"), Qt::LeftButton);
    EXPECT_TRUE(side->isHidden());
    EXPECT_FALSE(Find<TSkButton>("BApp")->isEnabled());

    QTest::mouseClick(Find<TSkButton>("BTest"), Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList({"a*b"}));

    // The panel was hidden by BHide and has to be visible again before it can be clicked.
    stract->RunAction(QStringLiteral("panel_show_or_hide*Side"));
    QTest::mouseClick(side, Qt::LeftButton, {}, QPoint(60, 200));
    QTest::mouseDClick(side, Qt::LeftButton, {}, QPoint(60, 200));
    // Looks at the last request alone, because the clicks before it may have sent requests of
    // their own.
    EXPECT_EQ(log.Actions().last(), "side_double_click");
}

TEST_F(DrivenWindow, SpeedButtonsToggleAndOpenTheMenuUnderThem) {
    auto *toggle = Find<TSkSpeedButton>("SBToggle");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->IsDown());
    EXPECT_EQ(toggle->toolTip(), "Включено");
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->IsDown());
    EXPECT_EQ(toggle->toolTip(), "Выключено");

    auto *button = Find<TSkSpeedButton>("SBMenu");
    QTest::mouseClick(button, Qt::LeftButton);
    TSkPopMenu *menu = stract->GetPopMenu("Menu");
    EXPECT_TRUE(menu->isVisible());
    // The menu's corner lies at the lower left corner of the button that was clicked.
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    // picking an item runs its action
    menu->GetItem(2)->trigger();
    EXPECT_EQ(Find<TSkLabel>("Title")->FullCaption(), "Новое имя");
    // Triggering the item from code does not close the menu, so it is closed here.
    menu->hide();
}

TEST_F(DrivenWindow, CheckBoxEnablesTheBoxesThatRunTheirActions) {
    auto *number = Find<TSkEditBox>("Number");
    auto *count = Find<TSkSpinEdit>("Count");
    QTest::mouseClick(Find<TSkCheckBox>("Opt"), Qt::LeftButton);
    // One click both enables the listed boxes and sends the check box's own request with its new
    // state.
    EXPECT_EQ(log.Actions(), QStringList({"opt*1"}));
    // Asserted because a disabled box would ignore the keys typed below.
    ASSERT_TRUE(number->isEnabled());
    ASSERT_TRUE(count->isEnabled());

    // The digits change the text but send nothing; the Return after them runs the action.
    QTest::keyClicks(number, QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_Return);
    // The spin edit cuts 12 to its maximum of 10 before its action is built, so the request
    // carries 10.
    count->setValue(12); // held at its maximum
    EXPECT_EQ(log.Actions(), QStringList({"opt*1", "find_number", "count*10"}));
    EXPECT_EQ(number->text(), "12");
}

TEST_F(DrivenWindow, HotKeysAndMenuKeysTakeTheSamePath) {
    auto *side = Find<TSkPanel>("Side");
    // The key goes to the window and not to a control, and it works although the menu with the
    // item has not been opened.
    QTest::keyClick(Window.get(), Qt::Key_F6); // menu item "hide the panel"
    EXPECT_TRUE(side->isHidden());
    QTest::keyClick(Window.get(), Qt::Key_F5);
    EXPECT_FALSE(side->isHidden());
    QTest::keyClick(Window.get(), Qt::Key_F2);
    EXPECT_EQ(log.Actions(), QStringList({"go_main*1"}));

    // No button was clicked, so the request brings no place of its own and the menu goes under its
    // anchor, just where a click on that button would open it.
    QTest::keyClick(Window.get(), Qt::Key_M, Qt::ControlModifier);
    TSkPopMenu *menu = stract->GetPopMenu("Menu");
    auto *anchor = Find<TSkSpeedButton>("SBMenu");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), anchor->mapToGlobal(QPoint(0, anchor->height())));
    menu->hide();
}

} // namespace
