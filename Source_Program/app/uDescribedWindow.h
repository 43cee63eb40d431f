#pragma once

// What the program's described windows share: loading a description with
// the window's own handlers, reading the command of an action, and the
// objects a window makes for its description.

#include "skUseStract.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QObject;
class QWidget;
class TSkListView;
struct RCommand;

// The window's maker of the description's objects of types the interpreter
// does not know: parent, section name, type.
using TMakeObject = std::function<void(QWidget *parent, const QString &name, const QString &type)>;

// Receives an exception with the object it is to be logged as coming from.
using TErrorSink = std::function<void(const QObject *sender, const std::exception_ptr &error)>;

// Routes the description's unknown actions and objects to the handlers,
// then loads it. A value that does not convert ends the loading; it goes to
// the sink as coming from the sender, and the window goes on with what was
// built.
void LoadWindowStruct(TSkStract &stract, const TErrorSink &onError, const QObject *sender,
                      TSkStract::TOnAction onAction, const TMakeObject &onMakeObject);

// The first command of an action; none for an action without commands.
std::optional<RCommand> FirstCommand(const QString &action);

// Tells the user that the window makes no object of the section's type.
void ReportUnknownObject(const QString &name);

// A read-only list for the section, with its properties, anchors and
// selection colour.
TSkListView *MakeSectionList(TSkStract &stract, QWidget *parent, const QString &name,
                             const QString &type);

// The list a window makes for its "list_view" section; any other type is
// reported by name, and none is made.
TSkListView *MakeWindowList(TSkStract &stract, QWidget *parent, const QString &name,
                            const QString &type);
// A double click or Enter on a row of the list calls open, while the
// context lives.
void OpenRowsWith(TSkListView *list, const QObject *context, const std::function<void()> &open);

// Makes an object of the types the program's windows make themselves
// ("tree_view", "list_view", "paint_box") as an empty view with the section's
// keys: what the windows build on, and what the developer's preview shows, so
// that any description of the program loads without its window. Any other
// type is reported by name, and none is made.
QWidget *MakeProgramObject(TSkStract &stract, QWidget *parent, const QString &name,
                           const QString &type);
