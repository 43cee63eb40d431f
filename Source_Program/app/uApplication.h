#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object. Every exception that escapes an event handler
// ends here instead of ending the program: it goes to the installed handler
// with the object that was handling the event, and the event counts as not
// handled.
class TApplication final : public QApplication {
    Q_OBJECT
public:
    using TExceptionHandler =
        std::function<void(QObject *receiver, const std::exception_ptr &error)>;

    TApplication(int &argc, char **argv);
    Q_DISABLE_COPY_MOVE(TApplication)

    // The running application object; none when the process has another kind.
    static TApplication *Instance();
    // An empty handler drops exceptions silently.
    void SetExceptionHandler(TExceptionHandler handler);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void ReportException(QObject *receiver, const std::exception_ptr &error) noexcept;

    TExceptionHandler exceptionHandler;
};
