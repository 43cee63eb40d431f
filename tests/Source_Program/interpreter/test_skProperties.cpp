// Applying keys: the common keys in reverse file order, the window's keys in
// file order, the anchor rule, value conversion.

#include "described_fixture.h"

#include "skAlign.h"
#include "skButton.h"
#include "skCursors.h"
#include "skEditBox.h"
#include "skLabel.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skSkinFrame.h"
#include "skSpeedButton.h"
#include "skSplitter.h"
#include "uUtils.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <vector>

namespace {

using Properties = DescribedWindowTest;

// A window of 400 x 300 with the given sections after its form section.
QString InWindow(const QString &sections, const QString &formKeys = {}) {
    // The form keys follow the width and height written here, so a "width" among them is the later
    // one in file order. The added line end keeps the first section header on a line of its own
    // even if the keys do not end with one.
    return QStringLiteral("[Main]\ntype=form\nwidth=400\nheight=300\n") + formKeys +
           QStringLiteral("\n") + sections;
}

// An anchor lists left, top, right and bottom, and an asterisk leaves that side free. With only
// the right side given, left is worked out from the width the control has at that moment, which
// makes the order of the keys visible.
TEST_F(Properties, CommonKeysApplyInReverseFileOrder) {
    // right 10: the place depends on the width known when the anchor applies
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([AnchorFirst]
type=button
anchor=* 10 10 *
width=200
height=30
[WidthFirst]
type=button
width=200
anchor=* 10 10 *
[SplitWidthFirst]
type=split
width=200
anchor=* 10 10 *
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // Read from the bottom up, the width of 200 is set before the anchor applies: 400 - 10 - 200
    // gives left 190. For the split the anchor comes first, so 400 - 10 - 3 gives 387 and the
    // width changes afterwards.
    EXPECT_EQ(stract.GetButton("AnchorFirst")->geometry(), QRect(190, 10, 200, 30));
    // the button's own keys apply "anchor" again with width 200
    EXPECT_EQ(stract.GetButton("WidthFirst")->geometry().left(), 190);
    // a split does not: its anchor was computed with its starting width 3
    EXPECT_EQ(stract.GetSplit("SplitWidthFirst")->geometry(), QRect(387, 10, 200, 3));
}

// A docked panel takes its width only once the window is loaded: a control
// anchored to both of its sides keeps its distances all the same, though the
// panel was narrower than them when the anchor applied.
TEST_F(Properties, AnchorsInADockedPanelKeepTheirDistances) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Bar]
type=panel
align=top
height=60
[Query]
type=edit_box
master=Bar
left=200
top=10
width=64
height=30
anchor=200 10 136 *
[Go]
type=button
master=Bar
width=104
height=30
anchor=* 10 16 *
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    Window->show();
    const int width = stract.GetPanel("Bar")->width();
    // The geometries below are worked out from this width, so the test stops here if the panel was
    // not stretched to the window.
    ASSERT_EQ(width, 400);
    // With 400 pixels the box gets 400 - 200 - 136 = 64, and the button starts at 400 - 16 - 104 =
    // 280.
    EXPECT_EQ(stract.GetEditBox("Query")->geometry(), QRect(200, 10, width - 200 - 136, 30));
    EXPECT_EQ(stract.GetButton("Go")->geometry(), QRect(width - 16 - 104, 10, 104, 30));
}

// Corner is tied to the right and bottom sides alone, Stretch to all four, and Plain, having no
// anchor key, keeps the default anchors.
TEST_F(Properties, AnchorRuleAddsAnchorsOrKeepsLeftAndTop) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Corner]
type=button
width=50
height=20
anchor=* * 10 10
[Plain]
type=button
left=5
[Stretch]
type=button
anchor=10 10 10 10
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(GetAnchors(stract.GetButton("Corner")), TAnchors(akRight) | akBottom);
    EXPECT_EQ(GetAnchors(stract.GetButton("Plain")), DefaultAnchors);
    EXPECT_EQ(GetAnchors(stract.GetButton("Stretch")),
              TAnchors(akLeft) | akTop | akRight | akBottom);
    Window->show();
    // The window grows by 100 each way. Corner moves with its corner, 500 - 10 - 50 = 440 and 400
    // - 10 - 20 = 370, while Stretch keeps its place and grows to 480 x 380.
    Window->SetFormSize(500, 400);
    EXPECT_EQ(stract.GetButton("Corner")->geometry(), QRect(440, 370, 50, 20));
    EXPECT_EQ(stract.GetButton("Stretch")->geometry(), QRect(10, 10, 480, 380));
    EXPECT_EQ(stract.GetButton("Plain")->x(), 5);
}

