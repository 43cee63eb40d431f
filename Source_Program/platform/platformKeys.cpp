/*
 * Takes from a key event the native codes that the per-system lookup needs.
 */
#include "platformKeys.h"

int LatinKeyOfPress(const QKeyEvent &event) {
    return LatinKeyOfNativeKey(event.nativeScanCode(), event.nativeVirtualKey());
}
