/*
 * Turns caption and data pairs into list items and stores the data as a TData under Qt::UserRole,
 * where GetItemData finds it again. LoadList passes its lines to FillFromLines, which empties the
 * list and calls AddItem for each line.
 */
#include "skListBox.h"

#include "gPack.h"
#include "skItemView.h"
#include "uUtils.h"

TSkListBox::TSkListBox(QWidget *parent) : QListWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DoubleClicked(this); });
}

void TSkListBox::LoadList(const QString &name) {
    const QStringList lines = LoadArchiveList(name);
    if (!lines.isEmpty()) {
        FillFromLines(lines);
    }
}

void TSkListBox::FillFromLines(const QStringList &lines) {
    ClearItems();
    const TUpdateLock lock(this);
    for (QString data : lines) {
        // SplitFirst cuts the caption off the loop's own copy, so "Red#;#r1" gives the caption
        // "Red" and leaves "r1" as the data.
        const QString caption = SplitFirst(data, QStringLiteral("#;#"));
        AddItem(caption, data);
    }
}

void TSkListBox::AddItem(const QString &caption, const QString &data) {
    // Constructing the item with the list as parent appends it and makes the list its owner.
    auto *item = new QListWidgetItem(caption, this);
    item->setData(Qt::UserRole, QVariant::fromValue(TData{data}));
}

void TSkListBox::ClearItems() {
    const TUpdateLock lock(this);
    clear();
}

QString TSkListBox::GetItemData(int index) const {
    const QListWidgetItem *entry = item(index);
    return entry != nullptr ? entry->data(Qt::UserRole).value<TData>().DataText : QString();
}

void TSkListBox::SetMultiSelect(bool value) {
    setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}
