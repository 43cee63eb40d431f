#pragma once

// The control types the interpreter creates: one row per type keyword, with
// the kind list the object goes to, how it is created (with its settings
// before the keys), where its children go when it is a container, and the
// user event wired to the interpreter.

#include "skObjectLists.h"

#include <QString>

class QWidget;
class TSkStract;

struct RObjectType {
    const char *keyword; // lower case
    TKind kind;
    // Creates the control of the named section inside the parent, with its
    // settings before the keys.
    QWidget *(*create)(QWidget *parent, const QString &name);
    // Where objects naming it as master go; null for a type without children.
    QWidget *(*childArea)(QWidget *control);
    // Connects the control's user event to the interpreter; may be null.
    void (*wire)(QWidget *control, TSkStract &stract);
    bool wireAfterKeys; // the event is connected after the keys are applied
    // A press on the control drags the window while its "moving" is set.
    bool dragsWindow = false;
    // Runs once the keys are applied (after the event is connected); may be
    // null.
    void (*finish)(QWidget *control) = nullptr;
};

// The row of a lower-case type keyword; none for the keywords that create no
// control here ("form", "pop_menu", "hot_key", "none", unknown types).
const RObjectType *FindObjectType(const QString &keyword);
