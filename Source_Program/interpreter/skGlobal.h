#pragma once

// Types shared by the interpreter, its windows and the application.

#include <QString>

#include <functional>

class QObject;

// An action request: what a described control, a hot key or a window button
// asks the interpreter to run.
struct RHelpAction {
    QString Action;            // the action string: commands joined by "//"
    int Height = 0;            // height of the control that fired it, or 0
    int X = 0;                 // screen position of its client origin (or of
    int Y = 0;                 // the mouse for the help button), or 0
    QObject *Sender = nullptr; // the object that fired it, or none
};

using TActionHandler = std::function<void(const RHelpAction &request)>;
