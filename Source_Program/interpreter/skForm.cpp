#include "skForm.h"

#include "cp1251codec.h"
#include "platformKeys.h"
#include "skAlign.h"
#include "skScreenFit.h"
#include "skShortCut.h"
#include "skSkinFrame.h"
#include "skUseStract.h"
#include "uLimits.h"
#include "uUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStackedWidget>
#include <QWhatsThis>
#include <QWindow>

namespace {

const char *const kDragProperty = "dragsWindow";

// Fits after the window manager has framed a shown window, and how long
// after the show they may come (FitWhenFramed).
constexpr int kFitsWhenFramed = 3;
constexpr qint64 kFramingMs = 1000;

QPointer<TSkForm> &MainWindowStore() {
    static QPointer<TSkForm> window;
    return window;
}

const char *const kKeyPreviewName = "keyPreview";

// Hands the key events of every described window to its PreviewKey. One
// filter for them all: a window made while a press passes through the
// application's filters (a side window made on first use by a hot key)
// would otherwise add its own to them mid-way, and the application would
// hand the press to the filters before it once more.
class TKeyPreview final : public QObject {
public:
    explicit TKeyPreview(QObject *owner) : QObject(owner) { setObjectName(kKeyPreviewName); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Every event of the application passes here: the type is asked
        // first, since finding a widget's window walks all its parents.
        const bool keyEvent =
            event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
        if (keyEvent && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (auto *form = qobject_cast<TSkForm *>(widget->window())) {
                form->PreviewKey(widget, static_cast<QKeyEvent *>(event));
            }
        }
        return false;
    }
};

void InstallKeyPreview() {
    if (qApp->findChild<TKeyPreview *>(kKeyPreviewName, Qt::FindDirectChildrenOnly) == nullptr) {
        qApp->installEventFilter(new TKeyPreview(qApp)); // lives as long as the application
    }
}

} // namespace

TSkForm *TSkForm::MainWindow() {
    return MainWindowStore();
}

TSkForm::TSkForm(QWidget *owner) : QDialog(owner) {
    if (owner == nullptr && MainWindowStore() == nullptr) {
        MainWindowStore() = this;
    }
    SystemMenu = new QMenu(this);
    SystemMenu->addAction(QStringLiteral("Свернуть"), this, [this] { SkinFrame->Minimize(); });
    SystemMenu->addAction(QStringLiteral("Развернуть"), this, [this] { SkinFrame->Maximize(); });
    SystemMenu->addSeparator();
    SystemMenu->addAction(QStringLiteral("Закрыть"), this, &QWidget::close);
    SkinFrame = new TSkSkinFrame(this);
    SkinFrame->SystemMenu = SystemMenu;
    SkinFrame->OnHelp = [this] { RunHelpAction(); };
    InstallKeyPreview();
}

TSkForm::~TSkForm() {
    // Interpreters are to be destroyed before their window; one still here
    // goes now, while the window is whole, the last made first.
    QList<TSkStract *> left = findChildren<TSkStract *>(Qt::FindDirectChildrenOnly);
    while (!left.isEmpty()) {
        delete left.takeLast();
    }
    if (restartRequested) {
        // The windows this one owns save their places when destroyed: before
        // the new instance reads them.
        qDeleteAll(findChildren<TSkForm *>(Qt::FindDirectChildrenOnly));
        if (StartInstance) {
            StartInstance();
        }
    }
}

QString TSkForm::Constant(const QString &name) const {
    const QString wanted = Cp1251Upper(name);
    for (const QString &line : Constants) {
        QString value = line;
        if (Cp1251Upper(SplitFirst(value, QStringLiteral("="))) == wanted) {
            return value;
        }
    }
    return {};
}

int TSkForm::AddPage() {
    if (pageBook == nullptr) {
        pageBook = new QStackedWidget(this);
        pageBook->setObjectName(QStringLiteral("PageBook"));
        if (Moving) {
            AttachDrag(pageBook);
        }
    }
    const int index = pageBook->count();
    auto *page = new QWidget(pageBook);
    page->setObjectName(index == 0 ? QStringLiteral("Default") : u'p' + QString::number(index));
    page->setAttribute(Qt::WA_StyledBackground);
    if (DragsWindow(pageBook)) {
        AttachDrag(page); // a page is the page book's surface
    }
    pageBook->addWidget(page);
    pageBook->setCurrentIndex(index);
    LayoutPages();
    pageBook->show();
    return index;
}

QWidget *TSkForm::Page(int index) const {
    return pageBook != nullptr ? pageBook->widget(index) : nullptr;
}

int TSkForm::CurrentPage() const {
    return pageBook != nullptr ? pageBook->currentIndex() : -1;
}