TEST_F(Properties, PanelWithFreeAxesIsCentred) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Box]
type=panel
width=100
height=50
anchor=* * * *
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TSkPanel *box = stract.GetPanel("Box");
    EXPECT_TRUE(box->CenterH);
    EXPECT_TRUE(box->CenterV);
    // Half of the free space goes to each side: (400 - 100) / 2 = 150 and (300 - 50) / 2 = 125.
    EXPECT_EQ(box->geometry(), QRect(150, 125, 100, 50));
    Window->SetFormSize(600, 500);
    // Called directly because the window is not shown, and Qt holds back the resize event of a
    // hidden window until it is.
    stract.FollowResize(600, 500);
    EXPECT_EQ(box->geometry(), QRect(250, 225, 100, 50));
    // The free space may become negative: (60 - 100) / 2 = -20 and (30 - 50) / 2 = -10, so the
    // panel keeps its size and its centre.
    Window->SetFormSize(60, 30); // smaller than the panel: cut on both sides
    stract.FollowResize(60, 30);
    EXPECT_EQ(box->geometry(), QRect(-20, -10, 100, 50));
}

// Text values are read without regard to case, as FALSE and Top show, and "yes" counts as true.
TEST_F(Properties, ValuesAsTheKeysRead) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Yes]
type=button
visible=yes
[Off]
type=button
visible=0
enabled=FALSE
[Hand]
type=button
cursor=crHandPoint
[Zoom]
type=button
cursor=141
[Hands]
type=panel
cursor=crHandPoint
[Own]
type=button
master=Hands
cursor=crDefault
[Plain]
type=button
cursor=0
[Docked]
type=panel
height=40
align=Top
[Half]
type=panel
width=50%
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_FALSE(stract.GetButton("Yes")->isHidden());
    EXPECT_TRUE(stract.GetButton("Off")->isHidden());
    EXPECT_FALSE(stract.GetButton("Off")->isEnabled());
    EXPECT_EQ(stract.GetButton("Hand")->cursor().shape(), Qt::PointingHandCursor);
    // A number can name one of the cursors registered by the program, which Qt reports as a bitmap
    // cursor.
    EXPECT_EQ(stract.GetButton("Zoom")->cursor().shape(), Qt::BitmapCursor);
    // "crDefault" leaves the control the cursor it has of its own.
    EXPECT_EQ(stract.GetButton("Own")->cursor().shape(), Qt::PointingHandCursor);
    // The attribute is Qt's mark for a cursor set on the widget itself, so cursor=0 must leave the
    // button without one.
    EXPECT_FALSE(stract.GetButton("Plain")->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(stract.GetPanel("Docked")->geometry(), QRect(0, 0, 400, 40));
    EXPECT_EQ(stract.GetPanel("Half")->width(), 200);
    // The percentage is kept beside the computed width of 200, so the share is still known after
    // the pixels are set.
    EXPECT_EQ(stract.GetPanel("Half")->PercentWidth, 50);
}

TEST_F(Properties, TheProgramCursorsAreDrawnOnceForEveryDescription) {
    AddMember(QStringLiteral("a.txt"), QStringLiteral("[Main]\ntype=form\n"));
    AddMember(QStringLiteral("b.txt"), QStringLiteral("[Main]\ntype=form\n"));
    Load(QStringLiteral("a.txt"));
    std::vector<qint64> drawn;
    for (int number = 140; number <= 144; ++number) {
        // The optional is dereferenced on the next line, so a missing cursor has to end the test
        // here.
        ASSERT_TRUE(RegisteredCursor(number).has_value()) << number;
        drawn.push_back(RegisteredCursor(number)->pixmap().cacheKey());
    }
    LoadMore(QStringLiteral("b.txt"));
    for (int number = 140; number <= 144; ++number) {
        // A pixmap drawn anew would have another cache key, even with the same picture. Equal keys
        // mean that loading the second description left the cursors in place.
        EXPECT_EQ(RegisteredCursor(number)->pixmap().cacheKey(), drawn.at(number - 140)) << number;
    }
}

