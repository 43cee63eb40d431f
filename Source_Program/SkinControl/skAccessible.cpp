#include "skAccessible.h"

#include "skSpeedButton.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

namespace {

// A speed button is a QToolButton, whose own interface names it by its text
// only: a glyph button with a hint would be read as a nameless button.
class TSpeedButtonAccessible final : public QAccessibleWidget {
public:
    explicit TSpeedButtonAccessible(TSkSpeedButton *button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return QAccessibleWidget::text(t);
        }
        const TSkSpeedButton *button = Button();
        if (!button->accessibleName().isEmpty()) {
            return button->accessibleName();
        }
        QString caption = button->text();
        caption.remove(u'&');
        return caption.isEmpty() ? button->toolTip() : caption;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override {
        if (actionName == pressAction()) {
            Button()->click();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    TSkSpeedButton *Button() const { return static_cast<TSkSpeedButton *>(widget()); }
};

QAccessibleInterface *SpeedButtonFactory(const QString &className, QObject *object) {
    if (className != QLatin1String(TSkSpeedButton::staticMetaObject.className())) {
        return nullptr;
    }
    return new TSpeedButtonAccessible(static_cast<TSkSpeedButton *>(object));
}

// The caption of the only label among the view's siblings; empty when there
// is none or more than one.
QString PaneCaption(const QWidget *view) {
    const QList<QLabel *> labels =
        view->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    return labels.size() == 1 ? labels.front()->text() : QString();
}

} // namespace

void InstallAccessibility() {
    // Qt keeps a factory once, however often it is installed.
    QAccessible::installFactory(SpeedButtonFactory);
}

void NameViewsByCaptions(QWidget *window) {
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (view->accessibleName().isEmpty() && view->parentWidget() != nullptr) {
            view->setAccessibleName(PaneCaption(view));
        }
    }
}
