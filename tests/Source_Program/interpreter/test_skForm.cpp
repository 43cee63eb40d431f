// The described window: hot keys per page, Esc, the program keys, the
// maximize buttons, the resize action, the saved place, menus and their keys.

#include "described_fixture.h"

#include "platform.h"
#include "skButton.h"
#include "skEditBox.h"
#include "skHotKey.h"
#include "skParPanel.h"
#include "skPopMenu.h"
#include "skSkinFrame.h"
#include "skSpeedButton.h"
#include "uUtils.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>

namespace {

using DescribedForm = DescribedWindowTest;

// Every action that reaches the application.
struct TActionLog {
    // Holds the action texts in the order they arrive, so a test can compare the order across
    // several descriptions as well as the count.
    QStringList actions;
    // Replaces the description's OnAction with a handler that keeps a pointer to this log, so the
    // log must stay in place for as long as the description can still send actions. One log may be
    // attached to several descriptions, which puts their actions into one common order.
    void Attach(TSkStract &stract) {
        stract.OnAction = [this](const RHelpAction &request) { actions.append(request.Action); };
    }
};

// The text before the first asterisk is the key and everything after it is the action, so
// "Ctrl+F*find*all//nil" gives the action "find*all//nil" with its second asterisk intact. Text
// without an asterisk gives a key with an empty action.
TEST(HotKeyTable, ParsesKeyTextAndKeepsTheRestAsAction) {
    TSkHotKey keys;
    keys.Add(QStringLiteral("Ctrl+F*find*all//nil"), 2);
    keys.Add(QStringLiteral("Gibberish+Q*never"), -1);
    keys.Add(QStringLiteral("F5"), 0);
    ASSERT_EQ(keys.Count(), 3);
    EXPECT_EQ(keys.GetAction(0), "find*all//nil");
    EXPECT_EQ(keys.GetShortCut(0), QKeyCombination(Qt::ControlModifier, Qt::Key_F).toCombined());
    EXPECT_EQ(keys.GetPage(0), 2);
    EXPECT_EQ(keys.GetShortCut(1), 0); // stays, never fires
    EXPECT_EQ(keys.GetAction(2), "");
    // An index outside the table is allowed: it gives page 0 or an empty action instead of an
    // error.
    EXPECT_EQ(keys.GetPage(7), 0);
    EXPECT_EQ(keys.GetAction(-1), "");
    // Entry 1 was stored with the code 0 because its key could not be read. A lookup for 0 has to
    // find nothing, or such an entry would answer to it.
    EXPECT_EQ(keys.Match({0}, 0), nullptr);
}

// Two descriptions share one window and both bind F5, so the page shown has to decide which
// binding answers.
TEST_F(DescribedForm, HotKeysFireOnTheirOwnPage) {
    AddMember(QStringLiteral("one.txt"), QStringLiteral(R"([One]
type=form
[Keys]
type=hot_key
a=F5*reload_one
)"));
    // The lists of a menu run in parallel by position. The empty second place in "key" leaves Open
    // without a key, while F5 still belongs to Save.
    AddMember(QStringLiteral("two.txt"), QStringLiteral(R"([Two]
type=form
[Keys]
type=hot_key
a=F5*reload_two
[Menu]
type=pop_menu
caption=New;Open;Save
action=new;open;save
key=Ctrl+N;;F5
)"));
    TSkStract &one = Make(QStringLiteral("one.txt"));
    one.LoadStruct();
    TSkStract &two = LoadMore(QStringLiteral("two.txt"));
    // The log is attached to both descriptions, so a key answered by the wrong page would show up
    // in the list as well.
    TActionLog log;
    log.Attach(one);
    log.Attach(two);
    Window->show();

    one.Activate();
    QTest::keyClick(Window.get(), Qt::Key_F5);
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier); // page 1's menu key
    two.Activate();
    // menus are built before hot key sections, so the menu's F5 comes first
    QTest::keyClick(Window.get(), Qt::Key_F5);
    QTest::keyClick(Window.get(), Qt::Key_N, Qt::ControlModifier);
    // With the first page shown, Ctrl+N adds nothing. On the second page F5 gives "save" and not
    // "reload_two", and Ctrl+N now gives "new".
    EXPECT_EQ(log.actions, QStringList({"reload_one", "save", "new"}));
    // The table is common to the window: one F5 from the first description, then Ctrl+N and F5
    // from the menu and F5 from the hot key section of the second. The empty key of Open adds no
    // entry.
    EXPECT_EQ(Window->HotKeys.Count(), 4);
}

// The keyboard reaches a tool bar's speed buttons and the start page's tiles:
// Tab moves the focus to them, Enter and Space click them.
TEST_F(DescribedForm, TabReachesButtonsAndEnterOrSpaceClicksThem) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[Bar]
type=panel
align=top
height=30
[Open]
type=sp_button
master=Bar
left=0
width=30
height=30
action=open
[Tile]
type=button
top=50
width=100
height=60
action=tile
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TActionLog log;
    log.Attach(stract);
    Window->show();
    // QApplication::focusWidget() gives null unless a window of the application is active, so the
    // loop below could not follow the focus without this.
    QApplication::setActiveWindow(Window.get());
    QWidget *open = stract.GetSpButton(QStringLiteral("Open"));
    QWidget *tile = stract.GetButton(QStringLiteral("Tile"));
    QList<QWidget *> reached;
    for (int i = 0; i < 4; ++i) {
        // QTest delivers a key to the widget it is given and does not look for the focus itself,
        // so each Tab goes to the current focus widget, or to the window while there is none.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                               : Window.get(),
                        Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    // Only the fact that both controls were reached within four presses is checked, so the tab
    // order may change without breaking this test.
    EXPECT_TRUE(reached.contains(open));
    EXPECT_TRUE(reached.contains(tile));
    for (QWidget *button : {open, tile}) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        // Qt gives the Enter key of the number pad a code of its own, Key_Enter, apart from
        // Key_Return, so both have to be tried.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(button, Qt::Key_Space);
    }
    // Three presses on each control give three actions each, which also shows that one press does
    // not click twice.
    EXPECT_EQ(log.actions, QStringList({"open", "open", "open", "tile", "tile", "tile"}));
}

// The keyboard focus goes with the page shown: keys never go on to a control
// of a hidden page.
TEST_F(DescribedForm, TheFocusFollowsThePageShown) {
    AddMember(QStringLiteral("one.txt"),
              QStringLiteral("[Main]\ntype=form\n[First]\ntype=button\nwidth=80\n"));
    AddMember(QStringLiteral("two.txt"),
              QStringLiteral("[Main]\ntype=form\n[Second]\ntype=button\nwidth=80\n"));
    TSkStract &one = Load(QStringLiteral("one.txt"));
    TSkStract &two = LoadMore(QStringLiteral("two.txt"));
    Window->show();
    QApplication::setActiveWindow(Window.get());
    QWidget *first = one.GetButton(QStringLiteral("First"));
    QWidget *second = two.GetButton(QStringLiteral("Second"));
    // The first page has to be shown before its button is given the focus, since Qt does not move
    // the focus to a widget that is not visible.
    one.Activate();
    first->setFocus();
    two.Activate();
    // The window's own focusWidget() is asked, which names the focus child of this window whatever
    // the application's active window is.
    EXPECT_EQ(Window->focusWidget(), second);
    second->clearFocus(); // no control has the focus, as after a modal window
    one.Activate();
    EXPECT_EQ(Window->focusWidget(), first);
}

// An edit box and a hot key that its box ignores.
const char *const kBoxAndKey = R"([Main]
type=form
[Box]
type=edit_box
[Keys]
type=hot_key
a=F2*rename
)";

