/*
 * Rebuilds a history menu from the pane or tree it names. FillHistoryMenu empties the menu, finds
 * the source and passes it to the filler for its kind, which turns the menu's flags into ranges of
 * positions. Each item carries an action string holding the source's name and its position, so the
 * jump happens only when that action is run.
 */
#include "skHistoryMenu.h"

#include "skHTML.h"
#include "skPopMenu.h"
#include "skTreeView.h"
#include "skUseStract.h"
#include "skUtils.h"

namespace {

// Positions count back from the newest entry (0).
void AddTreeEntries(TSkPopMenu &menu, const TSkTree &tree, int from, int to, bool checkSelected) {
    // For a source "t" and position 3 the finished action is "tree_go_history*t*3".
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

// With 5 entries and the current one at 2, back lists 3 to 4, prev 0 to 1 and full 0 to 4. At
// position 0 prev runs from 0 to -1, so the loop adds nothing; an empty history does the same for
// full.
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

// Position 0 is the newest page; each item goes to its page and runs the
// menu's global action with the page's name.
void AddHtmlEntries(TSkPopMenu &menu, const TSkHtml &pane, int from, int to) {
    const QString go = QStringLiteral("html_go_history*") + menu.HistorySource + u'*';
    for (int pos = from; pos <= to; ++pos) {
        menu.AppendItem(pane.HistoryTitle(pos),
                        go + QString::number(pos) + QStringLiteral("//") +
                            InsertParam(menu.GlobalAction, pane.HistoryName(pos), true),
                        {});
    }
}

void FillHtmlHistory(TSkPopMenu &menu, const TSkHtml &pane) {
    if (menu.HistoryBack) {
        AddHtmlEntries(menu, pane, pane.HistoryIndex() + 1, pane.HistoryCount() - 1);
    }
    if (menu.HistoryPrev) {
        AddHtmlEntries(menu, pane, 0, pane.HistoryIndex() - 1);
    }
}

} // namespace

void FillHistoryMenu(TSkStract &stract, TSkPopMenu *menu) {
    // This test must come before ClearItems, or an ordinary menu would lose its described items.
    if (!menu->HistoryBack && !menu->HistoryPrev && !menu->HistoryFull) {
        return;
    }
    menu->ClearItems(); // a history menu shows nothing but the history
    // The name is tried as a pane first and as a tree second, so a miss is normal here; the guard
    // lasts through both lookups.
    const TQuietErrors quiet(stract);
    if (const TSkHtml *pane = stract.GetHtml(menu->HistorySource)) {
        FillHtmlHistory(*menu, *pane);
    } else if (const TSkTree *tree = stract.GetTree(menu->HistorySource)) {
        FillTreeHistory(*menu, *tree);
    }
}
