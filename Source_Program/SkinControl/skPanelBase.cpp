/*
 * Turns size texts, percentages and centring flags into the panel's bounds. A percentage or flag
 * is stored first and then applied against the parent's current size, so ApplyPercentSize and
 * CenterInParent can be called again later. Without a parent both do nothing. The size setters do
 * not centre the panel again.
 */
#include "skPanelBase.h"

#include "skAlign.h"
#include "uLimits.h"
#include "uUtils.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

// Where a panel of the given extent starts when centred in the parent's extent;
// a larger panel is cut on both sides alike.
int CentredStart(int parentExtent, int extent) {
    // Widened so that the subtraction cannot overflow; a panel of 300 in a parent of 200 starts at
    // -50.
    return ClampCoordinate((qint64(parentExtent) - extent) / 2);
}

} // namespace

TSkPanelBase::TSkPanelBase(QWidget *parent) : QWidget(parent) {
    // Without this a plain QWidget subclass does not paint its style sheet's background.
    setAttribute(Qt::WA_StyledBackground);
}

// "120" returns 120 and leaves percent alone; "50%" stores 50 and returns -1, which sends the
// setters to ApplyPercentSize.
int TSkPanelBase::ReadSizeText(const QString &text, int &percent) {
    const qsizetype mark = text.indexOf(QLatin1Char('%'));
    if (mark < 0) {
        return StrToInt(text);
    }
    percent = StrToInt(text.left(mark));
    return -1;
}

void TSkPanelBase::SetWidthText(const QString &text) {
    const int width = ReadSizeText(text, PercentWidth);
    if (width >= 0) {
        SetControlBounds(this, QRect(pos(), QSize(width, height())));
    } else {
        ApplyPercentSize();
    }
}

void TSkPanelBase::SetHeightText(const QString &text) {
    const int height = ReadSizeText(text, PercentHeight);
    if (height >= 0) {
        SetControlBounds(this, QRect(pos(), QSize(width(), height)));
    } else {
        ApplyPercentSize();
    }
}

void TSkPanelBase::ApplyPercentSize() {
    if (parentWidget() == nullptr) {
        return;
    }
    const QSize client = parentWidget()->contentsRect().size();
    QSize size = this->size();
    if (PercentWidth != 0 && client.width() != 0) {
        // The division comes first and drops the remainder: a client width of 850 at 50 gives 8 *
        // 50 = 400, not 425.
        size.setWidth(ClampExtent(qint64(client.width() / 100) * PercentWidth));
    }
    if (PercentHeight != 0 && client.height() != 0) {
        size.setHeight(ClampExtent(qint64(client.height() / 100) * PercentHeight));
    }
    if (size != this->size()) {
        SetControlBounds(this, QRect(pos(), size));
    }
}

void TSkPanelBase::SetCenterH(bool value) {
    CenterH = value;
    if (value) {
        CenterInParent();
    }
}

void TSkPanelBase::SetCenterV(bool value) {
    CenterV = value;
    if (value) {
        CenterInParent();
    }
}

void TSkPanelBase::CenterInParent() {
    if (parentWidget() == nullptr) {
        return;
    }
    QPoint place = pos();
    if (CenterH) {
        place.setX(CentredStart(parentWidget()->width(), width()));
    }
    if (CenterV) {
        place.setY(CentredStart(parentWidget()->height(), height()));
    }
    if (place != pos()) {
        SetControlBounds(this, QRect(place, size()));
    }
}

void TSkPanelBase::ToggleVisible() {
    ToggleVisibleKeepingPlace(this, SavedLeft, SavedTop);
}

void TSkPanelBase::mouseDoubleClickEvent(QMouseEvent *event) {
    QWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}