// An ignored key press is passed on by Qt from the box to its parents, so the window can meet the
// same press more than once on its way. One press must still give one action.
TEST_F(DescribedForm, KeyPressedInAControlIsSeenOnce) {
    AddMember(QStringLiteral("d.txt"), QString::fromLatin1(kBoxAndKey));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TActionLog log;
    log.Attach(stract);
    Window->show();
    QWidget *box = stract.GetEditBox(QStringLiteral("Box"));
    QTest::keyClick(box, Qt::Key_F2); // the box ignores it and it travels up
    EXPECT_EQ(log.actions, QStringList({"rename"}));
}

// A hot key whose action makes a described window, as the search window
// is made on first use: the new window's key preview joins the
// application's filters while the press passes through them, and the
// application then hands the press to this window's filter again.
TEST_F(DescribedForm, KeyWhoseActionMakesAWindowIsSeenOnce) {
    AddMember(QStringLiteral("d.txt"), QString::fromLatin1(kBoxAndKey));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    Window->show();
    QWidget *box = stract.GetEditBox(QStringLiteral("Box"));
    QStringList actions;
    // QPointer turns null when the window deletes the form, so the handler never tests a pointer
    // to a form that is gone.
    QPointer<TSkForm> made; // owned by the window
    // A handler of its own takes the place of TActionLog here, because the first action also has
    // to create a form while the key press is still being delivered.
    stract.OnAction = [this, &actions, &made](const RHelpAction &request) {
        actions.append(request.Action);
        if (made == nullptr) { // made on first use
            made = new TSkForm(Window.get());
        }
    };
    QTest::keyClick(box, Qt::Key_F2);
    EXPECT_EQ(actions, QStringList({"rename"}));
    // The same key goes to the same box again. Whatever holds back the repeated delivery must tell
    // presses apart, since going by the key code alone would swallow this one.
    QTest::keyClick(box, Qt::Key_F2); // a press of its own
    EXPECT_EQ(actions, QStringList({"rename", "rename"}));
}

