// Descriptions written to break the program: actions that call themselves,
// sizes and places at the limits of int. Each loads without a crash, keeps
// its sizes sane and reports what it refused.

#include "described_fixture.h"

#include "skButton.h"
#include "skForm.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skSpeedButton.h"
#include "uLimits.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {

using Hostile = DescribedWindowTest;

// One row is a description whose buttons lead back to themselves, plus the action that starts the
// loop. When the action is empty, the form's own action has to start the loop during loading.
struct RSelfCallCase {
    const char *title;
    const char *description; // d.txt
    const char *action;      // run after loading; may be empty
    // In each row this is the button clicked first, the one the loop comes back to, because the
    // refusal falls on the second click of a button that is still running.
    const char *object;      // the object the message names
};

class SelfCall : public DescribedWindowTest, public testing::WithParamInterface<RSelfCallCase> {};

TEST_P(SelfCall, IsRefusedOnceAndNamesDescriptionAndObject) {
    const RSelfCallCase &row = GetParam();
    AddMember(QStringLiteral("d.txt"), QString::fromUtf8(row.description));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // For the row with an empty action this call adds nothing, so the single message expected
    // below must already have come from Load.
    stract.RunAction(QString::fromUtf8(row.action));
    // Has to be an ASSERT, since the next lines index Messages[0], which would be out of range on
    // an empty list.
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("d.txt\r\n"))) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains(QString::fromUtf8(row.object))) << Messages[0].toStdString();
    // The refusal is for the running click only: the next click runs again.
    Messages.clear();
    stract.RunAction(QString::fromUtf8(row.action));
    // An empty action starts no click, and the form's action ran with the load, so that row
    // expects no message here. Every other row must be refused once more.
    EXPECT_EQ(Messages.size(), QString::fromUtf8(row.action).isEmpty() ? 0 : 1);
}

// In TwoButtons, click_but*B1 runs B1, whose action clicks B2, whose action clicks B1 while B1 is
// still running, so the message names B1. ButtonAndSpeedButton crosses from one kind of button to
// the other and puts a harmless step before the click, so the loop must be found across both kinds
// and in a later step of an action.
INSTANTIATE_TEST_SUITE_P(
    Actions, SelfCall,
    testing::Values(RSelfCallCase{"ButtonClicksItself",
                                  "[Main]\ntype=form\n[B]\ntype=button\naction=click_but*B\n",
                                  "click_but*B", "B"},
                    RSelfCallCase{"TwoButtons",
                                  "[Main]\ntype=form\n[B1]\ntype=button\naction=click_but*B2\n"
                                  "[B2]\ntype=button\naction=click_but*B1\n",
                                  "click_but*B1", "B1"},
                    RSelfCallCase{"TwoSpeedButtons",
                                  "[Main]\ntype=form\n[S1]\ntype=sp_button\naction=click_spbut*S2\n"
                                  "[S2]\ntype=sp_button\naction=click_spbut*S1\n",
                                  "click_spbut*S2", "S2"},
                    RSelfCallCase{"ButtonAndSpeedButton",
                                  "[Main]\ntype=form\n[B]\ntype=button\naction=click_spbut*S\n"
                                  "[S]\ntype=sp_button\naction=visible*B*1//click_but*B\n",
                                  "click_but*B", "B"},
                    RSelfCallCase{"FormActionClicksSuchAButton",
                                  "[Main]\ntype=form\naction=click_but*B\n[B]\ntype=button\n"
                                  "action=click_but*B\n",
                                  "", "B"}),
    [](const testing::TestParamInfo<RSelfCallCase> &info) { return info.param.title; });

// The chain B to C stops at nil, so it is no loop. This guards against a check that refuses any
// click made from within another click.
TEST_F(Hostile, AClickThatEndsItsDescriptionLeavesNothingBehind) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\n[B]\ntype=button\naction=click_but*C\n"
                             "[C]\ntype=button\naction=nil\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    stract.GetButton("B")->click();
    // If the first click left B or C marked as running, this second one would be refused and leave
    // a message.
    stract.GetButton("B")->click();
    EXPECT_TRUE(Messages.isEmpty());
}

