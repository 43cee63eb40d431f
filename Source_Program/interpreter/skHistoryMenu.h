#pragma once

// The history menus: a "pop_menu" with "history_back", "history_prev" or
// "history_full" is rebuilt from its source's history each time it opens.

class TSkPopMenu;
class TSkStract;

// Replaces the menu's items by the history of the tree it names: the entries
// behind the current one, those before it, and the whole history with the
// selected node checked, in that order, each running "tree_go_history".
// Entries whose node is gone are left out. A menu that lists no history is
// left alone; a source that is no tree leaves the menu empty.
void FillHistoryMenu(TSkStract &stract, TSkPopMenu *menu);