// A case is a set of keys added to the form section, and whether Esc then closes the window.
struct REscCase {
    const char *formKeys;
    bool closes;
};

class EscKey : public DescribedWindowTest, public testing::WithParamInterface<REscCase> {};

// The window is shown first, so its visibility after Esc tells directly whether it was closed. The
// keys are printed on failure because the case names carry only a number.
TEST_P(EscKey, ClosesOnlyWhenTheKeysSaySo) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\n") + QLatin1String(GetParam().formKeys));
    Load(QStringLiteral("d.txt"));
    Window->show();
    QTest::keyClick(Window.get(), Qt::Key_Escape);
    EXPECT_EQ(Window->isVisible(), !GetParam().closes) << GetParam().formKeys;
}

// The last two cases hold the same keys in opposite order. "dialog=1" turns closing by Esc on, and
// "esc_close" sets it directly, so the later line decides: dialog first and esc_close=0 after it
// stays open, the reverse order closes.
INSTANTIATE_TEST_SUITE_P(Keys, EscKey,
                         testing::Values(REscCase{"", false}, REscCase{"esc_close=1\n", true},
                                         REscCase{"dialog=1\n", true},
                                         REscCase{"dialog=1\nesc_close=0\n", false},
                                         REscCase{"esc_close=0\ndialog=1\n", true}),
                         [](const testing::TestParamInfo<REscCase> &info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // key text with its equals signs and line ends cannot serve as a
                             // name.
                             return "case" + std::to_string(info.index);
                         });

