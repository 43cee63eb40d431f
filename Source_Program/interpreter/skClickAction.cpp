/*
 * Turns a user event on a described object into a request that carries the object as sender and
 * the action text to run. ClickRequest creates the request and ActionOf picks the branch by the
 * object's class. The helpers put the object's current value into its action text, and for buttons
 * they also write the screen position straight into the request. An object of no listed class, or
 * a null one, gives an empty action.
 */
#include "skClickAction.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skComboBox.h"
#include "skLabel.h"
#include "skListBox.h"
#include "skPanelBase.h"
#include "skPopMenu.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uUtils.h"

namespace {

// The value a selection carries, put into the action; empty without one.
QString WithValue(const TSkControl &control, const QString &value, bool append) {
    return value.isEmpty() ? QString() : InsertParam(control.ActionText, value, append);
}

// The row is checked against both ends before its data is read; a row whose data is empty gives no
// action either, through WithValue.
QString ListBoxAction(const TSkListBox &box) {
    const int row = box.currentRow();
    return row >= 0 && row < box.count() ? WithValue(box, box.GetItemData(row), true) : QString();
}

// Only a read-only box needs a chosen item. Otherwise the selected data goes into the action even
// when it is empty, unlike in WithValue.
QString ComboAction(const TSkComboBox &box) {
    if (box.ReadOnlyMode() && box.currentIndex() < 0) {
        return {};
    }
    return InsertParam(box.ActionText, box.GetSelectedData(), false);
}

// The objects of the box's list follow its check state; a name not found is
// reported and the others are still applied.
void EnableListed(TSkStract &stract, const TSkCheckBox &box) {
    for (const QString &name : box.EnableControls) {
        // An object that is found but is not a widget also fails the cast and is reported.
        if (auto *control = qobject_cast<QWidget *>(stract.GetControl(name))) {
            control->setEnabled(box.isChecked());
        } else {
            stract.ShowError(QStringLiteral("Проверте параметр enable_control для чекьокса ") +
                             box.objectName());
        }
    }
}

QString CheckBoxAction(TSkStract &stract, const TSkCheckBox &box) {
    const QString action = InsertParam(box.ActionText, BoolToText(box.isChecked()), true);
    EnableListed(stract, box);
    return action;
}

// Buttons tell where they are, so that a menu can open under them.
QString ButtonAction(const QWidget &button, const TSkControl &control, RHelpAction &request) {
    // MenuShow adds Height to Y: a button at 100, 200 with height 25 opens its menu at 100, 225.
    const QPoint origin = button.mapToGlobal(QPoint(0, 0));
    request.Height = button.height();
    request.X = origin.x();
    request.Y = origin.y();
    return control.ActionText;
}

// The first cast that fits decides, so a class derived from another one in this chain has to be
// tested before its base.
QString ActionOf(TSkStract &stract, QObject *object, RHelpAction &request) {
    if (const auto *spin = qobject_cast<TSkSpinEdit *>(object)) {
        return InsertParam(spin->ActionText, QString::number(spin->value()), false);
    }
    if (const auto *combo = qobject_cast<TSkComboBox *>(object)) {
        return ComboAction(*combo);
    }
    if (const auto *tree = qobject_cast<TSkTree *>(object)) {
        return WithValue(*tree, tree->GetSelectedData(), true);
    }
    if (const auto *tree = qobject_cast<TSkTreeEx *>(object)) {
        return WithValue(*tree, tree->GetSelectedData(), true);
    }
    if (const auto *box = qobject_cast<TSkListBox *>(object)) {
        return ListBoxAction(*box);
    }
    if (const auto *button = qobject_cast<TSkButton *>(object)) {
        return ButtonAction(*button, *button, request);
    }
    if (const auto *button = qobject_cast<TSkSpeedButton *>(object)) {
        return ButtonAction(*button, *button, request);
    }
    if (const auto *item = qobject_cast<TSkItem *>(object)) {
        return item->ItemAction;
    }
    if (const auto *panel = qobject_cast<TSkPanelBase *>(object)) {
        return panel->ActionText;
    }
    if (const auto *label = qobject_cast<TSkLabel *>(object)) {
        return label->ActionText;
    }
    if (const auto *box = qobject_cast<TSkCheckBox *>(object)) {
        return CheckBoxAction(stract, *box);
    }
    return {};
}

} // namespace

RHelpAction ClickRequest(TSkStract &stract, QObject *object) {
    RHelpAction request;
    request.Sender = object;
    request.Action = ActionOf(stract, object, request);
    return request;
}
