#pragma once

// The request a described object's user event runs: its action, filled by
// the object's class, with the object as the sender.

#include "skGlobal.h"

class QObject;
class TSkStract;

// The request for the object's user event. Buttons and speed buttons give
// their height and client origin on the screen. A check box also enables or
// disables the objects of its "enable_control" list with its check state.
// The action is empty when the object's class fires none, or when the
// condition of its class is not met (nothing selected, no value).
RHelpAction ClickRequest(TSkStract &stract, QObject *object);