// Whether a left press at the point of the widget starts dragging the window
// (offscreen the frame follows the mouse itself and grabs it).
bool PressDrags(QWidget *window, QWidget *widget, QPoint at = {}) {
    // A null point stands for the centre of the widget. QPoint(0, 0) is null too, so the top left
    // corner cannot be pressed through this helper.
    QTest::mousePress(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    // Has to be read before the release, which ends the drag and with it the grab.
    const bool dragging = QWidget::mouseGrabber() == window;
    // The release goes to the widget that holds the mouse, so that a started drag ends here and
    // does not leave the grab in place for the next call.
    QTest::mouseRelease(dragging ? window : widget, Qt::LeftButton);
    return dragging;
}

struct RDragCase {
    const char *section; // the pressed control "C", 200 x 60 at (20, 20)
    bool drags;
};

class Dragging : public DescribedWindowTest, public testing::WithParamInterface<RDragCase> {};

// The form has moving=1 in every case, so a difference in the result comes from the type and keys
// of the pressed control.
TEST_P(Dragging, OnlyTheListedTypesDragTheWindow) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nmoving=1\n[C]\nleft=20\ntop=20\nwidth=200\n"
                             "height=60\n") +
                  QLatin1String(GetParam().section));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    Window->show();
    auto *control = static_cast<QWidget *>(stract.GetControl(QStringLiteral("C")));
    // Some controls are covered by an inner widget, and a real press would land on that one. The
    // point (190, 30) is near the right edge at half height; it is looked up in the control and
    // then mapped into the widget found.
    QWidget *pressed = control->childAt(190, 30) ? control->childAt(190, 30) : control;
    EXPECT_EQ(PressDrags(Window.get(), pressed, pressed->mapFrom(control, QPoint(190, 30))),
              GetParam().drags)
        << GetParam().section;
    // The point lies outside the control, which ends at (220, 80). It shows that dragging does
    // work in this window, so a refusal above belongs to the control.
    EXPECT_TRUE(PressDrags(Window.get(), Window->Page(0), QPoint(300, 300))); // the page
}

// The image type appears twice because it drags by its own key: with move=1 it does, without it
// the same press does nothing.
INSTANTIATE_TEST_SUITE_P(
    Types, Dragging,
    testing::Values(RDragCase{"type=panel\n", true}, RDragCase{"type=parent_panel\n", true},
                    RDragCase{"type=label\ncaption=a\n", true}, RDragCase{"type=pic\n", true},
                    RDragCase{"type=scroll_box\n", false}, RDragCase{"type=progress_bar\n", false},
                    RDragCase{"type=check_box\ncaption=a\n", false},
                    RDragCase{"type=r_button\ncaption=a\n", false},
                    RDragCase{"type=image\nmove=1\n", true}, RDragCase{"type=image\n", false},
                    RDragCase{"type=diagram\n", false}),
    [](const testing::TestParamInfo<RDragCase> &info) {
        return "case" + std::to_string(info.index);
    });

// The order of loading is the point: the description without "moving" comes first and the one with
// it joins a window that already has a page.
TEST_F(DescribedForm, PageBookDragsWhenMovingWasSetAsItWasMade) {
    AddMember(QStringLiteral("still.txt"), QStringLiteral("[Still]\ntype=form\n"));
    AddMember(QStringLiteral("moving.txt"), QStringLiteral("[Moving]\ntype=form\nmoving=1\n"));
    TSkStract &still = Make(QStringLiteral("still.txt"));
    still.LoadStruct();
    TSkStract &moving = LoadMore(QStringLiteral("moving.txt"));
    moving.Activate();
    Window->show();
    EXPECT_TRUE(Window->Moving);
    // Window->Moving is on by now, yet a press on the second page does not drag. For the pages the
    // value in force as the first description was loaded counts.
    EXPECT_FALSE(PressDrags(Window.get(), Window->Page(1)));
}

// Records the program keys instead of restarting or opening an editor.
class TRecordingForm final : public TSkForm {
public:
    // Made without a parent and without a description, which shows that the program keys do not
    // depend on any loaded page.
    TRecordingForm() : TSkForm(nullptr) {}
    int restarts = 0;
    int edits = 0;

protected:
    void RestartProgram() override { ++restarts; }
    void EditDescription() override { ++edits; }
};

// The modifiers have to match exactly. Of the two Q presses only the one with Ctrl and Alt counts,
// and adding Shift to Ctrl+Alt+E makes it another key.
TEST_F(DescribedForm, CtrlAltQRestartsCtrlAltEEdits) {
    TRecordingForm form;
    form.show();
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(&form, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.restarts, 1);
    // A description on a CD-ROM is not opened for editing, so the expected number depends on the
    // drive the tests run from.
    EXPECT_EQ(form.edits, GetExeDriveKind() == dkCdRom ? 0 : 1);
}

