#pragma once

// The print status window ("struct_messagep.txt"): runs one rendering or
// printing job, or one run of jobs, while it is shown modally, reports the
// page being produced in "label_messge" and lets the user cancel. The job
// starts from the window's own event loop, once the window is up; each
// report lets events run, so a click on "but_close", Esc or closing the
// window is seen before the next page.

#include "skForm.h"
#include "uMetafilePrinter.h"

#include <QPointer>

#include <exception>
#include <functional>

class QTextDocument;
class TSkLabel;
class TSkStract;

class TPrnStatusForm final : public TSkForm {
    Q_OBJECT
public:
    explicit TPrnStatusForm(QWidget *owner);
    ~TPrnStatusForm() override;
    Q_DISABLE_COPY_MOVE(TPrnStatusForm)

    // A job reports through the progress it is given; it returns false when
    // it was stopped or failed.
    using TJob = std::function<bool(const TPrintProgress &progress)>;
    // Shows the window modally while the job runs. Returns true when the
    // user cancelled (now or during an earlier job of this window). An
    // exception of the job closes the window and is thrown on from here.
    bool RunJob(const TJob &job);
    // Renders the document into the metafile printer; true when cancelled.
    bool RenderToPrinter(const QTextDocument &document, TMetafilePrinter &pages);

    // The job's progress: says "Форматирование" for page 0, else the page
    // number (and shows "but_close"), and lets events run. True when the
    // job is to stop.
    bool ReportProgress(int page);
    // Every action the description passes on lands here: one status window
    // serves one job or one run, so the request is never taken back.
    void RequestCancel() { cancelRequested = true; }
    bool CancelRequested() const { return cancelRequested; }
    TSkLabel *MessageLabel() const;
    TSkStract *StatusStruct() const { return statusStruct; }

public slots:
    // Esc and the frame's close button cancel the job instead of hiding the
    // window while the job runs on.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StartJob();
    void ShowCloseButton();

    TSkStract *statusStruct = nullptr; // a Qt child; the destructor ends it first
    QPointer<TSkLabel> messageLabel;
    const TJob *runningJob = nullptr; // while RunJob runs
    std::exception_ptr jobError;      // what the job threw
    bool jobRunning = false;
    bool cancelRequested = false;
};
