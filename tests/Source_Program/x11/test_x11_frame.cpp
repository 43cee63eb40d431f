// Described windows with the system frame of a real window manager: the
// stored place, the screen's available area, sizing hints.
#include "x11_fixture.h"

#include "platform.h"

#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

const char *const kRegPath = "Software\\Orvelo\\X11";

QString FramedWindow(const QString &keys) {
    return QStringLiteral("[Main]\ntype=form\nhide_caption=0\nsave_pos=1\nreg_dat=") +
           QLatin1String(kRegPath) + u'\n' + keys;
}

using SystemFrame = X11WindowTest;

// Opening and closing a window again and again leaves it where it was.
TEST_F(SystemFrame, StoredPlaceDoesNotCreep) {
    AddMember(QStringLiteral("d.txt"), FramedWindow(QStringLiteral("left=200\ntop=150\n"
                                                                   "width=400\nheight=300\n")));
    QRect first;
    for (int run = 0; run < 3; ++run) {
        Load(QStringLiteral("d.txt"));
        ShowManaged();
        if (run == 0) {
            first = Window->frameGeometry();
            EXPECT_NE(first, Window->geometry()); // the window manager framed it
        } else {
            EXPECT_EQ(Window->frameGeometry(), first) << "run " << run;
        }
        Stracts.clear(); // stores the place
        Window.reset();
    }
}

// A stored place beyond the screen (another monitor once, a larger screen)
// opens on the available area with the whole frame visible.
TEST_F(SystemFrame, StoredPlaceOffTheScreenOpensOnIt) {
    RegWriteString(QLatin1String(kRegPath), QStringLiteral("pos_frmFORM"),
                   QStringLiteral("3000;-2500;400;300;0"));
    AddMember(QStringLiteral("d.txt"), FramedWindow(QStringLiteral("width=400\nheight=300\n")));
    Load(QStringLiteral("d.txt"));
    ShowManaged();
    // The window manager frames the window some time after it is shown.
    const QRect area = Window->screen()->availableGeometry();
    EXPECT_TRUE(WaitUntil([&] { return area.contains(Window->frameGeometry()); }));
    EXPECT_EQ(Window->size(), QSize(400, 300));
}

// The main window's size on a small screen: its frame, title included, lies
// inside the available area, and it is no larger.
TEST_F(SystemFrame, WindowLargerThanTheScreenFitsWithItsTitle) {
    AddMember(QStringLiteral("d.txt"),
              FramedWindow(QStringLiteral("width=1500\nheight=1100\nmin_width=1400\n"
                                          "min_height=1000\n")));
    Load(QStringLiteral("d.txt"));
    ShowManaged();
    const QRect area = Window->screen()->availableGeometry();
    EXPECT_TRUE(WaitUntil([&] { return area.contains(Window->frameGeometry()); }))
        << Window->frameGeometry().x() << ',' << Window->frameGeometry().y() << ' '
        << Window->frameGeometry().width() << 'x' << Window->frameGeometry().height();
    EXPECT_GT(Window->geometry().top(), area.top()) /* the title above the client area */
        << Window->geometry().x() << "," << Window->geometry().y() << " "
        << Window->geometry().width() << "x" << Window->geometry().height();
}

// The size hints the window manager reads (WM_NORMAL_HINTS).
QString NormalHints(const QWidget &window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("WM_NORMAL_HINTS")});
    xprop.waitForFinished(10000);
    return QString::fromLocal8Bit(xprop.readAllStandardOutput());
}

class FixedSize : public X11WindowTest, public testing::WithParamInterface<const char *> {};

// "dialog=1" and "size=0": minimum = maximum size reaches the window manager,
// which then does not let the user (or anyone) change the size.
TEST_P(FixedSize, WindowManagerKeepsTheSize) {
    AddMember(QStringLiteral("d.txt"),
              FramedWindow(QStringLiteral("width=400\nheight=300\n") + QLatin1String(GetParam())));
    Load(QStringLiteral("d.txt"));
    ShowManaged();
    const QString hints = NormalHints(*Window);
    EXPECT_TRUE(hints.contains(QStringLiteral("minimum size: 400 by 300"))) << hints.toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("maximum size: 400 by 300"))) << hints.toStdString();
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowsize"), QString::number(Window->winId()), QStringLiteral("600"),
             QStringLiteral("500")});
    Settle();
    EXPECT_EQ(Window->size(), QSize(400, 300));
}

INSTANTIATE_TEST_SUITE_P(Keys, FixedSize, testing::Values("dialog=1\n", "size=0\n"));

// "but_help" with the system frame, whose window manager draws no help
// button: the frame's own caption button and F1 run the help action.
TEST_F(SystemFrame, HelpButtonAndF1RunTheHelpAction) {
    AddMember(QStringLiteral("d.txt"),
              FramedWindow(QStringLiteral("width=400\nheight=300\nbut_help=show_help\n")));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    QStringList actions;
    stract.OnAction = [&actions](const RHelpAction &request) { actions.append(request.Action); };
    ShowManaged();
    auto *button = Window->findChild<QWidget *>(QStringLiteral("HelpCaptionButton"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    const QPoint centre = button->mapToGlobal(button->rect().center());
    RunTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    WaitUntil([&actions] { return actions.size() == 1; });
    EXPECT_EQ(actions, QStringList{QStringLiteral("show_help")});
    PressKeys({QStringLiteral("F1")});
    WaitUntil([&actions] { return actions.size() == 2; });
    EXPECT_EQ(actions, QStringList({QStringLiteral("show_help"), QStringLiteral("show_help")}));
}

} // namespace
