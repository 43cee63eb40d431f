#pragma once

#include "skTreeBase.h"

#include <QColor>

#include <functional>
#include <optional>

// The "tree_ex" control: a tree file's nodes, those with data carrying a key
// and, when ShowCheckBoxes is set before loading, a check box; check-all and
// uncheck-all; and an accordion: opening a top-level node closes every other
// node. A line of its file is caption;key, the key untrimmed.
//
// The program can fill it itself with AddItem and replace the accordion by
// its own handler, for example one that reads a node's children when the
// node first opens (SetExpandingHandler).
class TSkTreeEx final : public TSkTreeBase {
    Q_OBJECT
public:
    // The record of a node that has a key, kept in the node.
    struct TData {
        QString ItemKey; // never empty
    };

    // The colours the description can set.
    enum class TColorPart {
        Background,
        SelectedBackground, // while the tree has the focus
        Text,
        SelectedText, // while the tree has the focus
        Track,        // the node under the mouse
        ScrollBars,
    };

    using TExpandingHandler = std::function<void(QTreeWidgetItem *node)>;

    explicit TSkTreeEx(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkTreeEx)

    bool ShowCheckBoxes = false; // nodes given a key get a check box ("check")
    bool AutoExpand = true;      // a node opens when it becomes the focused one

    // Replaces the nodes with the resource's lines; a missing resource leaves
    // the tree empty (the archive reports the name).
    void LoadTree(const QString &name);
    // Appends a node under the parent (none: top level). A non-empty key
    // gives it a record and, with ShowCheckBoxes, an unchecked check box.
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const QString &caption, const QString &key);

    // The node's record; none for a node without a key.
    static std::optional<TData> Record(const QTreeWidgetItem *node);
    static bool HasCheckBox(const QTreeWidgetItem *node);
    // The focused node's key while a node is selected; empty otherwise.
    QString GetSelectedData() const;
    // The first node in tree order whose key equals the text, ignoring the
    // case of A to Z only; none when none does.
    QTreeWidgetItem *FindItemByData(const QString &text) const;
    // Brings the node into view and makes it the focused, selected one.
    void SelectItem(QTreeWidgetItem *node);
    // Focuses the node shown after (before) the focused one without opening
    // it; nothing at the end (start) or without a focused node.
    void SelectNext();
    void SelectPrev();

    void CheckAll();
    void UncheckAll();
    // Only for a focused node that shows a check box.
    void SetSelectedChecked(bool value);
    void ToggleSelectedChecked();

    // The accordion: when a top-level node opens, every other node closes, at
    // every level, and so do the node's own descendants.
    void ItemExpanding(QTreeWidgetItem *node);
    // Runs, instead of ItemExpanding, each time a node opens (before the tree
    // is painted again); an empty handler brings the accordion back.
    void SetExpandingHandler(TExpandingHandler handler);

    void SetColor(TColorPart part, const QColor &color);
    QColor TrackColor() const { return trackColor; }

    void ToggleVisible();

signals:
    // A mouse click on a node.
    void Clicked(TSkTreeEx *tree);
    // A node became the selected one.
    void ItemSelected(TSkTreeEx *tree, QTreeWidgetItem *node);
    // Every key press. Space is left to this signal's handler: the tree does
    // not toggle check boxes with it by itself.
    void KeyDown(TSkTreeEx *tree, int key);

protected:
    void SetLineData(QTreeWidgetItem *node, const QString &rest) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void GiveKey(QTreeWidgetItem *node, const QString &key);
    void SetAllChecked(bool value);
    void StepTo(QTreeWidgetItem *node);
    void NodeExpanded(QTreeWidgetItem *node);

    TExpandingHandler expandingHandler; // empty: the accordion
    bool closingOthers = false;         // the accordion is at work
    QColor trackColor;                  // invalid: the style's own
};
