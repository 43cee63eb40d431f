#pragma once

// The commands the interpreter runs itself: one table from lower-case
// command name to handler. A name not in the table belongs to the
// application (TSkStract::DoAction).

#include "skGlobal.h"

#include <QHash>
#include <QString>

struct RCommand;
class TSkStract;

// What a command handler gets: the interpreter, the request the command came
// with, the command, and its parameters 1 and 2 (empty when absent, a file
// parameter already chosen).
struct RCommandCall {
    TSkStract &stract;
    const RHelpAction &request;
    const RCommand &command;
    const QString &p1;
    const QString &p2;
};

// Throws EConvertError where a parameter that should be a number is not.
using TCommandHandler = void (*)(const RCommandCall &call);
using TCommandTable = QHash<QString, TCommandHandler>;

// The handler of a lower-case command name; none for a command the
// interpreter does not know.
TCommandHandler FindCommand(const QString &name);
