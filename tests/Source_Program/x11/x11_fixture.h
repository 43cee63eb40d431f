#pragma once

// Described windows on a real X server: shown, managed by the window manager
// and given real key presses (xdotool) under real keyboard layouts
// (setxkbmap).

#include "described_fixture.h"

#include <QStringList>

#include <functional>

class X11WindowTest : public DescribedWindowTest {
protected:
    void TearDown() override;

    // Shows the window and waits until the window manager framed and
    // activated it.
    void ShowManaged();
    // Presses keys as the user does: xdotool's key names ("alt+f", "KP_Enter").
    static void PressKeys(const QStringList &keys);
    // Sets the keyboard layouts ("us,ru") with Alt+Shift as their switch.
    // xdotool types a key name in the layout that has it, so "Cyrillic_a" is
    // the key of "F" pressed while the Russian layout is active.
    static void SetLayouts(const QString &layouts);
    // Runs a tool of the X server; fails the test when it does not exit 0.
    static void RunTool(const QString &program, const QStringList &arguments);
    // Lets the events of the X server arrive and the window manager act.
    static void Settle();
    // Runs the events until the condition holds; false when it does not
    // within a few seconds (a loaded machine delivers late, never sooner).
    static bool WaitUntil(const std::function<bool()> &condition);
};
