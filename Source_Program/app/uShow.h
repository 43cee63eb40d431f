#pragma once

// The developer's preview: one description of the archive shown in an empty
// described window, without the catalogue, so that a publisher can look at
// it. Actions the window fires are printed on the standard output; "form_close"
// closes the preview. The objects the program's windows make themselves are
// made empty, so every description of the program can be previewed.

#include <QString>

class TSkForm;
class TSkStract;

// Loads the interpreter's description into the preview window and activates
// it; returns the process exit code (1 when the description stops loading at
// a value that does not convert).
int LoadPreview(TSkForm &form, TSkStract &stract);

// Runs the preview modally; returns the process exit code as LoadPreview.
int ShowDescription(const QString &name);
