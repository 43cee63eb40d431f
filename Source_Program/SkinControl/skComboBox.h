#pragma once

#include "skControl.h"

#include <QComboBox>

// The "combo_box" control: items with a hidden data text each, filled from a
// list file whose lines are caption ";" data text. The box is editable unless
// read-only. The user's choice of an item fires Changed until the first key
// other than Enter is released in an editable box: a box the user types into
// no longer fires its action. The mouse wheel never changes the choice.
class TSkComboBox final : public QComboBox, public TSkControl {
    Q_OBJECT
public:
    // The record of an item, kept in the item.
    struct TData {
        QString DataText;
    };

    explicit TSkComboBox(QWidget *parent);
    Q_DISABLE_COPY_MOVE(TSkComboBox)

    // Items from the resource's lines; a resource without lines (or a
    // missing one, which the archive reports) changes nothing.
    void LoadList(const QString &name);
    // Replaces the items with one per line that has a caption.
    void FillFromLines(const QStringList &lines);
    // The number of items after adding; 0, and nothing added, for an empty
    // caption.
    int AddItem(const QString &caption, const QString &data);
    void ClearItems();
    // The current item's data text; empty without one.
    QString GetSelectedData() const;

    bool ReadOnlyMode() const { return readOnlyMode; }
    // Read-only: a pure drop-down list without typing; else editable.
    void SetReadOnly(bool value);
    // Whether the user's choice still fires Changed.
    bool ChangeAttached() const { return changeAttached; }

    // Whether a typed character is kept: none is in read-only mode.
    bool ComboKeyPress(QChar ch) const;
    // In an editable box every key released except Enter detaches Changed.
    void ComboKeyUp(int key);

signals:
    void Changed(TSkComboBox *box);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool readOnlyMode = false;
    bool changeAttached = true;
};
