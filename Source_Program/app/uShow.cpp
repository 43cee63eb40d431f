/*
 * Previews one description by giving the interpreter two handlers, loading it and running the form
 * modally. The handlers hold references to the form and the interpreter, so both must outlive the
 * handlers' use.
 */
#include "uShow.h"

#include "skUseStract.h"
#include "uDescribedWindow.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QTextStream>

#include <cstdio>

int LoadPreview(TSkForm &form, TSkStract &stract) {
    stract.OnAction = [&form](const RHelpAction &request) {
        QTextStream(stdout) << "action: " << request.Action << Qt::endl;
        if (request.Action.startsWith(QStringLiteral("form_close"), Qt::CaseInsensitive)) {
            form.close();
        }
    };
    stract.OnMakeObject = [&stract](QWidget *parent, const QString &name, const QStringList &,
                                    const QString &type) {
        MakeProgramObject(stract, parent, name, type);
    };
    int result = 0;
    try {
        stract.LoadStruct();
    } catch (const EConvertError &error) {
        ShowMessage(form.StructFile + QStringLiteral("\r\n") + QString::fromUtf8(error.what()));
        result = 1;
    }
    // Activation follows a failed load too, so the window still opens after the message and the
    // exit code stays 1.
    stract.Activate();
    return result;
}

int ShowDescription(const QString &name) {
    // The form is declared first so that the interpreter, which points to it, is destroyed before
    // it.
    TfrmFORM form(nullptr);
    TSkStract stract(&form, name);
    const int result = LoadPreview(form, stract);
    form.exec();
    return result;
}
