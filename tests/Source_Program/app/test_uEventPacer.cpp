#include "uEventPacer.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Steps of a pacer, each with a timer event pending: how many steps let the
// events run.
int StepsThatRanEvents(std::chrono::milliseconds step, int steps) {
    int fired = 0;
    int ran = 0;
    {
        TEventPacer pacer(step);
        for (int i = 0; i < steps; ++i) {
            QTimer::singleShot(0, [&fired] { ++fired; });
            const int before = fired;
            const bool stepped = pacer.Step();
            EXPECT_EQ(stepped, fired > before) << "step " << i;
            ran += stepped ? 1 : 0;
        }
    }
    QCoreApplication::processEvents(); // the timers left, while `fired` lives
    return ran;
}

TEST(EventPacer, RunsEventsAtTheFirstStepThenOncePerStepOfTime) {
    const struct {
        std::chrono::milliseconds step;
        int ran; // of 5 steps
    } cases[] = {
        {0ms, 5},
        {1h, 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StepsThatRanEvents(c.step, 5), c.ran) << c.step.count();
    }
}

} // namespace
