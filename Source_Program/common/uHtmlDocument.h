#pragma once

// Fixes applied to a parsed HTML document, on screen and in print, where the
// text browser's layout differs from what the pages were written for.

#include <QHash>
#include <QString>

class QTextDocument;

// Gives each picture named in the table (name -> per cent) that share of the
// width, and the height that keeps its proportions (the browser ignores a
// per-cent width for the height). Pictures not yet loaded keep their size.
void ApplyPercentWidths(QTextDocument &document, const QHash<QString, int> &percentWidths,
                        int width);

// The top margin that centres a document of that height in a view of that
// height; 0 when the document does not fit.
int CentringMargin(int viewHeight, int documentHeight);
