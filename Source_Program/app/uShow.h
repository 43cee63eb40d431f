#pragma once

// The developer's preview: one description of the archive shown in an empty
// described window, without the catalogue, so that a publisher can look at
// it. Actions the window fires are printed on the standard output; "form_close"
// closes the preview.

#include <QString>

// Runs the preview modally; returns the process exit code (1 when the
// description stops loading at a value that does not convert).
int ShowDescription(const QString &name);
