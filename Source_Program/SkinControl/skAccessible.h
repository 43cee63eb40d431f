#pragma once

// What assistive technology (a screen reader, through AT-SPI on Linux) learns
// of the described controls. Qt's own interfaces serve most of them; these
// fill the gaps a description leaves.

class QWidget;

// Speed buttons read as push buttons that can be pressed, named by their
// caption or, for a glyph without one, by their hint. Safe to call more than
// once; TSkSpeedButton's constructor does.
void InstallAccessibility();

// Names each list and tree of the window without a name of its own after the
// caption of the one label that shares its panel (the pane title above it).
void NameViewsByCaptions(QWidget *window);