void TSkForm::AddHotKey(const QString &text) {
    HotKeys.Add(text, CurrentPage());
}

void TSkForm::SetSizeable(bool flag) {
    Sizeable = flag;
    SkinFrame->SetSizing(flag, !DialogStyle, flag);
    if (isVisible()) {
        ApplySizeLimits();
    }
}

void TSkForm::SetDialogStyle(bool flag) {
    DialogStyle = flag;
    EscClose = flag;
    SkinFrame->SetSizing(!flag, !flag, !flag);
    if (isVisible()) {
        ApplySizeLimits();
    }
}

// Window managers offer no sizing for a window whose minimum and maximum size
// agree; a system frame has no other way to be told. Set when the window is
// shown, so that the description's minimum size keys stay readable until then.
void TSkForm::ApplySizeLimits() {
    if (!SkinFrame->UserSizing()) {
        fixedSize = true;
        setFixedSize(size());
    } else if (fixedSize) {
        fixedSize = false;
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
}

void TSkForm::SetClientSize(const QSize &size) {
    if (fixedSize) {
        setFixedSize(size);
    } else {
        resize(size);
    }
}

void TSkForm::SetHelpButton(bool flag) {
    HelpButton = flag;
    SkinFrame->SetHelpButton(flag);
}

void TSkForm::SetFormSize(int width, int height) {
    SetClientSize(ScreenBoundSize(OwnScreen(), width, height));
    LayoutPages();
}

// A window's back buffer is as large as the window: a size from a description
// or the registry is cut to the screen's available area.
QSize TSkForm::ScreenBoundSize(const QScreen *screen, int width, int height) {
    const QSize size(ClampExtent(width), ClampExtent(height));
    return screen != nullptr ? size.boundedTo(screen->availableGeometry().size()) : size;
}

void TSkForm::SetFormPos(int left, int top) {
    move(ClampCoordinate(left), ClampCoordinate(top));
    placed = true;
}

// Qt holds back the resize events of a hidden window, so the pages are laid
// out here whenever the window's size is set, and again at its resize events.
void TSkForm::LayoutPages() {
    if (pageBook == nullptr) {
        return;
    }
    pageBook->setGeometry(rect());
    for (int i = 0; i < pageBook->count(); ++i) {
        QWidget *page = pageBook->widget(i);
        page->setGeometry(pageBook->rect());
        RealignControls(page);
    }
}

const QScreen *TSkForm::OwnScreen() const {
    return screen() != nullptr ? screen() : qApp->primaryScreen();
}

void TSkForm::CentreOnScreen() {
    const QScreen *screen = OwnScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool TSkForm::FitOnScreen() {
    if (isMaximized() || isFullScreen()) {
        return false;
    }
    // The frame from the client area and the frame's margins: the frame's
    // own geometry may still hold the size before the last request.
    const QMargins margins = FrameMargins();
    const QRect frame = geometry().marginsAdded(margins);
    const QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) {
        screen = OwnScreen();
    }
    if (screen == nullptr) {
        return false;
    }
    const QRect fitted = FitFrameIntoArea(frame, screen->availableGeometry());
    if (fitted == frame) {
        return false;
    }
    // Place and size go to the window manager in one request: given one
    // after the other, it may apply the size and keep its own place.
    const QRect fittedClient = fitted.marginsRemoved(margins);
    setMinimumSize(minimumSize().boundedTo(fittedClient.size()));
    if (fixedSize) {
        setFixedSize(fittedClient.size());
    }
    setGeometry(fittedClient);
    LayoutPages();
    return true;
}

void TSkForm::showEvent(QShowEvent *event) {
    if (!placed) {
        CentreOnScreen();
        placed = true;
    }
    FitOnScreen();
    ApplySizeLimits();
    // The window manager's frame is known only once it has framed the window.
    fitsWhenFramed = SkinFrame->HideCaption() ? 0 : kFitsWhenFramed;
    shownAt.start();
    QDialog::showEvent(event);
    SkinFrame->PlayShowEffect(Effect);
}

void TSkForm::moveEvent(QMoveEvent *event) {
    QDialog::moveEvent(event);
    FitWhenFramed();
}

// The window manager tells its frame some time after the window is shown;
// the window moves then, or becomes active. The margins it tells first may
// be partial, and it may place the window once more after a fit was asked
// for, so every move of the first moments is checked, and a few fits at most
// are made: a window manager that keeps its own place is not fought for ever,
// and a window the user moves later is left where the user put it.
void TSkForm::FitWhenFramed() {
    if (fitsWhenFramed <= 0 || fitting || FrameMargins().isNull() ||
        shownAt.elapsed() > kFramingMs) {
        return;
    }
    // A fit moves the window, which comes back here at once.
    const QScopedValueRollback guard(fitting, true);
    if (FitOnScreen()) {
        --fitsWhenFramed;
    }
}

QMargins TSkForm::FrameMargins() const {
    const QWindow *window = windowHandle();
    return window != nullptr ? window->frameMargins() : QMargins();
}

void TSkForm::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    LayoutPages();
    if (ResizeHook) {
        ResizeHook(width(), height());
    }
}

