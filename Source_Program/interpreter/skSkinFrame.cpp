/*
 * Runs the frame of one top-level window from an object that is both the window's child and its
 * event filter. Setters store the wanted look, and ApplyFlags turns those fields into window
 * flags. Resize, state, key and mouse events reach the filter before the window handles them, and
 * it passes them to the hooks, the system menu or a drag begun by StartMove. Paint suspensions are
 * counted, and sizing holds at most one of them.
 */
#include "skSkinFrame.h"

#include "skControl.h"
#include "skSkin.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace {
constexpr int kEdgeGrip = 4; // pixels at a frameless window's edge that size it
constexpr int kEffectMs = 500;
} // namespace

TSkSkinFrame::TSkSkinFrame(QWidget *window) : QObject(window) {
    window->installEventFilter(this);
    ApplyFlags();
}

void TSkSkinFrame::SuspendPaint() {
    if (suspended++ == 0) {
        Window()->setUpdatesEnabled(false);
    }
}

void TSkSkinFrame::ResumePaint() {
    // A resume without a matching suspend is ignored, so the count cannot go below zero.
    if (suspended > 0 && --suspended == 0) {
        Window()->setUpdatesEnabled(true);
    }
}

// OnSizing can come several times before the window has followed, so the flag lets just the first
// call add to the count. ResumeAfterSizing takes back that one and leaves other suspensions in
// force.
void TSkSkinFrame::SuspendForSizing() {
    if (!sizing) {
        sizing = true;
        SuspendPaint();
    }
}

void TSkSkinFrame::ResumeAfterSizing() {
    if (sizing) {
        sizing = false;
        ResumePaint();
    }
}

void TSkSkinFrame::SetHideCaption(bool hide) {
    hideCaption = hide;
    ApplyFlags();
    PlaceHelpButton();
}

// The parameter hides the field sizing, which belongs to the resize suspension; the value goes to
// userSizing, which StartEdgeResize reads.
void TSkSkinFrame::SetSizing(bool sizing, bool minimize, bool maximize) {
    userSizing = sizing;
    minimizeButton = minimize;
    maximizeButton = maximize;
    ApplyFlags();
}

void TSkSkinFrame::SetHelpButton(bool shown) {
    helpButton = shown;
    ApplyFlags();
    PlaceHelpButton();
}

void TSkSkinFrame::PlaceHelpButton() {
#ifdef Q_OS_WIN
    const bool needed = false; // the system frame draws it
#else
    const bool needed = helpButton && !hideCaption;
#endif
    if (!needed) {
        if (ownHelpButton != nullptr) {
            ownHelpButton->hide();
        }
        return;
    }
    QWidget *window = Window();
    if (ownHelpButton == nullptr) {
        ownHelpButton = new QToolButton(window);
        ownHelpButton->setObjectName(QStringLiteral("HelpCaptionButton"));
        ownHelpButton->setText(QStringLiteral("?"));
        ownHelpButton->setToolTip(QStringLiteral("Справка"));
        ownHelpButton->setFocusPolicy(Qt::NoFocus);
        connect(ownHelpButton, &QToolButton::clicked, this, [this] {
            if (OnHelp) {
                OnHelp();
            }
        });
    }
    const QSize size = ownHelpButton->sizeHint();
    // Right-aligned by hand, hence placed again at each resize: a button 24 wide in a window 800
    // wide starts at x = 776.
    ownHelpButton->setGeometry(window->width() - size.width(), 0, size.width(), size.height());
    ownHelpButton->show();
    ownHelpButton->raise(); // above the pages made after it
}

void TSkSkinFrame::ApplyFlags() {
    QWidget *window = Window();
    // setWindowFlags hides a visible window, so the visibility is read first and the window shown
    // again afterwards. Unchanged flags skip the call.
    const bool wasVisible = window->isVisible();
    // Qt drops the frameless hint when title-bar hints come with it.
    Qt::WindowFlags flags = Qt::Window;
    if (hideCaption) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint;
    }
    if (minimizeButton) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (maximizeButton) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    if (helpButton) {
        flags |= Qt::WindowContextHelpButtonHint;
    }
    if (flags != window->windowFlags()) {
        window->setWindowFlags(flags);
        if (wasVisible) {
            window->show();
        }
    }
}

