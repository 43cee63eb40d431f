#pragma once

// The commands the interpreter runs itself: one table from lower-case
// command name to handler. A name not in the table belongs to the
// application (TSkStract::DoAction).

#include "skGlobal.h"

#include <QHash>
#include <QString>

#include <functional>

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

// The handler that runs Step, a member function without arguments, on the
// control that parameter 1 names, when there is one; Get finds it from the
// interpreter and the name (a getter such as &TSkStract::GetTree).
template <auto Get, auto Step> void OnNamed(const RCommandCall &call) {
    if (auto *control = std::invoke(Get, call.stract, call.p1)) {
        (control->*Step)();
    }
}

// The handler of a lower-case command name; none for a command the
// interpreter does not know.
TCommandHandler FindCommand(const QString &name);
