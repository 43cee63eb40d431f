#pragma once

// The window-bound helpers of the described interface: the program's message
// window, the file-open dialog and the busy cursor.

#include <QColor>
#include <QFont>
#include <QString>

// Shows a message in the program's own style. Every "#13#10" in the text
// becomes a line break. With "struct_message.txt" in the archive the message
// goes to the label "label_messge" of that described window, owned by the
// main window (TSkForm::MainWindow) and shown modally; without it, or when it
// does not convert, to a message box (in the given font, when one is given).
void ShowMessageWindow(const QString &text, const QFont *font = nullptr,
                       const QColor &fontColor = QColor());

// The file-open dialog with a filter such as "*.txt" ("text|mask|text|mask"
// pairs are understood too); the chosen file as a program path, empty when
// cancelled.
QString ChooseFile(const QString &filter);

// True: the hourglass over the whole application, however often it is asked
// for. False: pending events run, then the default cursor is back.
void SetBusyCursor(bool busy);
