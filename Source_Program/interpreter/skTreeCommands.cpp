/*
 * Implements the description commands that act on trees, extended trees and combo boxes.
 * AddTreeCommands enters the handlers in the command table; each finds its control by the name in
 * parameter 1 and does nothing more when there is none. The favourite commands turn the selected
 * node into a text value and hand it to the favourites.
 */
#include "skTreeCommands.h"

#include "skComboBox.h"
#include "skFavorites.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

// Runs the step on the tree named by parameter 1, when there is one.
template <auto Step> constexpr TCommandHandler OnTree = OnNamed<&TSkStract::GetTree, Step>;
// The same for extended trees. The two kinds have separate look-ups, so a plain tree's name is not
// found here.
template <auto Step> constexpr TCommandHandler OnTreeEx = OnNamed<&TSkStract::GetTreeEx, Step>;

void TreeGoHistory(const RCommandCall &call) {
    if (TSkTree *tree = call.stract.GetTree(call.p1)) {
        // A position that is not a number raises EConvertError, which is not caught here.
        tree->GoHistory(StrToInt(call.p2));
    }
}

// Positions count back from the newest entry: back is one more.
void TreeBack(const RCommandCall &call) {
    if (TSkTree *tree = call.stract.GetTree(call.p1)) {
        tree->GoHistory(tree->HistoryPos() + 1);
    }
}

void TreeForward(const RCommandCall &call) {
    if (TSkTree *tree = call.stract.GetTree(call.p1)) {
        // From position 3 this goes to 2, one entry newer. The result is passed on without a range
        // check here.
        tree->GoHistory(tree->HistoryPos() - 1);
    }
}

void TreeGo(const RCommandCall &call) {
    if (TSkTree *tree = call.stract.GetTree(call.p1)) {
        tree->setFocus();
        tree->SelectNode(tree->FindNodeByData(call.p2));
    }
}

void TreeExGo(const RCommandCall &call) {
    if (TSkTreeEx *tree = call.stract.GetTreeEx(call.p1)) {
        // The tree takes the focus even when no item carries the data; the selection is then left
        // alone.
        tree->setFocus();
        if (QTreeWidgetItem *node = tree->FindItemByData(call.p2)) {
            tree->SelectItem(node);
        }
    }
}

// A tree favourite stands for the tree's action and the node's place in
// the tree.
QString TreeFavoriteValue(const TSkTree &tree, const QTreeWidgetItem *node) {
    // With the action "open" and index 12 the value is "open*12". Adding and deleting both build
    // it here, so that a favourite can be found again by the same text.
    return tree.ActionText + u'*' + QString::number(tree.AbsoluteIndex(node));
}

void TreeAddFavorite(const RCommandCall &call) {
    const TSkTree *tree = call.stract.GetTree(call.p1);
    // A missing tree and a tree with no selected node both end as a null node, and nothing is
    // added.
    if (const QTreeWidgetItem *node = tree != nullptr ? tree->SelectedNode() : nullptr) {
        AddFavorite(call.stract, node->text(0), TreeFavoriteValue(*tree, node));
    }
}

void TreeDelFavorite(const RCommandCall &call) {
    const TSkTree *tree = call.stract.GetTree(call.p1);
    if (const QTreeWidgetItem *node = tree != nullptr ? tree->SelectedNode() : nullptr) {
        DelFavorite(call.stract, TreeFavoriteValue(*tree, node));
    }
}

void TreeExAddFavorite(const RCommandCall &call) {
    const TSkTreeEx *tree = call.stract.GetTreeEx(call.p1);
    const QString value = tree != nullptr ? tree->GetSelectedData() : QString();
    // The value is also empty when the tree is missing, so this one test guards the use of tree
    // below.
    if (!value.isEmpty()) {
        AddFavorite(call.stract, tree->currentItem()->text(0), value);
    }
}

void ComboLoad(const RCommandCall &call) {
    if (TSkComboBox *box = call.stract.GetComboBox(call.p1)) {
        box->LoadList(call.p2);
        // A combo box reports a change of index only when the index differs, and after loading it
        // may already be 0. Going through -1 makes the selection of the first entry count as a
        // change.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(0);
    }
}

} // namespace

// The keys are the words that actions in descriptions use. An action whose name is not in the
// table goes to the interpreter's OnAction instead, if that is set, so renaming a key cuts off the
// descriptions that use it.
void AddTreeCommands(TCommandTable &table) {
    table.insert(QStringLiteral("tree_go_history"), TreeGoHistory);
    table.insert(QStringLiteral("tree_back"), TreeBack);
    table.insert(QStringLiteral("tree_forward"), TreeForward);
    table.insert(QStringLiteral("tree_go"), TreeGo);
    table.insert(QStringLiteral("treeex_go"), TreeExGo);
    table.insert(QStringLiteral("treeex_check_all"), OnTreeEx<&TSkTreeEx::CheckAll>);
    table.insert(QStringLiteral("treeex_un_check_all"), OnTreeEx<&TSkTreeEx::UncheckAll>);
    table.insert(QStringLiteral("treeex_show_or_hide"), OnTreeEx<&TSkTreeEx::ToggleVisible>);
    table.insert(QStringLiteral("tree_show_or_hide"), OnTree<&TSkTree::ToggleVisible>);
    table.insert(QStringLiteral("treeex_next"), OnTreeEx<&TSkTreeEx::SelectNext>);
    table.insert(QStringLiteral("treeex_prev"), OnTreeEx<&TSkTreeEx::SelectPrev>);
    table.insert(QStringLiteral("tree_next"), OnTree<&TSkTree::SelectNext>);
    table.insert(QStringLiteral("tree_prev"), OnTree<&TSkTree::SelectPrev>);
    table.insert(QStringLiteral("tree_expand"), OnTree<&TSkTree::ExpandAllNodes>);
    table.insert(QStringLiteral("tree_collapse"), OnTree<&TSkTree::CollapseAllNodes>);
    table.insert(QStringLiteral("tree_add_favorite"), TreeAddFavorite);
    table.insert(QStringLiteral("tree_del_favorite"), TreeDelFavorite);
    table.insert(QStringLiteral("treeex_add_favorite"), TreeExAddFavorite);
    table.insert(QStringLiteral("combo_load"), ComboLoad);
}
