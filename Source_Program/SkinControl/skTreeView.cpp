/*
 * Builds a tree from archive lines, remembers the nodes visited and reports steps and clicks
 * through one signal. Loading clears the tree, then hands the lines to the base class, with
 * SetLineData storing each node's data text and icon. A selection change runs NodeChanged, which
 * records the node and refreshes the linked buttons; stepping selects first and emits Clicked
 * afterwards, so a handler already finds the new selection and history. Walking the history takes
 * the same route with recording switched off. The selected row's look is kept in fields that the
 * delegate reads while painting.
 */
#include "skTreeView.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skItemView.h"
#include "skSpeedButton.h"
#include "uUtils.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

// Paints selected rows in the tree's selection colour and font.
class TSelectionDelegate final : public QStyledItemDelegate {
public:
    explicit TSelectionDelegate(TSkTree *tree) : QStyledItemDelegate(tree), tree(tree) {}

protected:
    // The base call has to come first: it fills the option from the model, including the font, and
    // would otherwise overwrite what DrawItem sets.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        tree->DrawItem(*option);
    }

private:
    const TSkTree *tree;
};

} // namespace

TSkTree::TSkTree(QWidget *parent)
    : TSkTreeBase(parent), selectColor(palette().color(QPalette::Active, QPalette::Highlight)) {
    SetBorder(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(false);
    KeepSelectionVisible(this);
    // The view does not take ownership of a delegate; the tree owns this one as its QObject
    // parent.
    setItemDelegate(new TSelectionDelegate(this));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &TSkTree::NodeChanged);
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit Clicked(this); });
}

// Clearing comes first, so neither a missing resource nor an icon that throws leaves old nodes
// behind. Icons already read stay cached across loads.
void TSkTree::LoadTree(const QString &name) {
    ClearTree();
    FillFromLines(LoadArchiveList(name));
}

void TSkTree::ClearTree() {
    clear();
    history.clear();
    historyPos = 0;
}

void TSkTree::FillFromLines(const QStringList &lines) {
    const TUpdateLock lock(this);
    FillNodes(lines);
    if (openBlock) {
        expandAll();
    }
}

// Gets the part of the line after the caption. For " page1 ; book " the first split gives the data
// text "page1" and the picture name "book". The record is stored even when the data text is empty,
// and before the icon is read, so an exception from the icon leaves the node with its data.
void TSkTree::SetLineData(QTreeWidgetItem *node, const QString &rest) {
    QString picture = rest;
    const QString data = SplitFirst(picture, QStringLiteral(";"));
    node->setData(0, Qt::UserRole, QVariant::fromValue(TData{TrimBlanks(data)}));
    picture = TrimBlanks(picture);
    if (!picture.isEmpty()) {
        const int index = GetIconIndex(picture);
        if (index >= 0) {
            node->setIcon(0, iconList.at(index));
        }
    }
}

// Indexes stay valid for the tree's lifetime because iconList grows at its end and is not cleared
// with the nodes. The first picture read gets 0, the next new one 1, and " Book" and "book" share
// an entry. A null picture is not cached, so its name is read again at the next request.
int TSkTree::GetIconIndex(const QString &name) {
    const QString key = Cp1251Lower(TrimBlanks(name));
    const auto cached = iconCache.constFind(key);
    if (cached != iconCache.constEnd()) {
        return *cached;
    }
    const QImage picture = LoadArchivePicture(name);
    if (picture.isNull()) {
        return -1;
    }
    iconList.append(QIcon(QPixmap::fromImage(picture)));
    const int index = static_cast<int>(iconList.size()) - 1;
    iconCache.insert(key, index);
    return index;
}

std::optional<TSkTree::TData> TSkTree::Record(const QTreeWidgetItem *node) {
    return RecordIn<TData>(node->data(0, Qt::UserRole));
}

// The selection decides, not the current item; value(0) turns an empty selection into a null
// pointer.
QTreeWidgetItem *TSkTree::SelectedNode() const {
    return selectedItems().value(0);
}

QString TSkTree::GetSelectedData() const {
    const QTreeWidgetItem *node = SelectedNode();
    const std::optional<TData> record = node != nullptr ? Record(node) : std::nullopt;
    return record ? record->DataText : QString();
}

QTreeWidgetItem *TSkTree::FindNodeByData(const QString &text) const {
    return FindNode([&text](const QTreeWidgetItem *node) {
        const std::optional<TData> record = Record(node);
        return record && SameLatinText(record->DataText, text);
    });
}

// Without a node, both the selection and the current item are reset, since either can remain
// without the other.
void TSkTree::SelectNode(QTreeWidgetItem *node) {
    if (node == nullptr) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(node);
    scrollToItem(node);
}

void TSkTree::SelectNext() {
    const QTreeWidgetItem *node = SelectedNode();
    StepTo(node != nullptr ? itemBelow(node) : nullptr);
}

void TSkTree::SelectPrev() {
    const QTreeWidgetItem *node = SelectedNode();
    StepTo(node != nullptr ? itemAbove(node) : nullptr);
}

// Selecting runs NodeChanged through the selection signal before Clicked is emitted. If the node
// is selected already, no history entry is added, but Clicked still fires.
void TSkTree::StepTo(QTreeWidgetItem *node) {
    if (node != nullptr) {
        SelectNode(node);
        emit Clicked(this);
    }
}

