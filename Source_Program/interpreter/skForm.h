#pragma once

// The base of every described window: its page book (one page per loaded
// description), hot keys, frame, and the hooks through which the active
// interpreter follows it.

#include "skGlobal.h"
#include "skHotKey.h"

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QFont>
#include <QMargins>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMenu;
class QScreen;
class QStackedWidget;
class TSkSkinFrame;

class TSkForm : public QDialog {
    Q_OBJECT
public:
    explicit TSkForm(QWidget *owner);
    ~TSkForm() override;
    Q_DISABLE_COPY_MOVE(TSkForm)

    QString Effect;        // show effect; empty: none
    bool EscClose = false; // Esc closes the window
    bool Moving = false;   // pressing the window's surface drags it
    QString StructFile;    // the description last given to an interpreter
    QString FormAction;    // the form section's "action"
    bool HelpButton = false;
    bool DialogStyle = false;
    TActionHandler ActionHandler;             // the active interpreter's DoAction
    std::function<void(int, int)> ResizeHook; // the active interpreter's FollowResize
    bool Sizeable = true;
    QStringList Constants;       // "name=value" lines of the "const" key
    QMenu *SystemMenu = nullptr; // owned by the window
    QFont MessageFont;
    QColor MessageFontColor;
    QString MaxButtons;    // ";"-terminated names of speed buttons
    QString NormalButtons; // likewise
    TSkHotKey HotKeys;
    TSkSkinFrame *SkinFrame = nullptr; // owned by the window
    QColor PageColor;                  // invalid: none
    QString HelpAction;                // the action of the caption's help button
    // Starts a new instance of the program (Ctrl+Alt+Q), with this one's
    // arguments. Run when the window that asked for it is destroyed.
    std::function<void()> StartInstance = StartProgramAgain;

    // The value of a line "name=value" of Constants (the name in any letter
    // case); empty when there is none.
    QString Constant(const QString &name) const;

    // The program's main window: the first described window made without an
    // owner, while it lives; none before.
    static TSkForm *MainWindow();

    // The page book, absent until the first description is loaded.
    QStackedWidget *PageBook() const { return pageBook; }
    // Adds a page for a description: the first is "Default", later ones "p1",
    // "p2", ...; the new page becomes current. Returns its index.
    int AddPage();
    QWidget *Page(int index) const;
    int CurrentPage() const;

    // Registers "key text*action" for the current page (every page while
    // there is no page book).
    void AddHotKey(const QString &text);
    void SetSizeable(bool flag);
    void SetDialogStyle(bool flag);
    void SetHelpButton(bool flag);

    // Sizes or places the window now, whether shown or not, and lays its
    // pages out at once. The size is that of the client area, the place that
    // of the frame's top-left corner (what pos() reports). A window placed
    // this way is not centred when shown. A window the user may not size
    // keeps its minimum and maximum size at its size.
    void SetFormSize(int width, int height);
    void SetFormPos(int left, int top);
    // True once the window was shown or given a place by the program: before
    // that its place is none the user saw or chose.
    bool IsPlaced() const { return placed; }
    // Makes the window no larger than its screen's available area and moves
    // it inside; a maximized window stays as it is. Done at every show and
    // again once the window manager has framed the window. False when it
    // fitted already.
    bool FitOnScreen();

    // The window's key handler; it sees keys before the focused control.
    // latinKey: the layout-independent key of the press (LatinKeyOfPress),
    // 0 when not known.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift, int latinKey = 0);
    // A key event of one of this window's widgets, before the widget gets
    // it: FormKeyDown runs once for each press (the application's key
    // preview calls it).
    void PreviewKey(QWidget *widget, QKeyEvent *key);
    // Starts dragging the window when it is not maximized, Moving is set and
    // the left button is pressed.
    void StartDrag(Qt::MouseButton button, const QPoint &globalPos);
    // Presses on the surface (that it leaves to its parents) drag the window
    // from now on, while Moving is set. Presses on any other control never
    // do; the window itself, and its page book when Moving was set as the
    // book was made, always are such surfaces.
    void AttachDrag(QWidget *surface);
    // Ends the program: every event loop returns, so the windows are
    // destroyed in order ("form_close" without a modal result).
    virtual void EndProgram();

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

    // Ctrl+Alt+Q: this instance ends and a new one starts once the outermost
    // described window is destroyed, that is after every window saved its
    // place and favourites (an interpreter saves them when destroyed; a
    // window class saves its own in its destructor or earlier).
    virtual void RestartProgram();
    // Ctrl+Alt+E: the description file opens in the program the system
    // associates with it.
    virtual void EditDescription();

private:
    static void StartProgramAgain();
    void LayoutPages();
    const QScreen *OwnScreen() const; // the window's screen, else the primary one; may be none
    void CentreOnScreen();
    bool DragsWindow(const QWidget *pressed) const;
    void ApplySizeLimits();
    void RunHelpAction();
    void FitWhenFramed();
    QMargins FrameMargins() const; // none until the window manager has framed the window
    void SetClientSize(const QSize &size);
    static QSize ScreenBoundSize(const QScreen *screen, int width, int height);

    QStackedWidget *pageBook = nullptr;
    bool placed = false;           // shown, or given a place by the program; not centred at show
    bool restartRequested = false; // StartInstance when destroyed
    bool fixedSize = false;        // minimum = maximum size: the user may not size it
    int fitsWhenFramed = 0;        // fits still allowed once the window manager tells the frame
    bool fitting = false;          // inside a fit made once the window was framed
    QElapsedTimer shownAt;         // since the last show
    const QEvent *previewedKey = nullptr; // the key press seen last, while it travels
    QPointer<QWidget> previewedAt;        // the widget it was seen at
};
