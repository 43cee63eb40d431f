#include "skHtmlGrid.h"

// A grid is white behind its cells whatever a pane's default becomes.
TskHtmlGrid::TskHtmlGrid(QWidget *parent) : TSkHtml(parent) {
    SetDefaultBackground(Qt::white);
}

void TskHtmlGrid::SetAutoRefresh(bool value) {
    autoRefresh = value;
    Refresh();
}

void TskHtmlGrid::LoadTable(const QString &name) {
    grid.LoadFromPack(name);
    Refresh();
}

void TskHtmlGrid::Refresh() {
    if (!autoRefresh) {
        return;
    }
    if (Centered) {
        LoadCentered(grid.GetHtmlText(), QStringLiteral("center"));
    } else {
        LoadHtmlLines(grid.GetHtmlLines());
    }
}
