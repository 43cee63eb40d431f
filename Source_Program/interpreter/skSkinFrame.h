#pragma once

// The frame of a described window: with "hide_caption" (the default) the
// window is frameless and the description draws its own caption and border;
// otherwise the system's frame is used. The frame also minimizes and
// maximizes the window (telling the maximize hook first), lets the user size
// it or not, drags it, holds its paint suspension, its skin and its show
// effect.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;
class TSkThemeLink;

class TSkSkinFrame final : public QObject {
    Q_OBJECT
public:
    explicit TSkSkinFrame(QWidget *window);
    Q_DISABLE_COPY_MOVE(TSkSkinFrame)

    // Called before the frame maximizes (true) or restores (false) the window,
    // and after the system did so by itself.
    std::function<void(bool maximizing)> MaximizeHook;
    // Called at every resize of the window, before the window lays out its
    // pages (the user sizing it, or the program).
    std::function<void()> OnSizing;
    QPointer<QMenu> SystemMenu; // shown with Alt+Space; not owned
    // Called when the user presses the caption's help button.
    std::function<void()> OnHelp;

    // Painting stops until as many ResumePaint calls as SuspendPaint calls.
    void SuspendPaint();
    void ResumePaint();
    // One suspension for a resize of the window, shared by all its
    // interpreters: stopped while sizing, resumed once the window followed.
    void SuspendForSizing();
    void ResumeAfterSizing();

    bool HideCaption() const { return hideCaption; }
    void SetHideCaption(bool hide);
    // Whether the user may size the window, and its caption buttons.
    void SetSizing(bool userSizing, bool minimizeButton, bool maximizeButton);
    bool UserSizing() const { return userSizing; }
    // The caption's help button. Window managers of X11 draw none, so with
    // the system frame there the frame shows its own, at the top right corner
    // of the window; a frameless window's caption is the description's own.
    void SetHelpButton(bool shown);

    bool IsMaximized() const;
    // Maximizes a normal window, restores a maximized one.
    void Maximize();
    // Minimizes a normal window, restores a minimized one.
    void Minimize();

    void SetThemeObject(const QString &name);
    void LinkTheme(const TSkThemeLink &link);
    // Fades the window in over 500 ms when it is shown; empty: no effect.
    void PlayShowEffect(const QString &effect);

    // Lets the user drag the window from the pressed point: the system moves
    // it where it can, else the frame follows the mouse until release.
    void StartMove(const QPoint &globalPress);
    // Lets the user size a frameless window from its edge near the point;
    // false when the point is not near an edge or sizing is off.
    bool StartEdgeResize(const QPoint &localPoint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *Window() const { return static_cast<QWidget *>(parent()); }
    void ApplyFlags();
    void ShowSystemMenu();
    void PlaceHelpButton();

    bool hideCaption = true;
    bool userSizing = true;
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool helpButton = false;
    QToolButton *ownHelpButton = nullptr; // owned by the window; made when first needed
    int suspended = 0;                    // nesting depth of SuspendPaint
    bool sizing = false;                  // SuspendForSizing holds one suspension
    bool changingState = false;           // the frame itself maximizes or restores
    bool moving = false;                  // following the mouse for StartMove
    QPoint moveOffset;                    // mouse position minus window position
};
