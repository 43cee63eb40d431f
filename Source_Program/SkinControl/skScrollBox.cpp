/*
 * Resizes the content widget as its surroundings change. Event filters on the viewport, the
 * content and its direct children lead to FitContent.
 */
#include "skScrollBox.h"

#include "skAlign.h"

#include <QEvent>
#include <QScrollBar>

TSkScrollBox::TSkScrollBox(QWidget *parent) : QScrollArea(parent), content(new QWidget) {
    content->setObjectName(QStringLiteral("Content"));
    content->setAttribute(Qt::WA_StyledBackground);
    setWidget(content); // the area owns it
    setWidgetResizable(false);
    content->installEventFilter(this);
    viewport()->installEventFilter(this);
}

void TSkScrollBox::FitContent() {
    QRect reach(QPoint(0, 0), viewport()->size());
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const TAlign align = GetAlign(child);
        if (!child->isHidden() && (align == TAlign::None || align == TAlign::Custom)) {
            reach = reach.united(child->geometry());
        }
    }
    // QRect::right() is the last pixel inside, hence the + 1: a child at 150, 100 wide, gives a
    // width of 250.
    const QSize size(reach.right() + 1, reach.bottom() + 1);
    // Realigning can move children, whose events call this again; the unchanged size ends that
    // loop.
    if (content->size() != size) {
        content->resize(size);
        RealignControls(content);
    }
}

bool TSkScrollBox::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (watched == viewport() && type == QEvent::Resize) {
        FitContent();
    } else if (watched == content && type == QEvent::ChildAdded) {
        // The child may still be under construction, so it is only watched here, not measured.
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (watched != content && watched != viewport() &&
               (type == QEvent::Move || type == QEvent::Resize || type == QEvent::ShowToParent ||
                type == QEvent::HideToParent)) {
        FitContent();
    }
    // QScrollArea itself watches the content's resizes to update its scroll bars.
    return QScrollArea::eventFilter(watched, event);
}
