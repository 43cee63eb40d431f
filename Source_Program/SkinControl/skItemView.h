#pragma once

// Pieces the item views of the control family share: an update lock around
// bulk changes, and selection colours that do not fade when the view loses
// the focus.

#include <QPalette>
#include <QVariant>

#include <optional>

class QAbstractItemView;
class QColor;
class QWidget;

// Holds the widget's painting off while it lives and restores the widget's own
// setting it found, so locks nest. Only that setting counts: a widget whose
// window is held off reports its updates disabled too, and restoring that
// would keep it off after the window paints again.
class TUpdateLock final {
public:
    explicit TUpdateLock(QWidget *widget);
    ~TUpdateLock();
    Q_DISABLE_COPY_MOVE(TUpdateLock)

private:
    QWidget *widget;
    bool wasSwitchedOff;
};

// The record of type T that an item keeps in the value; none when the value
// holds anything else.
template <class T> std::optional<T> RecordIn(const QVariant &value) {
    if (value.metaType() != QMetaType::fromType<T>()) {
        return std::nullopt;
    }
    return value.value<T>();
}

// One colour of the widget's palette.
void SetPaletteColor(QWidget *widget, QPalette::ColorGroup group, QPalette::ColorRole role,
                     const QColor &color);
// The selection keeps its focused colours while the view has no focus.
void KeepSelectionVisible(QAbstractItemView *view);
// Background of selected items, with and without the focus.
void SetSelectionColor(QAbstractItemView *view, const QColor &color);
