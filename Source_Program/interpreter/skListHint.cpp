/*
 * Watches tooltip events of the whole application and answers those of list rows that are too long
 * to read. Returning false passes an event on to its normal receiver; true ends it here.
 */
#include "skListHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

namespace {

const QString kHookName = QStringLiteral("skListHint");

class TListHint final : public QObject {
public:
    explicit TListHint(QObject *parent) : QObject(parent) { setObjectName(kHookName); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::ToolTip) {
            return false;
        }
        // The event arrives at the list's viewport, so the list is its parent.
        auto *list = qobject_cast<QListWidget *>(watched->parent());
        if (list == nullptr || watched != list->viewport()) {
            return false;
        }
        const auto *help = static_cast<QHelpEvent *>(event);
        const QListWidgetItem *item = list->itemAt(help->pos());
        if (item == nullptr) {
            return false;
        }
        const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(item->text());
        // In a list 200 wide, a text of 175 counts as fitting and one of 176 gets the hint.
        if (list->width() - 25 >= textWidth) {
            return false;
        }
        const QRect row = list->visualItemRect(item);
        const QPoint at = list->viewport()->mapToGlobal(row.topLeft()) - QPoint(2, 1);
        QToolTip::showText(at, item->text(), list->viewport(), row);
        return true;
    }
};

} // namespace

void InstallListHint() {
    // The named child of the application doubles as the mark that the hook is installed.
    if (qApp->findChild<TListHint *>(kHookName, Qt::FindDirectChildrenOnly) == nullptr) {
        qApp->installEventFilter(new TListHint(qApp)); // lives as long as the application
    }
}