// Closes every modal window as soon as it runs its loop, until none is left.
void CloseModalWindowsAsTheyOpen(QObject *context) {
    // The timer is a child of context, so the polling stops when context is destroyed.
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, [] {
        // Null while no modal window is open, and the tick then does nothing. Each tick closes
        // just the active one, so nested windows unwind one after another.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    // A zero interval fires on every pass of the event loop, including the nested loop that a
    // modal window runs while its opener waits.
    timer->start(0);
}

// Loading d.txt runs an action that shows d.txt again, so each window opens the next until the
// program refuses. The window is built by hand here because the closing timer must already exist
// when loading starts.
TEST_F(Hostile, AFormThatShowsItselfNestsAFewWindowsAndSaysSo) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\naction=form_show*d.txt\n[B]\ntype=button\n"));
    WriteArchive();
    Window = std::make_unique<TfrmFORM>(nullptr);
    // Must come before LoadStruct: the windows open during that call, and without the timer
    // nothing would close them.
    CloseModalWindowsAsTheyOpen(Window.get());
    TSkStract stract(Window.get(), QStringLiteral("d.txt"));
    stract.LoadStruct();
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("d.txt\r\n")));
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("form_show")));
    // The nested forms must be gone once loading returns, not left behind as children of the outer
    // window.
    EXPECT_TRUE(Window->findChildren<TSkForm *>().isEmpty());
}

// Panels each inside the one before, deeper than a description may nest:
// the deepest ones are left out with one message, not one per object.
TEST_F(Hostile, NestingDeeperThanTheLimitIsCutWithOneMessage) {
    QString text = QStringLiteral("[Main]\ntype=form\n");
    // Builds a chain N0 to N149 in which each panel names the one before as its master; i = 2
    // gives [N2] with master=N1. N0 has no master, so the chain starts on the form.
    for (int i = 0; i < 150; ++i) {
        text += QStringLiteral("[N%1]\ntype=panel\n").arg(i);
        if (i > 0) {
            text += QStringLiteral("master=N%1\n").arg(i - 1);
        }
    }
    AddMember(QStringLiteral("d.txt"), text);
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    ASSERT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("d.txt\r\n"))) << Messages[0].toStdString();
    // N0 to N99 are the 100 levels that fit, so N100 is the first panel cut. N101 to N149 are lost
    // with it and must add no messages of their own.
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("N100 "))) << Messages[0].toStdString();
    // Created after the message checks, because one of the lookups below is for a panel that is
    // meant to be missing.
    const TQuietErrors quiet(stract);
    EXPECT_NE(stract.GetPanel(QStringLiteral("N99")), nullptr);
    EXPECT_EQ(stract.GetPanel(QStringLiteral("N100")), nullptr);
}

// ---- sizes and places ----

struct RBoundsCase {
    const char *title;
    const char *keys; // of a button B on the form
    QRect expected;
};

class ControlBounds : public DescribedWindowTest,
                      public testing::WithParamInterface<RBoundsCase> {};

TEST_P(ControlBounds, AreClampedWhereTheyAreRead) {
    const RBoundsCase &row = GetParam();
    // The row's keys are appended as they are, so [B] has to stay the last section of this text.
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nwidth=400\nheight=300\n[B]\ntype=button\n") +
                  QString::fromUtf8(row.keys));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(stract.GetButton("B")->geometry(), row.expected);
}

// Sizes are held between 0 and kMaxExtent, and places between -kMaxCoordinate and kMaxCoordinate.
// A width of -5 becomes 0, while the Sane row shows that ordinary values pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ControlBounds,
    testing::Values(
        RBoundsCase{"HugeWidth", "left=0\ntop=0\nwidth=2147483647\nheight=20\n",
                    QRect(0, 0, kMaxExtent, 20)},
        RBoundsCase{"HugeHeight", "left=0\ntop=0\nwidth=20\nheight=99999999\n",
                    QRect(0, 0, 20, kMaxExtent)},
        RBoundsCase{"NegativeSize", "left=0\ntop=0\nwidth=-5\nheight=-2147483648\n",
                    QRect(0, 0, 0, 0)},
        RBoundsCase{"LeftAtTheLimit", "left=2147483647\ntop=0\nwidth=20\nheight=20\n",
                    QRect(kMaxCoordinate, 0, 20, 20)},
        RBoundsCase{"TopBelowTheLimit", "left=0\ntop=-2147483648\nwidth=20\nheight=20\n",
                    QRect(0, -kMaxCoordinate, 20, 20)},
        RBoundsCase{"Sane", "left=10\ntop=20\nwidth=30\nheight=40\n", QRect(10, 20, 30, 40)}),
    [](const testing::TestParamInfo<RBoundsCase> &info) { return info.param.title; });