void TSkForm::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton &&
        SkinFrame->StartEdgeResize(event->position().toPoint())) {
        return;
    }
    // A press reaches the window when no control took it; only the surfaces
    // that drag the window start a drag.
    if (DragsWindow(childAt(event->position().toPoint()))) {
        StartDrag(event->button(), event->globalPosition().toPoint());
    }
    QDialog::mousePressEvent(event);
}

void TSkForm::AttachDrag(QWidget *surface) {
    surface->setProperty(kDragProperty, true);
}

bool TSkForm::DragsWindow(const QWidget *pressed) const {
    return pressed == nullptr || pressed->property(kDragProperty).toBool();
}

void TSkForm::StartDrag(Qt::MouseButton button, const QPoint &globalPos) {
    if (!isMaximized() && Moving && button == Qt::LeftButton) {
        SkinFrame->StartMove(globalPos);
    }
}

void TSkForm::keyPressEvent(QKeyEvent *event) {
    // Esc and Enter are the window's hot keys, not the dialog's reject and
    // default button.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TSkForm::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        FitWhenFramed();
    }
    if (event->type() == QEvent::EnterWhatsThisMode && HelpButton) {
        QWhatsThis::leaveWhatsThisMode();
        RunHelpAction();
        return true;
    }
    return QDialog::event(event);
}

// Key preview: FormKeyDown sees every key press of this window once, before
// the widget that receives it. A press a widget ignores travels on to its
// parent as the same event; that second sight is skipped.
void TSkForm::PreviewKey(QWidget *widget, QKeyEvent *key) {
    if (key->type() != QEvent::KeyPress) {
        previewedKey = nullptr; // released
        return;
    }
    const bool travelling =
        key == previewedKey && previewedAt != nullptr && widget == previewedAt->parentWidget();
    previewedKey = key;
    previewedAt = widget;
    if (!travelling) {
        // Asking the window system for the Latin key costs a round trip:
        // only for a press that may need it.
        const int latinKey = IsLatinLetterOrDigit(key->key()) ? 0 : LatinKeyOfPress(*key);
        FormKeyDown(key->key(), key->modifiers(), latinKey);
    }
}

// The caption's help button pressed (or F1): the help action with the
// mouse's place on the screen, after the pending events have run.
void TSkForm::RunHelpAction() {
    const QPoint mouse = QCursor::pos();
    QCoreApplication::processEvents();
    if (ActionHandler) {
        ActionHandler({HelpAction, 0, mouse.x(), mouse.y(), nullptr});
    }
}

void TSkForm::FormKeyDown(int key, Qt::KeyboardModifiers shift, int latinKey) {
    const QList<int> codes = KeyPressShortCuts(key, shift, latinKey);
    if (const TSkHotKey::TData *entry = HotKeys.Match(codes, CurrentPage())) {
        if (ActionHandler) {
            const QString action = entry->KeyAction; // the handler may change the table
            ActionHandler({action, 0, 0, 0, nullptr});
        }
    } else if (HelpButton && codes.contains(Qt::Key_F1)) {
        RunHelpAction(); // F1 is the help button's key unless a hot key takes it
    }
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    if (key == Qt::Key_Escape && EscClose) {
        close();
    } else if (codes.contains(KeyToShortCut(Qt::Key_Q, ctrlAlt))) {
        RestartProgram();
    } else if (codes.contains(KeyToShortCut(Qt::Key_E, ctrlAlt)) && GetExeDriveKind() != dkCdRom) {
        EditDescription();
    }
}

void TSkForm::RestartProgram() {
    TSkForm *outermost = this;
    for (QWidget *owner = parentWidget(); owner != nullptr; owner = owner->parentWidget()) {
        if (auto *form = qobject_cast<TSkForm *>(owner)) {
            outermost = form;
        }
    }
    outermost->restartRequested = true;
    QCoreApplication::exit(0);
}

void TSkForm::StartProgramAgain() {
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1));
}

void TSkForm::EndProgram() {
    QCoreApplication::exit(0);
}

void TSkForm::EditDescription() {
    const QString file = ExpandExePath(StructFile);
    if (FileExists(file)) {
        ShellOpen(file, QString(), QStringLiteral("open"));
    }
}
