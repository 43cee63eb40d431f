/*
 * Holds the two callbacks through which the core reaches the user, and falls back to stderr or an
 * empty file name while they are not set.
 */
#include "uHooks.h"

#include <QTextStream>

#include <utility>

namespace {

struct THooks {
    TMessageHook Message;
    TFileChooser Chooser;
};

THooks &Hooks() {
    // Built at the first call, so a hook can be set even during static initialisation.
    static THooks hooks;
    return hooks;
}

} // namespace

void SetMessageHook(TMessageHook hook) {
    Hooks().Message = std::move(hook);
}

void ShowMessage(const QString &text, TMessageKind kind) {
    if (Hooks().Message) {
        Hooks().Message(text, kind);
        return;
    }
    QTextStream(stderr) << text << Qt::endl;
}

void SetFileChooser(TFileChooser chooser) {
    Hooks().Chooser = std::move(chooser);
}

QString ChooseFileThroughHook(const QString &filter) {
    return Hooks().Chooser ? Hooks().Chooser(filter) : QString();
}
