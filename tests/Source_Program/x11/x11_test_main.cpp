// Test main of the x11 tier: the tests need a real X server with a window
// manager, which scripts/x11-tests.sh starts and announces with
// ORVELO_X11_TIER. Anywhere else (a plain ctest run, a desktop session whose
// keyboard layout must not be changed) every test reports itself skipped.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {
constexpr int kSkipped = 77; // SKIP_RETURN_CODE of the x11 tests
}

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("ORVELO_X11_TIER")) {
        std::puts("skipped: needs the X server of scripts/x11-tests.sh");
        return kSkipped;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
