#include "uShow.h"

#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QTextStream>

#include <cstdio>

int ShowDescription(const QString &name) {
    TfrmFORM form(nullptr);
    int result = 0;
    {
        TSkStract stract(&form, name);
        stract.OnAction = [&form](const RHelpAction &request) {
            QTextStream(stdout) << "action: " << request.Action << Qt::endl;
            if (request.Action.startsWith(QStringLiteral("form_close"), Qt::CaseInsensitive)) {
                form.close();
            }
        };
        try {
            stract.LoadStruct();
        } catch (const EConvertError &error) {
            ShowMessage(name + QStringLiteral("\r\n") + QString::fromUtf8(error.what()));
            result = 1;
        }
        stract.Activate();
        form.exec();
    }
    return result;
}
