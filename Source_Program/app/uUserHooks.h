#pragma once

// Connects the non-GUI core's user hooks to windows: messages of the archive
// and the helpers become message boxes or the described message window, and
// file choices go to the file-open dialog; picture links open the enlarged-picture window.

void InstallUserHooks();
