#pragma once

// What the two described trees share: building nodes from a tree file, expand
// buttons that can be hidden on every level, and look-ups in tree order.
//
// A tree file has one node per line. The leading tabs and spaces give the
// line's level, one each; the first line is always at the top level, and a
// line is placed relative to the node of the line before it: one level deeper
// makes a child of that node, the same level a sibling, a shallower level a
// sibling of that node's ancestor at the line's level. The caption is the text
// after the indentation up to the first ";"; what follows that ";" is the
// line's data, read by each tree in its own way.

#include "skControl.h"

#include <QTreeWidget>

#include <functional>

class TSkTreeBase : public QTreeWidget, public TSkControl {
    Q_OBJECT
public:
    Q_DISABLE_COPY_MOVE(TSkTreeBase)

    // Deepest level a tree file can reach (the top level is 0). Item views
    // recurse over the nesting, so deeper lines stay at this level.
    static constexpr int kMaxLevel = 99;

    // A single border, or none ("bordur").
    void SetBorder(bool bordered);
    void SetBackgroundColor(const QColor &color);

    bool ShowButtons() const { return showButtons; }
    // With buttons hidden no level shows them and the user cannot open or
    // close nodes; the program still can.
    void SetShowButtons(bool value);

    // The first node, in tree order, that matches; none when none does.
    QTreeWidgetItem *FindNode(const std::function<bool(const QTreeWidgetItem *)> &match) const;

    // Equal when the texts differ at most in the case of the letters A to Z.
    static bool SameLatinText(const QString &a, const QString &b);

protected:
    explicit TSkTreeBase(QWidget *parent);

    // Appends one node per line (the tree's nodes stay), painting held off.
    void FillNodes(const QStringList &lines);
    // Gives the node made from a line its data; rest is the text after the
    // line's first ";", empty when it has none.
    virtual void SetLineData(QTreeWidgetItem *node, const QString &rest) = 0;
    // A new last child of the parent (a top-level node when it is none).
    QTreeWidgetItem *AppendNode(QTreeWidgetItem *parent, const QString &caption);
    // Draws the branch area only while the buttons are shown.
    void drawBranches(QPainter *painter, const QRect &rect,
                      const QModelIndex &index) const override;

private:
    bool showButtons = true;
};