struct RPercentCase {
    const char *title;
    const char *keys; // of a parent panel P on a 400 by 300 form
    QSize expected;
};

class PercentSizes : public DescribedWindowTest,
                     public testing::WithParamInterface<RPercentCase> {};

TEST_P(PercentSizes, StayWithinTheLimit) {
    const RPercentCase &row = GetParam();
    // The form's 400 by 300 is the base for the percentages, so changing it also changes the sizes
    // expected in the Half row.
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nwidth=400\nheight=300\n[P]\ntype=parent_panel\n") +
                  QString::fromUtf8(row.keys));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(stract.GetParentPanel("P")->size(), row.expected);
}

// Half gives 400 * 50 / 100 = 200 and 300 * 50 / 100 = 150. In Huge, 2147483647 * 400 does not fit
// in a 32-bit int, so the limit has to hold without the product wrapping round. In Negative, -50%
// of 300 would be -150 and ends as 0.
INSTANTIATE_TEST_SUITE_P(
    Hostile, PercentSizes,
    testing::Values(RPercentCase{"Huge", "width=2147483647%\nheight=2147483647%\n",
                                 QSize(kMaxExtent, kMaxExtent)},
                    RPercentCase{"Negative", "width=-2147483648%\nheight=-50%\n", QSize(0, 0)},
                    RPercentCase{"Half", "width=50%\nheight=50%\n", QSize(200, 150)}),
    [](const testing::TestParamInfo<RPercentCase> &info) { return info.param.title; });

struct RWindowCase {
    const char *title;
    const char *keys; // of the form
};

class WindowSizes : public DescribedWindowTest, public testing::WithParamInterface<RWindowCase> {};

// The available area leaves out space the desktop reserves, such as a taskbar, so it can be
// smaller than the full screen.
QSize ScreenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

// The screen differs between machines, so the test checks upper bounds instead of exact sizes.
TEST_P(WindowSizes, NeverExceedTheScreen) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\n") + QString::fromUtf8(GetParam().keys));
    Load(QStringLiteral("d.txt"));
    EXPECT_LE(Window->width(), ScreenArea().width());
    EXPECT_LE(Window->height(), ScreenArea().height());
    EXPECT_GE(Window->x(), -kMaxCoordinate);
    EXPECT_LE(Window->x(), kMaxCoordinate);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, WindowSizes,
    testing::Values(RWindowCase{"Large", "width=32767\nheight=32767\n"},
                    RWindowCase{"IntMax", "width=2147483647\nheight=2147483647\n"},
                    RWindowCase{"FarAway", "left=2147483647\ntop=-2147483648\nwidth=10\n"}),
    [](const testing::TestParamInfo<RWindowCase> &info) { return info.param.title; });

// A damaged stored place is cut to the screen, as a description's is.
TEST_F(Hostile, AStoredPlaceLargerThanTheScreenIsCut) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nsave_pos=1\nreg_dat=hostile\n"));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    // The value written below is named pos_ followed by this object name, so the two must be
    // changed together.
    Window->setObjectName(QStringLiteral("Main"));
    // Set before both the write and ReadPos, so that they work with the same path.
    stract.RegPath = QStringLiteral("hostile");
    // If the value could not be stored, ReadPos would have no oversized place to cut and the
    // checks below could pass without proving anything, so the test stops here.
    ASSERT_TRUE(stract.WriteReg(QStringLiteral("pos_Main"), QStringLiteral("0;0;99999;99999;0")));
    stract.ReadPos();
    EXPECT_LE(Window->width(), ScreenArea().width());
    EXPECT_LE(Window->height(), ScreenArea().height());
}

} // namespace
