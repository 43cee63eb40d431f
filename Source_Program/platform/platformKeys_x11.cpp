#include "platformKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

int LatinKeyOfKeySym(KeySym sym) {
    if (sym >= XK_a && sym <= XK_z) {
        return Qt::Key_A + static_cast<int>(sym - XK_a);
    }
    if (sym >= XK_A && sym <= XK_Z) {
        return Qt::Key_A + static_cast<int>(sym - XK_A);
    }
    if (sym >= XK_0 && sym <= XK_9) {
        return Qt::Key_0 + static_cast<int>(sym - XK_0);
    }
    return 0;
}

} // namespace

// The unshifted symbol of the key in each group (layout) of the keyboard, the
// first Latin one wins: with "us,ru" the key of "F" gives "F" in either group.
int LatinKeyOfNativeKey(quint32 scanCode, quint32) {
    const auto *x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    if (x11 == nullptr || scanCode == 0 || scanCode > 255) {
        return 0;
    }
    Display *display = x11->display();
    XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (keyboard == nullptr) {
        return 0;
    }
    const auto code = static_cast<KeyCode>(scanCode);
    int latin = 0;
    const int groups = XkbKeyNumGroups(keyboard, code);
    for (int group = 0; group < groups && latin == 0; ++group) {
        latin = LatinKeyOfKeySym(XkbKeySymEntry(keyboard, code, 0, group));
    }
    XkbFreeKeyboard(keyboard, 0, True);
    return latin;
}
