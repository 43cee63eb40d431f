/*
 * Cuts an action string into its commands once, at construction; GetText joins one of them again
 * without its empty parameters.
 */
#include "skCommand.h"

#include "cp1251codec.h"
#include "uUtils.h"

namespace {
const QString kChain = QStringLiteral("//");
const QString kStar = QStringLiteral("*");
} // namespace

TSkCommand::TSkCommand(const QString &text) {
    Parse(text);
}

void TSkCommand::Parse(QString text) {
    while (!text.isEmpty()) {
        // SplitFirst also shortens text, which ends the loop.
        QString params = SplitFirst(text, kChain);
        const QString name = SplitFirst(params, kStar);
        if (name.isEmpty()) {
            continue;
        }
        // For "a*1**2//b", Params is "1**2", ParamList holds 1 and 2, and Rest is "b".
        RCommand command{Cp1251Lower(name), params, {}, text};
        command.ParamList = params.split(kStar, Qt::SkipEmptyParts);
        commands.append(command);
    }
}

QString TSkCommand::GetText(int index) const {
    if (index < 0 || index >= Count()) {
        return {};
    }
    const RCommand &command = commands[index];
    QStringList parts{command.Name};
    parts += command.ParamList;
    return parts.join(kStar);
}
