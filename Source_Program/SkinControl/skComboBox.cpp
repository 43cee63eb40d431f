/*
 * Fills a combo box with captions that each carry a data text, and decides which choices are
 * reported. Lines pass through FillFromLines to AddItem, which stores the data in the item itself,
 * where GetSelectedData reads it. The key handlers depend on two flags: readOnlyMode drops
 * printable characters, and changeAttached, once cleared by a key release, is not set again.
 */
#include "skComboBox.h"

#include "gPack.h"
#include "skShortCut.h"
#include "uUtils.h"

#include <QKeyEvent>
#include <QWheelEvent>

TSkComboBox::TSkComboBox(QWidget *parent) : QComboBox(parent) {
    setEditable(true);
    // Enter must not add the typed text as an item without data.
    setInsertPolicy(QComboBox::NoInsert);
    setFocusPolicy(Qt::StrongFocus);
    // Qt emits activated for the user's choice only, so filling the list or setting the index in
    // code fires no Changed.
    connect(this, &QComboBox::activated, this, [this] {
        if (changeAttached) {
            emit Changed(this);
        }
    });
}

void TSkComboBox::LoadList(const QString &name) {
    const QStringList lines = LoadArchiveList(name);
    if (!lines.isEmpty()) {
        FillFromLines(lines);
    }
}

void TSkComboBox::FillFromLines(const QStringList &lines) {
    ClearItems();
    // A copy of the line, because SplitFirst cuts the caption off it: "Red;12" gives the caption
    // "Red" and leaves "12" as data.
    for (QString data : lines) {
        const QString caption = SplitFirst(data, QStringLiteral(";"));
        AddItem(caption, data);
    }
}

int TSkComboBox::AddItem(const QString &caption, const QString &data) {
    if (caption.isEmpty()) {
        return 0;
    }
    addItem(caption, QVariant::fromValue(TData{data}));
    return count();
}

void TSkComboBox::ClearItems() {
    clear();
}

QString TSkComboBox::GetSelectedData() const {
    const int index = currentIndex();
    if (index < 0 || index >= count()) {
        return {};
    }
    return itemData(index).value<TData>().DataText;
}

void TSkComboBox::SetReadOnly(bool value) {
    readOnlyMode = value;
    setEditable(!value);
}

bool TSkComboBox::ComboKeyPress(QChar ch) const {
    return !readOnlyMode || !ch.isPrint();
}

void TSkComboBox::ComboKeyUp(int key) {
    if (!readOnlyMode && !IsEnterKey(key)) {
        changeAttached = false;
    }
}

void TSkComboBox::keyPressEvent(QKeyEvent *event) {
    const QString typed = event->text();
    if (!typed.isEmpty() && !ComboKeyPress(typed.front())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TSkComboBox::keyReleaseEvent(QKeyEvent *event) {
    QComboBox::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) {
        ComboKeyUp(event->key());
    }
}

void TSkComboBox::wheelEvent(QWheelEvent *event) {
    event->accept();
}
