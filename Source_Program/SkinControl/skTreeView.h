#pragma once

#include "skSpeedButton.h"
#include "skTreeBase.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QPointer>

#include <optional>

class QStyleOptionViewItem;

// The "tree" control: a tree file's nodes with data texts and icons, a
// history of the nodes visited with back and forward, linked next and
// previous buttons, and a mode that keeps every node open. A line of its file
// is caption;data;picture: the data text is trimmed, the picture (a resource
// name) becomes the node's icon.
//
// Its click event (Clicked) fires on a mouse click on a node, on every key
// release and when the tree steps or goes through the history itself; the
// interpreter turns it into the selected node's action.
class TSkTree final : public TSkTreeBase {
    Q_OBJECT
public:
    // The record of a node, kept in the node.
    struct TData {
        QString DataText; // possibly empty
    };

    static constexpr int kMaxHistory = 20;

    explicit TSkTree(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkTree)

    int SavedLeft = 0; // place remembered by the last hide
    int SavedTop = 0;

    // Replaces nodes and history with the resource's lines. A missing
    // resource leaves the tree empty (the archive reports the name). Throws
    // EPictureError when an icon does not decode; the nodes made before stay.
    void LoadTree(const QString &name);
    // Removes every node and empties the history, which refers to them.
    void ClearTree();
    // Appends one node per line; with OpenBlock every node is opened after.
    void FillFromLines(const QStringList &lines);
    // The icon of a picture resource, read once per name (compared trimmed and
    // lower-cased); -1 for a picture without pixels. Throws EPictureError.
    int GetIconIndex(const QString &name);
    const QList<QIcon> &IconList() const { return iconList; }

    // The node's record; none for a node the tree did not make.
    static std::optional<TData> Record(const QTreeWidgetItem *node);
    QTreeWidgetItem *SelectedNode() const;
    // The selected node's data text; empty without a selection.
    QString GetSelectedData() const;
    // The first node in file order whose data text equals the text, ignoring
    // the case of A to Z only; none when none does.
    QTreeWidgetItem *FindNodeByData(const QString &text) const;
    // Selects the node and brings it into view; none clears the selection.
    void SelectNode(QTreeWidgetItem *node);
    // Selects the node shown after (before) the selected one and fires the
    // click event; nothing at the end (start) or without a selection.
    void SelectNext();
    void SelectPrev();
    // Position of the node in tree order counting every node, open or not;
    // -1 for a node of another tree.
    int AbsoluteIndex(const QTreeWidgetItem *node) const;

    // The history: every selection change appends the node selected, except
    // while GoHistory selects; at most kMaxHistory entries, the oldest
    // dropped. Positions count back from the newest entry (0).
    int HistoryCount() const { return static_cast<int>(history.size()); }
    int HistoryPos() const { return historyPos; }
    // None outside the history or when the node is gone.
    QTreeWidgetItem *HistoryNode(int pos) const;
    // Caption the node had when it was visited; empty outside the history.
    QString HistoryCaption(int pos) const;
    // Selects the node at the position without recording it and fires the
    // click event; failures of the action are swallowed. Outside the history
    // nothing happens.
    void GoHistory(int pos);

    TSkSpeedButton *NextButton() const { return nextButton; }
    TSkSpeedButton *PrevButton() const { return prevButton; }
    void SetNextButton(TSkSpeedButton *button);
    void SetPrevButton(TSkSpeedButton *button);
    // With a node selected, each linked button is enabled exactly when there
    // is a node to step to; without one the buttons keep their state.
    void UpdateNavButtons();

    // Look of the selected row ("color_select", "font_select"). The font
    // is the tree's own until one is set.
    QColor SelectColor() const { return selectColor; }
    void SetSelectColor(const QColor &color);
    QFont SelectFont() const;
    QColor SelectFontColor() const { return selectFontColor; }
    void SetSelectFont(const QFont &font, const QColor &color);
    // Gives a selected row the selection colour and font.
    void DrawItem(QStyleOptionViewItem &option) const;

    // Every key release fires the click event.
    void TreeKeyUp();
    // Closes the selected node when open, else opens it (one level).
    void TreeDblClick();

    bool OpenBlock() const { return openBlock; }
    // True opens every node and hides the expand buttons; false shows them.
    void SetOpenBlock(bool value);
    // "tree_expand": opens every node and brings the selected one into view;
    // "tree_collapse": closes every node.
    void ExpandAllNodes();
    void CollapseAllNodes();

    void ToggleVisible();

signals:
    void Clicked(TSkTree *tree);

protected:
    void SetLineData(QTreeWidgetItem *node, const QString &rest) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // A left double click runs TreeDblClick instead of the base's handling.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct RHistoryEntry {
        QPersistentModelIndex Node; // invalid once the node is gone
        QString Caption;
    };

    void NodeChanged();
    // Selects the node and fires the click event; nothing for none.
    void StepTo(QTreeWidgetItem *node);

    QList<RHistoryEntry> history; // oldest first
    int historyPos = 0;
    bool recordHistory = true; // false while GoHistory selects
    QPointer<TSkSpeedButton> nextButton;
    QPointer<TSkSpeedButton> prevButton;
    QColor selectColor;
    std::optional<QFont> selectFont;
    QColor selectFontColor = Qt::white;
    bool openBlock = false;
    QList<QIcon> iconList;
    QHash<QString, int> iconCache; // trimmed lower-case name -> index in iconList
};
