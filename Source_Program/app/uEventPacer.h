#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <chrono>

// Lets the pending events of the application run during a long task on the
// main thread: at the first step, then only once a step of time has passed
// since they last ran. A fill of thousands of rows then repaints and takes
// clicks about every frame instead of spending its time in the event loop.
class TEventPacer final {
public:
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit TEventPacer(std::chrono::milliseconds step = kFrame);
    Q_DISABLE_COPY_MOVE(TEventPacer)

    // True before the events first ran and once the step has passed since.
    bool Due() const;
    // Lets the pending events run and starts the next step.
    void Run();
    // Run when due; true when the events ran.
    bool Step();

private:
    std::chrono::milliseconds step;
    QElapsedTimer sinceRun;
};
