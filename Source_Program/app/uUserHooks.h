#pragma once

// Connects the non-GUI core's user hooks to windows: messages of the archive
// and the helpers become message boxes or the described message window, and
// file choices go to the file-open dialog, the print entry points to the
// print preview and the print dialog, and picture links to the enlarged-picture window.

void InstallUserHooks();
