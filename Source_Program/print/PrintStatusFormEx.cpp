/*
 * Runs a job inside a modal dialog on the dialog's own thread: RunJob queues StartJob on a zero
 * timer and enters exec, so the job begins from that event loop. The job calls ReportProgress
 * between pages, which repaints and pumps events; a cancel arriving there only sets
 * cancelRequested, and the returned flag tells the job to stop. StartJob closes the dialog once
 * the job returns, and RunJob then hands back the flag or rethrows the job's exception.
 */
#include "PrintStatusFormEx.h"

#include "skLabel.h"
#include "skUseStract.h"
#include "uHooks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

TPrnStatusForm::TPrnStatusForm(QWidget *owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("PrnStatusForm"));
    setWindowFlag(Qt::FramelessWindowHint);
    statusStruct = new TSkStract(this, QStringLiteral("struct_messagep.txt"));
    statusStruct->OnAction = [this](const RHelpAction &) { RequestCancel(); };
    statusStruct->OnMakeObject = [](QWidget *, const QString &name, const QStringList &,
                                    const QString &) {
        ShowMessage(QStringLiteral("Неизвестный контрол:") + name);
    };
    statusStruct->LoadStruct();
    statusStruct->Activate();
    messageLabel = statusStruct->GetLabel(QStringLiteral("label_messge"));
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TPrnStatusForm::~TPrnStatusForm() {
    delete statusStruct;
}

TSkLabel *TPrnStatusForm::MessageLabel() const {
    return messageLabel;
}

bool TPrnStatusForm::RunJob(const TJob &job) {
    runningJob = &job;
    jobError = nullptr;
    QTimer::singleShot(0, this, [this] { StartJob(); });
    exec();
    runningJob = nullptr;
    if (jobError) {
        std::rethrow_exception(jobError);
    }
    return cancelRequested;
}

void TPrnStatusForm::StartJob() {
    jobRunning = true;
    bool done = false;
    try {
        done = (*runningJob)([this](int page) { return ReportProgress(page); });
    } catch (...) {
        // An exception must not unwind through Qt's event loop, so it is kept here until exec has
        // returned and RunJob can throw it on.
        jobError = std::current_exception();
    }
    jobRunning = false;
    // A job that finished although a cancel came in during its last report still closes as
    // Rejected.
    QDialog::done(done && !cancelRequested ? Accepted : Rejected);
}

bool TPrnStatusForm::RenderToPrinter(const QTextDocument &document, TMetafilePrinter &pages) {
    return RunJob([&](const TPrintProgress &progress) { return pages.Render(document, progress); });
}

bool TPrnStatusForm::ReportProgress(int page) {
    // After a cancel the answer comes at once, with no caption change and no more event handling
    // while the job winds down.
    if (cancelRequested) {
        return true;
    }
    if (messageLabel != nullptr) {
        if (page == 0) {
            messageLabel->SetFullCaption(QStringLiteral("Форматирование"));
        } else {
            messageLabel->SetFullCaption(QStringLiteral("Номер страницы ") + QString::number(page));
            ShowCloseButton();
        }
    }
    repaint();
    QCoreApplication::processEvents();
    return cancelRequested;
}

void TPrnStatusForm::ShowCloseButton() {
    const TQuietErrors quiet(*statusStruct);
    if (QObject *button = statusStruct->GetControl(QStringLiteral("but_close"))) {
        if (auto *widget = qobject_cast<QWidget *>(button)) {
            widget->setVisible(true);
        }
    }
}

void TPrnStatusForm::reject() {
    RequestCancel();
    // The dialog has to outlast the job: while it runs, only the flag is set, and StartJob does
    // the closing.
    if (!jobRunning) {
        QDialog::reject();
    }
}

void TPrnStatusForm::closeEvent(QCloseEvent *event) {
    RequestCancel();
    if (jobRunning) {
        event->ignore();
    } else {
        TSkForm::closeEvent(event);
    }
}

// The described window's own key handling would keep Esc from the dialog.
void TPrnStatusForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
    } else {
        TSkForm::keyPressEvent(event);
    }
}