// The width is divided by 100 before it is multiplied: 199 gives 1 * 50 = 50 and not 99. For 801
// it is 8 * 50 = 400.
TEST_F(Properties, PercentOfAnOddWidthDropsTheRemainderFirst) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
width=801
height=300
[Half]
type=panel
width=50%
[Outer]
type=panel
width=199
height=100
[Inner]
type=panel
master=Outer
width=50%
[None]
type=panel
master=Outer
width=70
width=0%
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(stract.GetPanel("Half")->width(), 400);
    EXPECT_EQ(stract.GetPanel("Inner")->width(), 50);
    // A width of 0% must not shrink the panel to nothing: it stays at its 70 pixels.
    EXPECT_EQ(stract.GetPanel("None")->width(), 70);
}

// Both types read 50% of 400 as 200 when loaded. After the window grows to 600 x 500 the parent
// panel is worked out again, to 300 x 250, and the plain panel keeps its 200.
TEST_F(Properties, ParentPanelsFollowTheWindowPanelsKeepTheirSize) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Follows]
type=parent_panel
width=50%
height=50%
[Keeps]
type=panel
width=50%
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    Window->show();
    EXPECT_EQ(stract.GetParentPanel("Follows")->size(), QSize(200, 150));
    Window->resize(600, 500); // the user sizing the window
    QApplication::processEvents();
    EXPECT_EQ(stract.GetParentPanel("Follows")->size(), QSize(300, 250));
    EXPECT_EQ(stract.GetPanel("Keeps")->width(), 200);
}

// A side panel of 25% with a bar beside it, dragged by the user from 100 to
// 200 pixels in a 400 pixel wide window.
class SplitterDrag : public Properties {
protected:
    // Loads the page, drags the bar and hands back the description, leaving the side panel at half
    // the window. The checks inside are EXPECTs because an ASSERT can be used only in a function
    // that returns nothing.
    TSkStract &LoadAndDrag() {
        AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Side]
type=parent_panel
width=25%
align=left
[Bar]
type=split
width=4
align=left
[Rest]
type=parent_panel
align=client
)")));
        TSkStract &stract = Load(QStringLiteral("d.txt"));
        Window->show();
        side = stract.GetParentPanel("Side");
        EXPECT_EQ(side->width(), 100);
        TSkSplitter *bar = stract.GetSplit("Bar");
        // The bar sizes the panel it is docked beside, so a wrong neighbour would let the drag
        // change another control.
        EXPECT_EQ(bar->Neighbour(), side);
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(1, 5));
        // Pressed at x 1 and moved to 101, the bar travels 100 pixels. The event is built by hand
        // so that it carries the held left button, and it names no button of its own because a
        // move changes none.
        QMouseEvent move(QEvent::MouseMove, QPointF(101, 5), bar->mapToGlobal(QPointF(101, 5)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(101, 5));
        EXPECT_EQ(side->width(), 200);
        return stract;
    }

    // Set by LoadAndDrag() and null until then. The panel belongs to the window.
    TParentPanel *side = nullptr;
};

TEST_F(SplitterDrag, ProportionSurvivesAResize) {
    TSkStract &stract = LoadAndDrag();
    Window->resize(800, 300);
    QApplication::processEvents();
    // The drag turned 25% into 200 of 400, which is 50%. In a window of 800 that gives 400, and
    // after the bar of 4 the rest starts at 404 with 396 left.
    EXPECT_EQ(side->PercentWidth, 50);
    EXPECT_EQ(side->width(), 400);
    EXPECT_EQ(stract.GetParentPanel("Rest")->geometry(), QRect(404, 0, 396, 300));
}

// Showing the page again ("Главная", then back to the catalogue) keeps what
// the user dragged to.
TEST_F(SplitterDrag, ProportionSurvivesShowingThePageAgain) {
    TSkStract &stract = LoadAndDrag();
    // Activating the page must not apply the described 25% again, which would bring the panel back
    // to 100.
    stract.Activate();
    EXPECT_EQ(side->PercentWidth, 50);
    EXPECT_EQ(side->width(), 200);
}

