#pragma once

#include "skHTML.h"
#include "uGridHtml.h"

// The "html_grid" control: an HTML pane that shows the table of its own
// grid, filled from a table file of the archive. Changing the grid's fields
// shows nothing by itself; Refresh does, and so do SetAutoRefresh and
// LoadTable. The interpreter keeps AutoRefresh off while it applies the keys,
// so that the table is generated once.
class TskHtmlGrid final : public TSkHtml {
    Q_OBJECT
public:
    explicit TskHtmlGrid(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TskHtmlGrid)

    bool Centered = false; // the table sits in the middle of the pane
    QString BorderColour;  // kept from the description; no output uses it

    TGridHtml &Grid() { return grid; }
    bool AutoRefresh() const { return autoRefresh; }
    // Stores the flag and refreshes.
    void SetAutoRefresh(bool value);
    // Fills the table from an archive member and refreshes.
    void LoadTable(const QString &name);
    // Shows the table as it is now; nothing while AutoRefresh is off.
    void Refresh();

private:
    TGridHtml grid;
    bool autoRefresh = true;
};
