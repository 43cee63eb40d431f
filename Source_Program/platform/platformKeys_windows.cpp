#include "platformKeys.h"

// Windows virtual keys of letters and digits are their Latin capitals and
// digits whatever the layout.
int LatinKeyOfNativeKey(quint32, quint32 virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<int>(virtualKey);
    }
    return 0;
}
