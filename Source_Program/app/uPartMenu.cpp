/*
 * Builds the context menu of a parts list and runs its actions, reached by mouse through Popup or
 * by key through the event filter. The actions start from SelectedPart, where 0 stands for no row.
 * They then either finish the work here, by copying text or showing a message, or emit a signal
 * carrying the part. Part data is read from the catalogue at the moment of use, so nothing kept
 * here goes stale when the model changes.
 */
#include "uPartMenu.h"

#include "skListView.h"
#include "uCatalog.h"
#include "uCatalogSession.h"
#include "uHooks.h"
#include "uInfoRecords.h"
#include "uPartPlace.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

void CopyText(const QString &text) {
    // An empty text leaves what the clipboard already holds.
    if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
    }
}

} // namespace

TPartMenu::TPartMenu(TSkListView *owner, const TCatalogSession &catalogSession)
    : QObject(owner), list(owner), session(catalogSession), menu(new QMenu(owner)) {
    connect(AddAction(QStringLiteral("Копировать номер"), QKeySequence::Copy), &QAction::triggered,
            this, [this] { CopyNumber(); });
    connect(AddAction(QStringLiteral("Копировать строку"), {}), &QAction::triggered, this,
            [this] { CopyReference(); });
    menu->addSeparator();
    QAction *order =
        AddAction(QStringLiteral("Добавить в заказ"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    // Replaces the single shortcut set by AddAction: Qt tells the main Return key from the
    // keypad's Enter, and both should work.
    order->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    connect(order, &QAction::triggered, this, [this] {
        if (const int32_t part = SelectedPart()) {
            emit AddToOrder(part);
        }
    });
    connect(AddAction(QStringLiteral("Где применяется"), {}), &QAction::triggered, this, [this] {
        if (const int32_t part = SelectedPart()) {
            emit WhereUsed(part);
        }
    });
    connect(AddAction(QStringLiteral("Показать на рисунке"), {}), &QAction::triggered, this,
            [this] {
                if (const int32_t part = SelectedPart()) {
                    emit ShowOnPicture(part);
                }
            });
    info = AddAction(QStringLiteral("Сведения о детали"), {});
    connect(info, &QAction::triggered, this, [this] { ShowInfo(); });
    // As a filter on the list, this object sees a key before the list's own handling does.
    list->installEventFilter(this);
    // Without this policy the list would not emit the signal that Popup is connected to.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &TPartMenu::Popup);
}

QAction *TPartMenu::AddAction(const QString &caption, const QKeySequence &keys) {
    auto *action = new QAction(caption, menu);
    action->setShortcut(keys);
    // Keeps the shortcut from acting across the whole window. The keys are matched in eventFilter
    // instead, which reads them from the action.
    action->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(action);
    return action;
}

// The keys reach the list as key presses (a shortcut they override never
// fires), whether or not its window is the active one.
bool TPartMenu::eventFilter(QObject *watched, QEvent *event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    QAction *action = key ? KeyAction(*static_cast<QKeyEvent *>(event)) : nullptr;
    if (action == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    // Accepting a ShortcutOverride makes Qt send the key on as a plain press. The action runs on
    // that press alone; triggering on both events would run it twice for one stroke.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        action->trigger();
    }
    return true;
}

QAction *TPartMenu::KeyAction(const QKeyEvent &event) const {
    const QKeySequence pressed(event.keyCombination());
    for (QAction *action : menu->actions()) {
        // The modifiers are part of the comparison, so C without Ctrl matches nothing and goes on
        // to the list.
        if (action->shortcuts().contains(pressed)) {
            return action;
        }
    }
    return nullptr;
}

// The row under the pointer is the one the menu acts on.
void TPartMenu::Popup(const QPoint &at) {
    QTreeWidgetItem *row = list->itemAt(at);
    if (row == nullptr) {
        return;
    }
    // Has to come before SelectedPart below, which reads the selection and not the pointer's
    // position.
    list->setCurrentItem(row);
    const std::optional<RPartRow> part = ReadPartRow(SelectedPart());
    info->setEnabled(part && part->HasInfo);
    menu->popup(list->viewport()->mapToGlobal(at));
}

int32_t TPartMenu::SelectedPart() const {
    return list->selectedItems().isEmpty() ? 0 : list->GetSelectedNumber();
}

void TPartMenu::CopyNumber() const {
    const int32_t part = SelectedPart();
    if (const std::optional<RPartRow> row = part != 0 ? ReadPartRow(part) : std::nullopt) {
        CopyText(row->Number);
    }
}

void TPartMenu::ShowInfo() const {
    const int32_t part = SelectedPart();
    const std::optional<RPartRow> row = part != 0 ? ReadPartRow(part) : std::nullopt;
    // Info texts are looked up by the number's id, not by the part. With no row or no texts, no
    // message appears.
    const QStringList texts = row ? ReadInfoTexts(row->NumberId) : QStringList();
    if (!texts.isEmpty()) {
        ShowMessage(row->Number + QStringLiteral(" — ") + row->Name + QStringLiteral(":\n") +
                    texts.join(u'\n'));
    }
}

void TPartMenu::CopyReference() const {
    const int32_t part = SelectedPart();
    if (const std::optional<RPartPlace> place =
            part != 0 ? ReadPartPlace(session.Model(), part) : std::nullopt) {
        CopyText(PartReference(*place));
    }
}