TEST_F(DescribedForm, MaximizeButtonsFollowTheWindowState) {
    // In "but_max" the names left of the asterisk are shown while the window is maximized and
    // those right of it while it is not.
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
but_max=Restore*Max
[Restore]
type=sp_button
[Max]
type=sp_button
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TSkSpeedButton *restore = stract.GetSpButton(QStringLiteral("Restore"));
    TSkSpeedButton *max = stract.GetSpButton(QStringLiteral("Max"));
    // The window is not shown yet, so isVisible() would be false for both buttons. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_TRUE(restore->isHidden());
    EXPECT_FALSE(max->isHidden());
    Window->show();
    Window->SkinFrame->Maximize();
    EXPECT_TRUE(Window->SkinFrame->IsMaximized());
    EXPECT_FALSE(restore->isHidden());
    EXPECT_TRUE(max->isHidden());
    // Maximize() works as a switch: called on a maximized window it restores it, and the two
    // buttons change places again.
    Window->SkinFrame->Maximize();
    EXPECT_TRUE(restore->isHidden());
    EXPECT_FALSE(max->isHidden());
}

TEST_F(DescribedForm, ResizeActionReachesTheApplication) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nwidth=300\nheight=200\naction_resize=1\n"));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    TActionLog log;
    // Attached before LoadStruct(), so that an action sent while loading would be caught too.
    log.Attach(stract);
    stract.LoadStruct();
    stract.Activate();
    // Loading and showing the page together give exactly one report. Being an ASSERT, it also
    // makes sure that the list is not empty when last() is read below.
    ASSERT_EQ(log.actions, QStringList({"resize_form*300*200"}));
    Window->show();
    Window->resize(350, 250);
    QApplication::processEvents();
    // Only the last entry is compared, so the number of reports sent between showing and resizing
    // is left open.
    EXPECT_EQ(log.actions.last(), "resize_form*350*250");
}

// Both pages hold a panel sized in percent, so a resize concerns the hidden page as well as the
// one shown.
TEST_F(DescribedForm, WindowWithTwoDescriptionsPaintsAfterAResize) {
    AddMember(QStringLiteral("main.txt"),
              QStringLiteral("[Start]\ntype=form\nwidth=400\nheight=300\n"
                             "[Side]\ntype=parent_panel\nalign=left\nwidth=25%\n"));
    AddMember(QStringLiteral("work.txt"), QStringLiteral("[Work]\ntype=form\n"
                                                         "[Part]\ntype=parent_panel\nwidth=50%\n"));
    TSkStract &main = Make(QStringLiteral("main.txt"));
    main.LoadStruct();
    LoadMore(QStringLiteral("work.txt"));
    main.Activate(); // the page loaded first is the one shown
    Window->show();
    Window->resize(800, 300);
    QApplication::processEvents();
    // If updates were switched off for the resize and not switched on again, the window would stop
    // painting altogether.
    EXPECT_TRUE(Window->updatesEnabled());
    // 25% of the new width of 800 is 200; at the starting width of 400 it was 100.
    EXPECT_EQ(main.GetParentPanel(QStringLiteral("Side"))->width(), 200);
}

TEST_F(DescribedForm, FormActionRunsAfterLoading) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\naction=start*1\n[B]\ntype=button\n"));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    TActionLog log;
    // The handler looks for button B at the moment the action arrives and adds "+B" if it is
    // there, so the logged text proves that the sections were built before the form's action ran.
    stract.OnAction = [&](const RHelpAction &request) {
        stract.ShowErrors = false;
        log.actions.append(request.Action + (stract.GetControl("B") ? "+B" : ""));
    };
    stract.LoadStruct();
    EXPECT_EQ(log.actions, QStringList({"start*1+B"}));
}

