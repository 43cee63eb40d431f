/*
 * Registers the GUI's handlers with the core's hooks: messages of the Window kind go to the
 * described window, all others to a modal warning box over the active window.
 */
#include "uUserHooks.h"

#include "skDialogs.h"
#include "uHooks.h"
#include "uPrintEntry.h"
#include "uViewPic.h"

#include <QApplication>
#include <QMessageBox>

void InstallUserHooks() {
    SetMessageHook([](const QString &text, TMessageKind kind) {
        if (kind == TMessageKind::Window) {
            ShowMessageWindow(text);
            return;
        }
        QMessageBox::warning(QApplication::activeWindow(), QCoreApplication::applicationName(),
                             text, QMessageBox::Ok);
    });
    SetFileChooser(ChooseFile);
    InstallPrintEntryPoints();
    InstallPictureWindow();
}
