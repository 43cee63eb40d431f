/*
 * Runs a flat checkable button whose checked state is its down state. Clicks arrive through
 * nextCheckState and the program's changes through ToggleDown or SetDown; all of them reach
 * SetDown, which raises the rest of the group. Here only ToggleDown writes Pressed and refreshes
 * the tooltip, so a caller that uses SetDown directly calls UpdateHint itself.
 */
#include "skSpeedButton.h"

#include "gPack.h"
#include "skAccessible.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>

namespace {

// The glyph bitmap with its transparent colour (bottom-left pixel) masked.
QPixmap MaskedGlyph(const QImage &image) {
    QPixmap pixmap = QPixmap::fromImage(image);
    if (!image.hasAlphaChannel() && !image.isNull()) {
        const QRgb key = image.pixel(0, image.height() - 1);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
    }
    return pixmap;
}

int GlyphCount(const QImage &image) {
    // Only a width that is an exact multiple of the height is a strip: 64x16 holds 4 glyphs, while
    // 40x16 and 80x16 (5, too many) each count as one wide glyph.
    if (image.height() <= 0 || image.width() % image.height() != 0) {
        return 1;
    }
    const int count = image.width() / image.height();
    return count >= 1 && count <= 4 ? count : 1;
}

} // namespace

TSkSpeedButton::TSkSpeedButton(QWidget *parent) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibility();
}

void TSkSpeedButton::keyPressEvent(QKeyEvent *event) {
    if (!ClickOnEnter(this, event)) {
        QToolButton::keyPressEvent(event);
    }
}

void TSkSpeedButton::paintEvent(QPaintEvent *event) {
    QToolButton::paintEvent(event);
    PaintFocusMark(this);
}

void TSkSpeedButton::LoadGlyph(const QString &name) {
    const std::unique_ptr<TPack> pack = OpenMember(name);
    QImage image;
    if (!image.loadFromData(pack->data())) {
        return;
    }
    const int count = GlyphCount(image);
    const int side = image.width() / count;
    const QPixmap glyphs = MaskedGlyph(image);
    auto glyph = [&](int i) {
        return glyphs.copy(std::min(i, count - 1) * side, 0, side, glyphs.height());
    };
    QIcon icon;
    icon.addPixmap(glyph(0), QIcon::Normal, QIcon::Off);
    if (count > 1) {
        // Set for both states, so that a disabled button shows this glyph even while it is down.
        icon.addPixmap(glyph(1), QIcon::Disabled, QIcon::Off);
        icon.addPixmap(glyph(1), QIcon::Disabled, QIcon::On);
    }
    if (count > 2) {
        icon.addPixmap(glyph(2), QIcon::Active, QIcon::Off);
    }
    icon.addPixmap(glyph(count > 3 ? 3 : 0), QIcon::Normal, QIcon::On);
    setIcon(icon);
    setIconSize(QSize(side, glyphs.height()));
    // The style depends on the text at this moment; a caption set later does not change it.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSkSpeedButton::UpdateHint() {
    // With only one hint given, the other state leaves the tooltip as it was.
    if (!HintDown.isEmpty() && IsDown()) {
        setToolTip(HintDown);
    } else if (!HintUp.isEmpty() && !IsDown()) {
        setToolTip(HintUp);
    }
}

void TSkSpeedButton::ToggleDown() {
    Pressed = !Pressed;
    SetDown(Pressed);
    UpdateHint();
}

void TSkSpeedButton::SetDown(bool down) {
    setChecked(down);
    if (down) {
        ReleaseGroup();
    }
}

void TSkSpeedButton::ReleaseGroup() {
    if (GroupIndex <= 0 || parentWidget() == nullptr) {
        return;
    }
    const auto siblings =
        parentWidget()->findChildren<TSkSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TSkSpeedButton *other : siblings) {
        if (other != this && other->GroupIndex == GroupIndex) {
            // Uses setChecked rather than SetDown, which would make the sibling release the group
            // in turn and raise this button.
            other->setChecked(false);
        }
    }
}

void TSkSpeedButton::SetDropMenu(QMenu *menu) {
    setMenu(menu);
    setPopupMode(menu != nullptr ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
}

void TSkSpeedButton::ToggleVisible() {
    ToggleVisiblePlain(this);
}

// Replaces the toggling a checkable button does on a click. In group 0 nothing changes here, which
// leaves the down state to the program.
void TSkSpeedButton::nextCheckState() {
    if (GroupIndex > 0) {
        SetDown(true);
    }
}