TEST_F(DescribedForm, FormActionRunsOnlyForItsOwnDescription) {
    AddMember(QStringLiteral("one.txt"), QStringLiteral("[One]\ntype=form\naction=start*1\n"));
    AddMember(QStringLiteral("two.txt"), QStringLiteral("[Two]\ntype=form\n"));
    AddMember(QStringLiteral("three.txt"), QStringLiteral("[B]\ntype=button\n")); // no form
    TSkStract &one = Make(QStringLiteral("one.txt"));
    TActionLog log;
    log.Attach(one);
    one.LoadStruct();
    for (const QString &more : {QStringLiteral("two.txt"), QStringLiteral("three.txt")}) {
        // The description is created by hand because LoadMore() returns it already loaded, too
        // late to attach the log to what happens during loading.
        Stracts.push_back(std::make_unique<TSkStract>(Window.get(), more));
        log.Attach(*Stracts.back());
        Stracts.back()->LoadStruct();
    }
    // The action comes once, from the first description. Neither a form without "action" nor a
    // description without a form may run it again.
    EXPECT_EQ(log.actions, QStringList({"start*1"}));
}

TEST_F(DescribedForm, PlaceIsSavedAndRestored) {
    const QString description = QStringLiteral(R"([Main]
type=form
save_pos=1
reg_dat=Software\Orvelo\Test
width=300
height=200
)");
    AddMember(QStringLiteral("d.txt"), description);
    Load(QStringLiteral("d.txt"));
    // The test does not call show(). Giving the window a size and a position is enough for its
    // place to be stored, unlike in the next test, where it is only loaded.
    Window->SetFormSize(420, 310);
    Window->SetFormPos(30, 40);
    Stracts.clear(); // saves
    // The vertical position is stored before the horizontal one, then width and height: position
    // (30, 40) with size 420 x 310 gives "40;30;420;310;0".
    EXPECT_EQ(
        RegReadString(QStringLiteral("Software\\Orvelo\\Test"), QStringLiteral("pos_frmFORM")),
        "40;30;420;310;0");
    // The description still asks for 300 x 200, so the sizes checked below can only come from the
    // stored place.
    Load(QStringLiteral("d.txt"));
    EXPECT_EQ(Window->size(), QSize(420, 310));
    EXPECT_EQ(Window->pos(), QPoint(30, 40));
}

// A window the user never saw in this run keeps the place stored before.
TEST_F(DescribedForm, WindowNeverShownKeepsTheStoredPlace) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nsave_pos=1\nreg_dat=Software\\Orvelo\\Unseen\n"));
    const QString path = QStringLiteral("Software\\Orvelo\\Unseen");
    // Run once with no place stored and once with a valid one, since neither may be replaced.
    for (const char *stored : {"", "40;30;420;310;0"}) {
        RegWriteString(path, QStringLiteral("pos_frmFORM"), QLatin1String(stored));
        Load(QStringLiteral("d.txt"));
        Stracts.clear(); // would store the place
        // The window goes before the value is read, so a save made while it is destroyed would be
        // noticed, and the next round starts with a new window.
        Window.reset();
        EXPECT_EQ(RegReadString(path, QStringLiteral("pos_frmFORM")), QLatin1String(stored));
    }
}

// A damaged stored place is ignored without a message: the window opens
// centred, where it would without one.
TEST_F(DescribedForm, DamagedStoredPlaceIsIgnored) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nsave_pos=1\nreg_dat=Software\\Orvelo\\Bad\n"
                             "width=300\nheight=200\n"));
    // The fields are top, left, width and height. The cases cover a width that is a word, empty,
    // zero or negative, a text without any separator, and a place that ends before the height.
    for (const char *stored :
         {"1;2;wide;4;0", "1;2;;4;0", "10;20;0;200;0", "10;20;-5;200;0", "x", "10;20;300"}) {
        RegWriteString(QStringLiteral("Software\\Orvelo\\Bad"), QStringLiteral("pos_frmFORM"),
                       QLatin1String(stored));
        TSkStract &stract = Make(QStringLiteral("d.txt"));
        EXPECT_NO_THROW(stract.LoadStruct()) << stored;
        stract.Activate();
        Window->show();
        const QRect area = Window->screen()->availableGeometry();
        EXPECT_EQ(Window->frameGeometry().center(), area.center()) << stored;
        // Nothing of the damaged text may be taken over, not even the fields that are readable:
        // the size is that of the description.
        EXPECT_EQ(Window->size(), QSize(300, 200)) << stored;
        EXPECT_TRUE(Messages.isEmpty()) << stored;
    }
}

