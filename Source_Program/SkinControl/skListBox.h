#pragma once

#include "skControl.h"

#include <QListWidget>

// The "list_box" control: items with a hidden data text each, filled from a
// list file whose lines are caption "#;#" data text. A double click fires the
// action with the current item's data text (the interpreter does that).
class TSkListBox final : public QListWidget, public TSkControl {
    Q_OBJECT
public:
    // The record of an item, kept in the item.
    struct TData {
        QString DataText;
    };

    explicit TSkListBox(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkListBox)

    // Items from the resource's lines; a resource without lines (or a
    // missing one, which the archive reports) changes nothing.
    void LoadList(const QString &name);
    // Replaces the items with one per line.
    void FillFromLines(const QStringList &lines);
    void AddItem(const QString &caption, const QString &data);
    void ClearItems();
    // Empty outside the items.
    QString GetItemData(int index) const;
    // Several items can be selected ("multiselect").
    void SetMultiSelect(bool value);

signals:
    void DoubleClicked(TSkListBox *box);
};