bool TSkSkinFrame::IsMaximized() const {
    return Window()->isMaximized();
}

void TSkSkinFrame::Maximize() {
    const bool maximizing = !IsMaximized();
    if (MaximizeHook) {
        MaximizeHook(maximizing);
    }
    // The hook has already been told, so the filter must not call it again for the state change
    // that follows.
    changingState = true;
    if (maximizing) {
        Window()->showMaximized();
    } else {
        Window()->showNormal();
    }
    changingState = false;
}

void TSkSkinFrame::Minimize() {
    if (Window()->isMinimized()) {
        Window()->showNormal();
    } else {
        Window()->showMinimized();
    }
}

// The :: picks the global function; the bare name would find this method and recurse.
void TSkSkinFrame::SetThemeObject(const QString &name) {
    ::SetThemeObject(Window(), name);
}

void TSkSkinFrame::LinkTheme(const TSkThemeLink &link) {
    link.LinkTo(Window());
}

void TSkSkinFrame::PlayShowEffect(const QString &effect) {
    // The text is tested for being empty and nothing more: any other value gives the same fade.
    if (effect.isEmpty()) {
        return;
    }
    auto *fade = new QPropertyAnimation(Window(), "windowOpacity", Window());
    fade->setDuration(kEffectMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void TSkSkinFrame::StartMove(const QPoint &globalPress) {
    QWindow *handle = Window()->windowHandle();
    if (handle != nullptr && handle->startSystemMove()) {
        return;
    }
    // The grab sends moves and the release to the window even when the pointer is over a child, so
    // eventFilter sees them. A press at (510, 320) with the window at (500, 300) stores the offset
    // (10, 20); a mouse at (530, 350) then puts the window at (520, 330).
    moving = true;
    moveOffset = globalPress - Window()->pos();
    Window()->grabMouse();
}

bool TSkSkinFrame::StartEdgeResize(const QPoint &p) {
    QWidget *window = Window();
    if (!hideCaption || !userSizing || window->isMaximized()) {
        return false;
    }
    Qt::Edges edges;
    // In a window 200 wide, x from 0 to 3 is the left edge and 196 to 199 the right. The two axes
    // combine, so (2, 1) sizes from the top left corner.
    if (p.x() < kEdgeGrip) {
        edges |= Qt::LeftEdge;
    } else if (p.x() >= window->width() - kEdgeGrip) {
        edges |= Qt::RightEdge;
    }
    if (p.y() < kEdgeGrip) {
        edges |= Qt::TopEdge;
    } else if (p.y() >= window->height() - kEdgeGrip) {
        edges |= Qt::BottomEdge;
    }
    QWindow *handle = window->windowHandle();
    return edges != Qt::Edges() && handle != nullptr && handle->startSystemResize(edges);
}

void TSkSkinFrame::ShowSystemMenu() {
    if (SystemMenu != nullptr) {
        SystemMenu->popup(Window()->mapToGlobal(QPoint(0, 0)));
    }
}

bool TSkSkinFrame::eventFilter(QObject *watched, QEvent *event) {
    if (watched != Window()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
        if (OnSizing) {
            OnSizing();
        }
        PlaceHelpButton();
        break;
    case QEvent::Show:
        PlaceHelpButton();
        break;
    case QEvent::WindowStateChange:
        // Minimizing raises this event too, so the hook is given the maximized state as it now is.
        if (!changingState && MaximizeHook) {
            MaximizeHook(IsMaximized());
        }
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::AltModifier) {
            ShowSystemMenu();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (moving) {
            Window()->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() -
                           moveOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (moving) {
            moving = false;
            Window()->releaseMouse();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