// The search visits nodes in tree order and counts those it passes before the match: the third
// node is reached after two misses and gets 2.
int TSkTree::AbsoluteIndex(const QTreeWidgetItem *node) const {
    int index = 0;
    const QTreeWidgetItem *found = FindNode([node, &index](const QTreeWidgetItem *at) {
        if (at == node) {
            return true;
        }
        ++index;
        return false;
    });
    return found != nullptr ? index : -1;
}

QTreeWidgetItem *TSkTree::HistoryNode(int pos) const {
    if (pos < 0 || pos >= HistoryCount()) {
        return nullptr;
    }
    // The list runs oldest first while positions run newest first. With 5 entries, position 0
    // reads element 4 and position 4 reads element 0.
    const QPersistentModelIndex &node = history.at(HistoryCount() - 1 - pos).Node;
    return node.isValid() ? itemFromIndex(node) : nullptr;
}

QString TSkTree::HistoryCaption(int pos) const {
    if (pos < 0 || pos >= HistoryCount()) {
        return {};
    }
    return history.at(HistoryCount() - 1 - pos).Caption;
}

// Recording stays off until the function returns, so selections made by a Clicked handler during
// the call are not recorded either, and NodeChanged does not reset historyPos. The position moves
// even when the node there is gone; then nothing is selected and no click fires.
void TSkTree::GoHistory(int pos) {
    if (topLevelItemCount() == 0 || pos < 0 || pos >= HistoryCount()) {
        return;
    }
    const QScopedValueRollback<bool> quiet(recordHistory, false);
    historyPos = pos;
    try {
        StepTo(HistoryNode(pos));
    } catch (const std::exception &) {
        // A failing action must not break the walk through the history.
    }
}

// A recorded change puts the position back to the newest entry, even when the selection has become
// empty and nothing is appended. Repeated visits are kept: A, B, A makes three entries. The 21st
// entry pushes out the first, so the list holds at most 20.
void TSkTree::NodeChanged() {
    if (recordHistory) {
        historyPos = 0;
        if (const QTreeWidgetItem *node = SelectedNode()) {
            // The index becomes a persistent one, which follows the node when rows move and turns
            // invalid when it is removed. The caption is copied so that it outlives the node.
            history.append({indexFromItem(node), node->text(0)});
            if (history.size() > kMaxHistory) {
                history.removeFirst();
            }
        }
    }
    UpdateNavButtons();
}

void TSkTree::SetNextButton(TSkSpeedButton *button) {
    nextButton = button;
    UpdateNavButtons();
}

void TSkTree::SetPrevButton(TSkSpeedButton *button) {
    prevButton = button;
    UpdateNavButtons();
}

// itemBelow and itemAbove follow the rows as shown and skip the children of closed nodes, just as
// SelectNext and SelectPrev do. The QPointer members read as null once a button is destroyed.
void TSkTree::UpdateNavButtons() {
    const QTreeWidgetItem *node = SelectedNode();
    if (node == nullptr) {
        return;
    }
    if (nextButton) {
        nextButton->setEnabled(itemBelow(node) != nullptr);
    }
    if (prevButton) {
        prevButton->setEnabled(itemAbove(node) != nullptr);
    }
}

void TSkTree::SetSelectColor(const QColor &color) {
    selectColor = color;
    SetSelectionColor(this, color);
    viewport()->update();
}

QFont TSkTree::SelectFont() const {
    // Until a selection font is set, the tree's font is looked up at each call, so later changes
    // to it show in selected rows too.
    return selectFont.value_or(font());
}

void TSkTree::SetSelectFont(const QFont &font, const QColor &color) {
    selectFont = font;
    selectFontColor = color;
    viewport()->update();
}

void TSkTree::DrawItem(QStyleOptionViewItem &option) const {
    if (!option.state.testFlag(QStyle::State_Selected)) {
        return;
    }
    // Both groups are set so that the selected row keeps its look when the window is inactive.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        option.palette.setColor(group, QPalette::Highlight, selectColor);
        option.palette.setColor(group, QPalette::HighlightedText, selectFontColor);
    }
    option.font = SelectFont();
}

void TSkTree::TreeKeyUp() {
    emit Clicked(this);
}

void TSkTree::TreeDblClick() {
    QTreeWidgetItem *node = SelectedNode();
    if (node == nullptr) {
        return;
    }
    const TUpdateLock lock(this);
    node->setExpanded(!node->isExpanded());
}

// Switching the mode off brings the buttons back but closes no node.
void TSkTree::SetOpenBlock(bool value) {
    openBlock = value;
    if (value) {
        const TUpdateLock lock(this);
        expandAll();
    }
    SetShowButtons(!value);
}

// The inner block ends the update lock before the tree scrolls to the selected node.
void TSkTree::ExpandAllNodes() {
    {
        const TUpdateLock lock(this);
        expandAll();
    }
    if (const QTreeWidgetItem *node = SelectedNode()) {
        scrollToItem(node);
    }
}

void TSkTree::CollapseAllNodes() {
    const TUpdateLock lock(this);
    collapseAll();
}

void TSkTree::ToggleVisible() {
    ToggleVisibleKeepingPlace(this, SavedLeft, SavedTop);
}

void TSkTree::keyReleaseEvent(QKeyEvent *event) {
    TSkTreeBase::keyReleaseEvent(event);
    // A key held down produces repeated release events; skipping those gives one click, when the
    // key is really let go.
    if (!event->isAutoRepeat()) {
        TreeKeyUp();
    }
}

void TSkTree::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        TSkTreeBase::mouseDoubleClickEvent(event);
        return;
    }
    // The base handler is bypassed for the left button, so the tree's itemDoubleClicked signal
    // does not fire for it.
    TreeDblClick();
    event->accept();
}