// Most keys here simply take the last value given, but but_max adds up: each line appends its left
// name to MaxButtons and its right name to NormalButtons, with a semicolon after each.
TEST_F(Properties, WindowKeysApplyInFileOrder) {
    AddMember(QStringLiteral("d.txt"), InWindow(QString(), QStringLiteral(R"(caption=Каталог
dialog=1
esc_close=0
moving=1
action_resize=1
reg_dat=Software\Test
help_id=topic
min_width=200
but_max=Restore1*Max1
but_max=Restore2*Max2
width=420
)")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(Window->windowTitle(), "Каталог");
    EXPECT_TRUE(Window->DialogStyle);
    EXPECT_FALSE(Window->EscClose); // the later key wins
    EXPECT_TRUE(Window->Moving);
    EXPECT_TRUE(stract.ActionResize);
    EXPECT_EQ(stract.RegPath, "Software\\Test");
    EXPECT_EQ(stract.HelpId, "topic");
    EXPECT_EQ(Window->minimumWidth(), 200);
    EXPECT_EQ(Window->MaxButtons, "Restore1;Restore2;");
    EXPECT_EQ(Window->NormalButtons, "Max1;Max2;");
    EXPECT_EQ(Window->width(), 420); // applied twice; the last one wins
    EXPECT_FALSE(Window->SkinFrame->UserSizing());
}

TEST_F(Properties, TitleNamesTheApplicationAndLeavesCaptionsAlone) {
    AddMember(QStringLiteral("d.txt"),
              InWindow(QString(), QStringLiteral("caption=Каталог\ntitle=Автозапчасти\n")));
    // The application name is shared by the whole test program, so it is kept here and put back at
    // the end for the tests that follow.
    const QString name = QCoreApplication::applicationName();
    Load(QStringLiteral("d.txt"));
    EXPECT_EQ(Window->windowTitle(), "Каталог");
    EXPECT_EQ(QCoreApplication::applicationName(), "Автозапчасти");
    // Qt appends a display name of its own to every caption; none is set.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Автозапчасти");
    // Without a display name of its own Qt returns the application name. That the display name
    // follows this change proves that the title key did not set one.
    QCoreApplication::setApplicationName(QStringLiteral("another"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "another");
    QCoreApplication::setApplicationName(name);
}

// The window has no system frame unless hide_caption=0 asks for it. With the native frame, size=0
// takes away the maximize button but leaves the minimize button.
TEST_F(Properties, FrameIsFramelessUnlessTheCaptionIsShown) {
    AddMember(QStringLiteral("own.txt"), InWindow(QString()));
    Load(QStringLiteral("own.txt"));
    EXPECT_TRUE(Window->SkinFrame->HideCaption());
    EXPECT_TRUE(Window->windowFlags().testFlag(Qt::FramelessWindowHint));
    AddMember(QStringLiteral("native.txt"),
              InWindow(QString(), QStringLiteral("hide_caption=0\nsize=0\n")));
    Load(QStringLiteral("native.txt"));
    EXPECT_FALSE(Window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(Window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(Window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

// The same digits give two colours. After a number sign red comes first, so FFFF00 is yellow;
// without it blue comes first, so blue and green are full and the result is cyan.
TEST_F(Properties, HintColoursReadTheirOrder) {
    AddMember(QStringLiteral("web.txt"),
              InWindow(QString(), QStringLiteral("hint_color=#FFFF00\n")));
    Load(QStringLiteral("web.txt"));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::yellow));
    AddMember(QStringLiteral("bgr.txt"),
              InWindow(QString(), QStringLiteral("hint_color=FFFF00\n")));
    Load(QStringLiteral("bgr.txt"));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::cyan));
}

TEST_F(Properties, ConstantsAndPageColour) {
    AddMember(QStringLiteral("const.txt"), QStringLiteral("iselect_model=7\nstree_load_child=1\n"));
    AddMember(QStringLiteral("d.txt"),
              InWindow(QStringLiteral("[B]\ntype=button\n"),
                       QStringLiteral("const=const.txt\ncolor=#102030\n")));
    Load(QStringLiteral("d.txt"));
    // The lines of the named file are kept as plain text in their file order, not split into name
    // and value.
    EXPECT_EQ(Window->Constants, QStringList({"iselect_model=7", "stree_load_child=1"}));
    EXPECT_EQ(Window->Page(0)->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
}

TEST_F(Properties, BlackPageColourMeansNone) {
    AddMember(QStringLiteral("d.txt"),
              InWindow(QStringLiteral("[B]\ntype=button\n"), QStringLiteral("color=0\n")));
    Load(QStringLiteral("d.txt"));
    // Black is taken as no colour given, so the page does not fill its background.
    EXPECT_FALSE(Window->Page(0)->autoFillBackground());
}

TEST_F(Properties, PageAndPanelColoursArePainted) {
    AddMember(QStringLiteral("d.txt"),
              InWindow(QStringLiteral("[P]\ntype=parent_panel\nleft=100\ntop=100\nwidth=50\n"
                                      "height=50\ncolor=#ffffff\n[Plain]\ntype=panel\n"
                                      "left=200\ntop=100\nwidth=50\nheight=50\n"),
                       QStringLiteral("color=#ff0000\n")));
    Load(QStringLiteral("d.txt"));
    // grab() draws the window into a picture without showing it. The points are the bare page at
    // (10, 10) and the middle of each panel, (125, 125) and (225, 125).
    const QImage painted = Window->grab().toImage();
    EXPECT_EQ(painted.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(painted.pixelColor(125, 125), QColor(Qt::white));
    EXPECT_EQ(painted.pixelColor(225, 125), QColor(Qt::red)); // a panel without "color"
}

// The exception leaves the button in the description, half set up, and it can still be looked up.
// Its anchors must be the default ones by then and not some state from the middle of applying the
// keys.
TEST_F(Properties, AnchorsSurviveAKeyThatDoesNotConvert) {
    AddMember(QStringLiteral("d.txt"),
              InWindow(QStringLiteral("[Bad]\ntype=button\nleft=5\nwidth=wide\n")));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    EXPECT_THROW(stract.LoadStruct(), EConvertError);
    EXPECT_EQ(GetAnchors(stract.GetButton("Bad")), DefaultAnchors);
}

struct RBadValue {
    const char *key;
    const char *value;
};

class BadValues : public DescribedWindowTest, public testing::WithParamInterface<RBadValue> {};

// A value that cannot be read ends the loading with an exception and is not replaced by a default.
TEST_P(BadValues, EndTheLoadingWithAConversionError) {
    AddMember(
        QStringLiteral("d.txt"),
        InWindow(
            QStringLiteral("[B]\ntype=button\n%1=%2\n").arg(GetParam().key, GetParam().value)));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    EXPECT_THROW(stract.LoadStruct(), EConvertError);
}

// An empty number counts as an error, not as zero, and one bad part is enough to spoil an anchor
// or a font. The key serves as the test name, and names must differ, so another case for the same
// key needs a different naming.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadValues,
    testing::Values(RBadValue{"top", "x"}, RBadValue{"height", ""}, RBadValue{"cursor", "crBogus"},
                    RBadValue{"anchor", "1 a * *"}, RBadValue{"font", "Arial*big"}),
    [](const testing::TestParamInfo<RBadValue> &info) { return std::string(info.param.key); });

TEST_F(Properties, UnknownKeysAndTypesOfDirectCallers) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral("[B]\ntype=button\nshimmer=1\n")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // The key "shimmer" means nothing to a button and is passed over without a message.
    EXPECT_TRUE(Messages.isEmpty());
    // A type name that SetProperty() does not know is reported together with the object's name,
    // and the call returns normally.
    stract.SetProperty(stract.GetButton("B"), QStringLiteral("B"), false, QStringLiteral("Gizmo"));
    EXPECT_EQ(Messages, QStringList({"SetProperty. Объект B имеет неизвестный тип Gizmo"}));
}

TEST_F(Properties, CommonKeysOnlyForTheApplicationsControls) {
    AddMember(QStringLiteral("d.txt"), InWindow(QStringLiteral(R"([Own]
type=paint_box
left=12
width=40
caption=never
)")));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    QLabel *made = nullptr;
    // The program makes the control for this section itself and calls SetProperty() with true as
    // the third argument. Place and size are then applied, while "caption" is left to the program,
    // so the label stays empty.
    stract.OnMakeObject = [&](QWidget *parent, const QString &name, const QStringList &,
                              const QString &type) {
        made = new QLabel(parent);
        stract.SetProperty(made, name, true, type);
    };
    stract.LoadStruct();
    // Ends the test if the handler was never called, since the pointer is used right after.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->geometry().left(), 12);
    EXPECT_EQ(made->width(), 40);
    EXPECT_TRUE(made->text().isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
    // Deleting a child widget removes it from its parent, so the window does not delete the label
    // a second time.
    delete made;
}

} // namespace
