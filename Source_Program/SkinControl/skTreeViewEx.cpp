/*
 * Fills a tree with keyed, optionally checkable nodes and keeps one top-level branch open at a
 * time. Nodes come from archive lines or from AddItem, and both ways end in GiveKey, which stores
 * the key and the check box. Opening a node, by code or through AutoExpand, reaches NodeExpanded,
 * which runs the program's handler or else the accordion. Stepping, checking and reading the key
 * work on the current item, while ItemSelected follows the selection. ShowCheckBoxes is read as
 * each key is given, so it has to be set before the nodes are made.
 */
#include "skTreeViewEx.h"

#include "gPack.h"
#include "skItemView.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {

// Paints the node under the mouse in the tree's track colour.
class TTrackDelegate final : public QStyledItemDelegate {
public:
    explicit TTrackDelegate(TSkTreeEx *tree) : QStyledItemDelegate(tree), tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor track = tree->TrackColor();
        // The mouse-over state needs the hover tracking that SetColor switches on for the track
        // colour. Selected rows are left out so that their highlight stays visible, and an invalid
        // colour leaves the row to the style.
        if (track.isValid() && option->state.testFlag(QStyle::State_MouseOver) &&
            !option->state.testFlag(QStyle::State_Selected)) {
            option->backgroundBrush = track;
        }
    }

private:
    const TSkTreeEx *tree;
};

} // namespace

TSkTreeEx::TSkTreeEx(QWidget *parent) : TSkTreeBase(parent) {
    SetShowButtons(false);
    // Double clicks toggle the check box, so they must not open or close the node as well.
    setExpandsOnDoubleClick(false);
    setItemDelegate(new TTrackDelegate(this));
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit Clicked(this); });
    connect(this, &QTreeWidget::itemDoubleClicked, this, &TSkTreeEx::ToggleSelectedChecked);
    connect(this, &QTreeWidget::itemExpanded, this, &TSkTreeEx::NodeExpanded);
    // Opening the node here also emits itemExpanded, so moving the focus to a closed top-level
    // node can set off the accordion.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (AutoExpand && current != nullptr) {
            current->setExpanded(true);
        }
    });
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        // An empty selection yields null here, so deselecting emits nothing.
        if (QTreeWidgetItem *node = selectedItems().value(0)) {
            emit ItemSelected(this, node);
        }
    });
}

void TSkTreeEx::LoadTree(const QString &name) {
    clear();
    FillNodes(LoadArchiveList(name));
}

QTreeWidgetItem *TSkTreeEx::AddItem(QTreeWidgetItem *parent, const QString &caption,
                                    const QString &key) {
    QTreeWidgetItem *node = AppendNode(parent, caption);
    GiveKey(node, key);
    return node;
}

void TSkTreeEx::SetLineData(QTreeWidgetItem *node, const QString &rest) {
    GiveKey(node, rest);
}

