/*
 * Paces event runs by a timer restarted only after the events have run, so their own duration is
 * not counted.
 */
#include "uEventPacer.h"

#include <QCoreApplication>

TEventPacer::TEventPacer(std::chrono::milliseconds stepLength) : step(stepLength) {}

bool TEventPacer::Due() const {
    return !sinceRun.isValid() || sinceRun.elapsed() >= step.count();
}

void TEventPacer::Run() {
    QCoreApplication::processEvents();
    sinceRun.start();
}

bool TEventPacer::Step() {
    if (!Due()) {
        return false;
    }
    Run();
    return true;
}
