#!/usr/bin/python3
"""Reads the demo catalogue's accessibility tree through AT-SPI, as a screen
reader would: the speed buttons are push buttons with names, the assembly
tree and the parts list carry their pane titles, and the marks of an
assembly are push buttons named "Позиция N" that keep the name while
highlighted.

Usage: atspi_catalogue.py PROGRAM
Run inside a private session bus (dbus-run-session) on an X display; the
script starts the accessibility bus before the program, as a desktop
session does. Exit 77 (skipped) outside the x11 test tier."""

import os
import subprocess
import sys
import tempfile
import time

SKIP = 77


def start_accessibility_bus():
    launcher = subprocess.Popen(
        ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The launcher answers on the session bus once the accessibility bus is up.
    for _ in range(100):
        probe = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
             "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            return launcher
        time.sleep(0.1)
    raise SystemExit("the accessibility bus did not start")


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_application(pyatspi, pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    raise SystemExit("not found in time: " + what)


def named(app, pyatspi, role, name):
    return [n for n in walk(app) if n.getRole() == role and n.name == name]


def main():
    if not os.environ.get("ORVELO_X11_TIER") or not os.environ.get("DISPLAY"):
        print("needs the x11 tier (scripts/x11-tests.sh)")
        return SKIP
    import pyatspi

    program = sys.argv[1]
    launcher = start_accessibility_bus()
    home = tempfile.TemporaryDirectory()
    env = dict(os.environ, XDG_CONFIG_HOME=home.name, XDG_DATA_HOME=home.name,
               ORVELO_CONFIG_DIR=home.name, QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    viewer = subprocess.Popen([program], env=env)
    try:
        app = wait_for("the program on the accessibility bus",
                       lambda: find_application(pyatspi, viewer.pid))
        button = pyatspi.ROLE_PUSH_BUTTON
        catalogue = wait_for("the button \"Главная\"",
                             lambda: named(app, pyatspi, button, "Главная"))
        nameless = [n for n in walk(app) if n.getRole() == button and not n.name
                    and n.getState().contains(pyatspi.STATE_SHOWING)]
        if nameless:
            raise SystemExit("%d shown push buttons without a name" % len(nameless))

        # Open the catalogue page and an assembly with marks, as a user would.
        opener = wait_for("the button \"Открыть каталог\"",
                          lambda: named(app, pyatspi, button, "Открыть каталог"))
        opener[0].queryAction().doAction(0)
        tree = wait_for("the tree \"Узлы и агрегаты\"",
                        lambda: [n for n in walk(app)
                                 if n.name == "Узлы и агрегаты"
                                 and n.getRole() in (pyatspi.ROLE_TREE,
                                                     pyatspi.ROLE_TREE_TABLE)])
        wait_for("the list \"Детали узла\"",
                 lambda: [n for n in walk(app) if n.name == "Детали узла"
                          and n.getRole() != pyatspi.ROLE_LABEL])
        # The keyboard stays in the tree, which opens with every level: the
        # first group, then its first assembly, which has parts and marks.
        subprocess.run(["xdotool", "key", "--delay", "300", "Home", "Down"], check=True)
        marks = wait_for("marks named \"Позиция N\"",
                         lambda: [n for n in walk(app) if n.getRole() == button
                                  and n.name.startswith("Позиция ")], seconds=30)
        # The first row is selected at once, so the marks of "1" are highlighted.
        if not [m for m in marks if m.name == "Позиция 1"]:
            raise SystemExit("the highlighted mark lost its name: %r"
                             % sorted(m.name for m in marks))
        print("%s: %d marks, first %r" % (tree[0].name, len(marks), marks[0].name))
        return 0
    finally:
        viewer.terminate()
        viewer.wait(10)
        launcher.terminate()
        launcher.wait(10)


if __name__ == "__main__":
    sys.exit(main())
