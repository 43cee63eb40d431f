#include "skHistoryMenu.h"

#include "skPopMenu.h"
#include "skTreeView.h"
#include "skUseStract.h"

namespace {

// Positions count back from the newest entry (0).
void AddTreeEntries(TSkPopMenu &menu, const TSkTree &tree, int from, int to, bool checkSelected) {
    const QString go = QStringLiteral("tree_go_history*") + menu.HistorySource + u'*';
    for (int pos = from; pos <= to; ++pos) {
        const QTreeWidgetItem *node = tree.HistoryNode(pos);
        if (node == nullptr) {
            continue;
        }
        TSkItem *item = menu.AppendItem(tree.HistoryCaption(pos), go + QString::number(pos), {});
        if (checkSelected && node == tree.SelectedNode()) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
}

void FillTreeHistory(TSkPopMenu &menu, const TSkTree &tree) {
    const int last = tree.HistoryCount() - 1;
    const int current = tree.HistoryPos();
    if (menu.HistoryBack) {
        AddTreeEntries(menu, tree, current + 1, last, false);
    }
    if (menu.HistoryPrev) {
        AddTreeEntries(menu, tree, 0, current - 1, false);
    }
    if (menu.HistoryFull) {
        AddTreeEntries(menu, tree, 0, last, true);
    }
}

} // namespace

void FillHistoryMenu(TSkStract &stract, TSkPopMenu *menu) {
    if (!menu->HistoryBack && !menu->HistoryPrev && !menu->HistoryFull) {
        return;
    }
    menu->ClearItems(); // a history menu shows nothing but the history
    const TQuietErrors quiet(stract);
    if (const TSkTree *tree = stract.GetTree(menu->HistorySource)) {
        FillTreeHistory(*menu, *tree);
    }
}
