#pragma once

// The application's hint hook for list boxes: an item whose text is cut by
// the list's width shows its whole text in a tooltip laid exactly over its
// row. Other tooltips are left alone.

// Installs the hook once for the application; later calls do nothing.
void InstallListHint();