// A node without a key gets neither record nor check box, which is how plain heading nodes stay
// uncheckable.
void TSkTreeEx::GiveKey(QTreeWidgetItem *node, const QString &key) {
    if (key.isEmpty()) {
        return;
    }
    node->setData(0, Qt::UserRole, QVariant::fromValue(TData{key}));
    if (ShowCheckBoxes) {
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
}

std::optional<TSkTreeEx::TData> TSkTreeEx::Record(const QTreeWidgetItem *node) {
    return RecordIn<TData>(node->data(0, Qt::UserRole));
}

bool TSkTreeEx::HasCheckBox(const QTreeWidgetItem *node) {
    // A check state exists in the node's data once one has been set. checkState() could not tell
    // the cases apart, as it returns Unchecked for a node without a box.
    return node->data(0, Qt::CheckStateRole).isValid();
}

QString TSkTreeEx::GetSelectedData() const {
    const QTreeWidgetItem *node = currentItem();
    // The current item can outlast the selection, for example after clearSelection, so both are
    // tested.
    if (selectedItems().isEmpty() || node == nullptr) {
        return {};
    }
    const std::optional<TData> record = Record(node);
    return record ? record->ItemKey : QString();
}

QTreeWidgetItem *TSkTreeEx::FindItemByData(const QString &text) const {
    return FindNode([&text](const QTreeWidgetItem *node) {
        const std::optional<TData> record = Record(node);
        return record && SameLatinText(record->ItemKey, text);
    });
}

// scrollToItem opens no branch of a tree without buttons (itemsExpandable
// off), so the branches are opened here; the outermost first, since opening
// a top-level node closes all the others.
void TSkTreeEx::SelectItem(QTreeWidgetItem *node) {
    QList<QTreeWidgetItem *> branches;
    for (QTreeWidgetItem *branch = node->parent(); branch != nullptr; branch = branch->parent()) {
        // Walking up meets the innermost parent first; prepending reverses that. For a node under
        // A > B the list becomes A, B. A top-level node has no branches to open.
        branches.prepend(branch);
    }
    for (QTreeWidgetItem *branch : branches) {
        branch->setExpanded(true);
    }
    scrollToItem(node);
    // With AutoExpand on, this also opens the node itself; StepTo switches that off around the
    // call.
    setCurrentItem(node);
}

void TSkTreeEx::SelectNext() {
    const QTreeWidgetItem *node = currentItem();
    StepTo(node != nullptr ? itemBelow(node) : nullptr);
}

void TSkTreeEx::SelectPrev() {
    const QTreeWidgetItem *node = currentItem();
    StepTo(node != nullptr ? itemAbove(node) : nullptr);
}

void TSkTreeEx::StepTo(QTreeWidgetItem *node) {
    if (node == nullptr) {
        return;
    }
    // The guard restores the value AutoExpand had before, so a tree that had it off keeps it off.
    const QScopedValueRollback<bool> stayClosed(AutoExpand, false);
    SelectItem(node);
}

void TSkTreeEx::CheckAll() {
    SetAllChecked(true);
}

void TSkTreeEx::UncheckAll() {
    SetAllChecked(false);
}

void TSkTreeEx::SetAllChecked(bool value) {
    // The iterator also visits nodes inside closed branches, so boxes out of sight change too.
    for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it) {
        if (HasCheckBox(*it)) {
            (*it)->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TSkTreeEx::SetSelectedChecked(bool value) {
    QTreeWidgetItem *node = currentItem();
    if (node != nullptr && HasCheckBox(node)) {
        node->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
    }
}

// Anything but Checked becomes checked, a partly checked box included. A node without a box passes
// through here, but SetSelectedChecked ignores it.
void TSkTreeEx::ToggleSelectedChecked() {
    const QTreeWidgetItem *node = currentItem();
    if (node != nullptr) {
        SetSelectedChecked(node->checkState(0) != Qt::Checked);
    }
}

void TSkTreeEx::NodeExpanded(QTreeWidgetItem *node) {
    if (expandingHandler) {
        expandingHandler(node);
    } else {
        ItemExpanding(node);
    }
}

// Nodes below the top level return at once, so opening a child leaves its branch open. For a
// top-level node everything is closed, itself included, and it is then opened again. If A was open
// with its child A1 open, opening B leaves just B open, and A shows A1 closed when it is next
// opened.
void TSkTreeEx::ItemExpanding(QTreeWidgetItem *node) {
    if (node->parent() != nullptr || closingOthers) {
        return;
    }
    // Reopening the node emits itemExpanded again and comes back into this function; the flag
    // stops that second call, which would otherwise repeat without end.
    const QScopedValueRollback<bool> busy(closingOthers, true);
    const TUpdateLock lock(this);
    collapseAll();
    node->setExpanded(true);
}

void TSkTreeEx::SetExpandingHandler(TExpandingHandler handler) {
    expandingHandler = std::move(handler);
}

void TSkTreeEx::SetColor(TColorPart part, const QColor &color) {
    switch (part) {
    case TColorPart::Background:
        SetBackgroundColor(color);
        break;
    case TColorPart::SelectedBackground:
        // The Active group alone is changed; the colours of the inactive and disabled groups stay
        // as they were.
        SetPaletteColor(this, QPalette::Active, QPalette::Highlight, color);
        break;
    case TColorPart::Text:
        SetPaletteColor(this, QPalette::All, QPalette::Text, color);
        break;
    case TColorPart::SelectedText:
        SetPaletteColor(this, QPalette::Active, QPalette::HighlightedText, color);
        break;
    case TColorPart::Track:
        trackColor = color;
        // Without mouse tracking and hover events, the viewport would not repaint rows as the
        // mouse passes over them.
        setMouseTracking(true);
        viewport()->setAttribute(Qt::WA_Hover);
        break;
    case TColorPart::ScrollBars:
        for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()}) {
            SetPaletteColor(bar, QPalette::All, QPalette::Button, color);
            SetPaletteColor(bar, QPalette::All, QPalette::Window, color);
        }
        break;
    }
    viewport()->update();
}

void TSkTreeEx::ToggleVisible() {
    ToggleVisiblePlain(this);
}

void TSkTreeEx::keyPressEvent(QKeyEvent *event) {
    // The signal goes out before the base class acts, so a handler still sees the node that was
    // current when the key went down. Repeats of a held key are reported too.
    emit KeyDown(this, event->key());
    if (event->key() == Qt::Key_Space) {
        event->accept();
        return;
    }
    TSkTreeBase::keyPressEvent(event);
}
