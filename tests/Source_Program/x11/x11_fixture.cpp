/*
 * Drives the test windows from outside: RunTool starts xdotool for keys and setxkbmap for layouts,
 * and Settle then runs Qt's events for a fixed time so that the effects can arrive. WaitUntil
 * serves conditions that may take longer.
 */
#include "x11_fixture.h"

#include <QProcess>
#include <QTest>

void X11WindowTest::TearDown() {
    // The layout belongs to the X server and outlives this test, so the next one would inherit it.
    SetLayouts(QStringLiteral("us"));
    DescribedWindowTest::TearDown();
}

void X11WindowTest::ShowManaged() {
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    Settle();
}

void X11WindowTest::PressKeys(const QStringList &keys) {
    RunTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    Settle();
}

void X11WindowTest::SetLayouts(const QString &layouts) {
    // The empty -option clears the options set before, which setxkbmap would otherwise keep and
    // add to.
    RunTool(QStringLiteral("setxkbmap"),
            {QStringLiteral("-layout"), layouts, QStringLiteral("-option"), QString(),
             QStringLiteral("-option"), QStringLiteral("grp:alt_shift_toggle")});
    Settle();
}

void X11WindowTest::RunTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(10000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
}

void X11WindowTest::Settle() {
    QTest::qWait(150);
}

bool X11WindowTest::WaitUntil(const std::function<bool()> &condition) {
    return QTest::qWaitFor(condition, 5000);
}
