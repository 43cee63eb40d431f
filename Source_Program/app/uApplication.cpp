/*
 * Overrides Qt's event delivery so that an exception thrown by a handler is caught in notify and
 * passed on to a replaceable callback.
 */
#include "uApplication.h"

#include <utility>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

TApplication *TApplication::Instance() {
    return qobject_cast<TApplication *>(QCoreApplication::instance());
}

void TApplication::SetExceptionHandler(TExceptionHandler handler) {
    exceptionHandler = std::move(handler);
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The exception can be captured only while it is being handled, so this call has to stay
        // inside the catch block.
        ReportException(receiver, std::current_exception());
        return false;
    }
}

// Nothing may leave notify: an exception of the handler itself is dropped.
void TApplication::ReportException(QObject *receiver, const std::exception_ptr &error) noexcept {
    if (!exceptionHandler) {
        return;
    }
    try {
        exceptionHandler(receiver, error);
    } catch (...) {
    }
}
