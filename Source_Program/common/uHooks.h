#pragma once

#include <QString>

#include <functional>

// The few places where the non-GUI core has to talk to the user. The program
// installs its hooks once at start; without them messages go to stderr and no
// file is chosen, so the core stays usable in tests and tools.

enum class TMessageKind {
    Box,    // the platform's message box ("Не найден файл ...")
    Window, // the program's own described message window
};

using TMessageHook = std::function<void(const QString &text, TMessageKind kind)>;
// Returns the chosen full file name, or an empty string when the user cancels.
using TFileChooser = std::function<QString(const QString &filter)>;

// An empty hook restores the default (stderr).
void SetMessageHook(TMessageHook hook);
// Shows one message through the installed hook.
void ShowMessage(const QString &text, TMessageKind kind = TMessageKind::Box);

// An empty chooser restores the default (always cancelled).
void SetFileChooser(TFileChooser chooser);
// Asks the installed chooser for a file with the given filter.
QString ChooseFileThroughHook(const QString &filter);