// Ctrl+Alt+Q: the new instance starts only once this one has saved the
// window's place, so that it opens where this one was.
TEST_F(DescribedForm, RestartStartsTheNewInstanceAfterSaving) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\nsave_pos=1\n"
                                                      "reg_dat=Software\\Orvelo\\Restart\n"
                                                      "width=300\nheight=200\n"));
    Load(QStringLiteral("d.txt"));
    Window->SetFormPos(30, 40);
    QStringList started; // the stored place each time an instance starts
    // Takes the place of the real start, so no process is created. It reads the registry at the
    // moment of the call, which fixes the order of saving and starting.
    Window->StartInstance = [&started] {
        started.append(RegReadString(QStringLiteral("Software\\Orvelo\\Restart"),
                                     QStringLiteral("pos_frmFORM")));
    };
    QTest::keyClick(Window.get(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    // The key alone starts nothing; the start waits until the descriptions and the window are
    // gone.
    EXPECT_TRUE(started.isEmpty());
    Stracts.clear();
    Window.reset();
    // One start, and by then the stored place was already that of the moved window: top 40, left
    // 30 and the described 300 x 200.
    EXPECT_EQ(started, QStringList{QStringLiteral("40;30;300;200;0")});
}

TEST_F(DescribedForm, SavingWithoutRegistryPathIsReported) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\nsave_pos=1\n"));
    Load(QStringLiteral("d.txt"));
    Window->SetFormPos(10, 20);
    Stracts.clear();
    // The message is expected twice for one window, each time with the name of the description in
    // front.
    EXPECT_EQ(Messages,
              QStringList({"d.txt\r\nWriteReg. Укажите путь в реестре (reg_dat для form)",
                           "d.txt\r\nWriteReg. Укажите путь в реестре (reg_dat для form)"}));
}

TEST_F(DescribedForm, MenuItemsTakeTheGlobalActionWhereTheyGiveNone) {
    // The second place in "action" is empty, so item b takes "g" from glob_action. The item given
    // by last_caption and last_action is added after the listed ones.
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[M]
type=pop_menu
caption=a;b;c
action=x;;z
glob_action=g
check=2
last_caption=Exit
last_action=form_close
[Incomplete]
type=pop_menu
caption=a
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TSkPopMenu *menu = stract.GetPopMenu(QStringLiteral("M"));
    ASSERT_EQ(menu->GetCount(), 4);
    QStringList actions;
    for (const TSkItem *item : menu->MenuItems()) {
        actions.append(item->text() + '=' + item->ItemAction);
    }
    EXPECT_EQ(actions, QStringList({"a=x", "b=g", "c=z", "Exit=form_close"}));
    // ItemCount holds the listed items and LastCount the added ones, so their sum is the 4 of
    // GetCount().
    EXPECT_EQ(menu->ItemCount, 3);
    EXPECT_EQ(menu->LastCount, 1);
    // "check" counts from zero: 2 marks the third item, c.
    EXPECT_TRUE(menu->GetItem(2)->isChecked());
    // A menu with captions but no actions gets no items at all and a message, and loading goes on.
    EXPECT_EQ(stract.GetPopMenu(QStringLiteral("Incomplete"))->GetCount(), 0);
    EXPECT_EQ(Messages, QStringList({"Для меню Incomplete надо указать все параметры:\r\n"
                                     "Caption, Action и можно Key"}));
}

TEST_F(DescribedForm, MenuItemClickRunsItsAction) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\n[M]\ntype=pop_menu\ncaption=Go\naction=go*1\n"));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    TActionLog log;
    log.Attach(stract);
    stract.LoadStruct();
    // trigger() does what a click on the item does, without opening the menu, which would wait for
    // the user.
    stract.GetPopMenu(QStringLiteral("M"))->GetItem(0)->trigger();
    EXPECT_EQ(log.actions, QStringList({"go*1"}));
}

} // namespace
