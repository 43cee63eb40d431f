/*
 * Runs the print preview window: a described toolbar sends actions, HandlePreviewAction takes the
 * command name and Commands() maps it to a method. The methods share the recorded pages, the
 * current page index and the screen scale. RenderPages records the document again when its content
 * or paper changes, LayoutPages turns the zoom choice into panel sizes and positions, and ShowPage
 * picks the page and refreshes the labels and list. After a new rendering ShowPage has to run,
 * because the page count may have changed. Printing and PDF output work from the same recorded
 * pages inside a status window.
 */
#include "PreviewForm.h"

#include "Gopage.h"
#include "PrintStatusFormEx.h"
#include "platformPrinter.h"
#include "skComboBox.h"
#include "skCommand.h"
#include "skCursors.h"
#include "skLabel.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>

#include "uPreviewPage.h"

#include <cmath>

namespace {

// The zoom list: index 0 fits the page, 1 its width, 2 is the scale the
// clicks made, then fixed scales.
const char *const kZoomItems[] = {"Страница целиком",
                                  "По ширине страницы",
                                  "Вручную",
                                  "25%",
                                  "50%",
                                  "75%",
                                  "100%",
                                  "125%",
                                  "150%",
                                  "200%",
                                  "300%",
                                  "400%"};
// Runs parallel to kZoomItems from kFirstFixed on, so both lists must change together: item 6,
// "100%", is kFixedScales[6 - 3] = 1.0.
constexpr double kFixedScales[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int kFitPage = 0;
constexpr int kFitWidth = 1;
constexpr int kManual = 2;
constexpr int kFirstFixed = 3;
// One factor for both kinds of click zoom, the screen scale and the printed size.
constexpr double kZoomStep = 1.25;
// Pixels left free around a page in all, half on each side, and also the space between two pages.
constexpr int kDeskGap = 20;

// FindControls looks these up once. An action without a button gets no entry, and the helpers that
// use the map accept that.
const char *const kButtonActions[] = {
    "first_page",     "prev_page",   "next_page",  "last_page",   "goto_page",      "fit_page",
    "fit_width_page", "num_page",    "print_zoom", "one_page",    "two_page",       "zoom_page",
    "move_page",      "orient_page", "print",      "print_event", "print_no_event", "save_pdf"};

// A label template with its "%d", "%f", "%.1f", "%s" ... replaced by the
// values in order, as the described captions are written.
QString FormatTemplate(const QString &format, const QList<double> &values) {
    // Group 1 is the precision, group 2 the kind. A width such as the 3 in "%3d" is matched but
    // has no effect on the result.
    static const QRegularExpression spec(QStringLiteral("%-?\\d*(?:\\.(\\d+))?([dfgs])"));
    int next = 0;
    return ReplaceMatches(format, spec, [&](const QRegularExpressionMatch &match) {
        // A template with more placeholders than values gets 0 for the surplus ones, as value()
        // returns a default past the end.
        const double value = values.value(next++);
        const QChar kind = match.captured(2).at(0);
        if (kind == u'd') {
            // The cast drops the fraction: 79.9 gives "79".
            return QString::number(qint64(value));
        }
        if (kind == u'f') {
            // Without a precision two digits are written: 62.5 gives "62.50" for "%f" and "62.5"
            // for "%.1f".
            const int digits = match.captured(1).isEmpty() ? 2 : match.captured(1).toInt();
            return QString::number(value, 'f', digits);
        }
        return QString::number(value);
    });
}

// The page number at the top right, in the header margin.
void PrintPageNumber(QPainter &painter, int page, const QSizeF &sheet, double printScale) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = QString::number(page);
    const int width = painter.fontMetrics().horizontalAdvance(text);
    const double x = sheet.width() - 5 - std::nearbyint(width * printScale);
    const double y = std::nearbyint(30 * printScale) + 10;
    // drawText places the baseline, so the ascent is added to make y the top of the text.
    painter.drawText(QPointF(x, y + painter.fontMetrics().ascent()), text);
}

// The default for AskPdfName; a cancelled file dialog returns an empty string, which SaveAsPdf
// takes as "do nothing".
QString SavePdfName() {
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Сохранить в PDF"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

} // namespace

// The order matters. The description must be loaded before its scroll box and controls can be
// found, the panels must exist before RenderPages repaints them, and the labels and lists must be
// known before ShowPage fills them. The cancelled pointer is written without a check, so it must
// not be null.
TfrmPreviewForm::TfrmPreviewForm(QWidget *owner, const QTextDocument &printed, bool *cancelled)
    : TSkForm(owner), AskPdfName(SavePdfName), document(printed) {
    setObjectName(QStringLiteral("frmPreviewForm"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    previewStruct = new TSkStract(this, QStringLiteral("struct_print.txt"));
    previewStruct->OnAction = [this](const RHelpAction &request) { HandlePreviewAction(request); };
    previewStruct->LoadStruct();
    previewStruct->Activate();
    MakePagePanels();
    *cancelled = RenderPages();
    FindControls();
    SetUpControls();
    ShowPage(0);
    UpdateNavigation();
    ShowPrintZoomLabel();
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TfrmPreviewForm::~TfrmPreviewForm() {
    delete previewStruct;
}

// Null for an action that has no button, or whose button has since been destroyed.
TSkSpeedButton *TfrmPreviewForm::Button(const QString &action) const {
    return buttons.value(action);
}

TSkComboBox *TfrmPreviewForm::ZoomList() const {
    return zoomList;
}

TSkComboBox *TfrmPreviewForm::PageList() const {
    return pageList;
}

void TfrmPreviewForm::MakePagePanels() {
    // Without the scroll box the desk sits directly on the form, and LayoutPages then does
    // nothing.
    scrollBox = previewStruct->GetScrollBox(QStringLiteral("ScrollBox"));
    QWidget *holder = scrollBox != nullptr ? scrollBox->Content() : this;
    desk = new QWidget(holder);
    desk->setObjectName(QStringLiteral("Desk"));
    // A plain child widget does not paint its own background otherwise, and the dark colour set
    // below would not show.
    desk->setAutoFillBackground(true);
    QPalette deskPalette = desk->palette();
    deskPalette.setColor(QPalette::Window, deskPalette.color(QPalette::Dark));
    desk->setPalette(deskPalette);
    page1 = new TPreviewPage(desk);
    page1->setObjectName(QStringLiteral("Page1"));
    page2 = new TPreviewPage(desk);
    page2->setObjectName(QStringLiteral("Page2"));
    // LayoutPages shows it once "two_page" is down.
    page2->hide();
    // Only the first panel is connected, so clicks and drags on the second neither zoom nor
    // scroll.
    connect(page1, &TPreviewPage::MousePressed, this, &TfrmPreviewForm::MousePress);
    connect(page1, &TPreviewPage::MouseMoved, this, &TfrmPreviewForm::MouseMove);
    connect(page1, &TPreviewPage::MouseReleased, this, &TfrmPreviewForm::MouseRelease);
    desk->show();
}

void TfrmPreviewForm::FindControls() {
    for (const char *action : kButtonActions) {
        if (TSkSpeedButton *button = previewStruct->FindSpButtonByAction(QLatin1String(action))) {
            buttons.insert(QLatin1String(action), button);
        }
    }
    zoomList = previewStruct->FindComboByAction(QStringLiteral("zoom"));
    pageList = previewStruct->FindComboByAction(QStringLiteral("select_page"));
    const TQuietErrors quiet(*previewStruct);
    numberLabel = previewStruct->GetLabel(QStringLiteral("label_number"));
    zoomLabel = previewStruct->GetLabel(QStringLiteral("label_zoom"));
    printZoomLabel = previewStruct->GetLabel(QStringLiteral("label_zoom_print"));
    // The original captions are kept because the labels are overwritten with finished text, which
    // has no placeholders left to fill the next time.
    numberTemplate = numberLabel != nullptr ? numberLabel->FullCaption() : QString();
    zoomTemplate = zoomLabel != nullptr ? zoomLabel->FullCaption() : QString();
    printZoomTemplate = printZoomLabel != nullptr ? printZoomLabel->FullCaption() : QString();
}

// Toggles and groups as the preview works them: one or two pages, fit page
// or width, zoom or hand; the modes start afresh with every preview.
void TfrmPreviewForm::SetUpControls() {
    // 101 joins the page count buttons and 102 the mouse mode buttons.
    const auto group = [this](const QString &action, int index) {
        if (TSkSpeedButton *button = buttons.value(action)) {
            button->GroupIndex = index;
        }
    };
    group(QStringLiteral("one_page"), 101);
    group(QStringLiteral("two_page"), 101);
    group(QStringLiteral("zoom_page"), 102);
    group(QStringLiteral("move_page"), 102);
    Press(QStringLiteral("one_page"), true);
    Press(QStringLiteral("zoom_page"), true);
    // The cursor has to match the button pressed above; ZoomMode and MoveMode keep the same
    // pairing later.
    SetCursors(QStringLiteral("ZOOM"));
    if (zoomList != nullptr) {
        // LayoutPages reads the choice by index and not by text, so the list must hold exactly
        // kZoomItems in their order.
        zoomList->ClearItems();
        for (const char *item : kZoomItems) {
            zoomList->AddItem(QString::fromUtf8(item), QString::fromUtf8(item));
        }
        zoomList->SetReadOnly(true);
        zoomList->setCurrentIndex(kFitPage);
    }
    if (pageList != nullptr) {
        pageList->SetReadOnly(true);
    }
}

// The table is built once, on first use. Its keys must be in lower case, because RunCommand lowers
// the name before the lookup. "print" and "print_select" share one handler.
const QHash<QString, TfrmPreviewForm::TCommand> &TfrmPreviewForm::Commands() {
    static const QHash<QString, TCommand> commands = {
        {QStringLiteral("select_page"), &TfrmPreviewForm::SelectPage},
        {QStringLiteral("zoom"), &TfrmPreviewForm::Zoom},
        {QStringLiteral("print"), &TfrmPreviewForm::PrintAll},
        {QStringLiteral("print_select"), &TfrmPreviewForm::PrintAll},
        {QStringLiteral("orient_page"), &TfrmPreviewForm::ToggleOrientation},
        {QStringLiteral("first_page"), &TfrmPreviewForm::FirstPage},
        {QStringLiteral("prev_page"), &TfrmPreviewForm::PrevPage},
        {QStringLiteral("next_page"), &TfrmPreviewForm::NextPage},
        {QStringLiteral("last_page"), &TfrmPreviewForm::LastPage},
        {QStringLiteral("goto_page"), &TfrmPreviewForm::GoToPage},
        {QStringLiteral("zoom_page"), &TfrmPreviewForm::ZoomMode},
        {QStringLiteral("move_page"), &TfrmPreviewForm::MoveMode},
        {QStringLiteral("one_page"), &TfrmPreviewForm::OnePage},
        {QStringLiteral("two_page"), &TfrmPreviewForm::TwoPages},
        {QStringLiteral("fit_page"), &TfrmPreviewForm::FitPage},
        {QStringLiteral("fit_width_page"), &TfrmPreviewForm::FitWidth},
        {QStringLiteral("print_zoom"), &TfrmPreviewForm::TogglePrintZoom},
        {QStringLiteral("num_page"), &TfrmPreviewForm::TogglePageNumbers},
        {QStringLiteral("print_event"), &TfrmPreviewForm::PrintEvenPages},
        {QStringLiteral("print_no_event"), &TfrmPreviewForm::PrintOddPages},
        {QStringLiteral("save_pdf"), &TfrmPreviewForm::SaveAsPdf},
    };
    return commands;
}

void TfrmPreviewForm::HandlePreviewAction(const RHelpAction &request) {
    const TSkCommand parsed(request.Action);
    // Only the first command of an action is run; an action that parses to none is ignored.
    if (parsed.Count() > 0) {
        RunCommand(parsed.Commands().first().Name);
    }
}

void TfrmPreviewForm::RunCommand(const QString &command) {
    // An unknown name yields a null member pointer, which ends the call here.
    if (const TCommand handler = Commands().value(command.toLower())) {
        (this->*handler)();
    }
}

// The layout made for a hidden window may rest on a viewport size that no longer holds, so it is
// done again when the window appears.
void TfrmPreviewForm::showEvent(QShowEvent *event) {
    TSkForm::showEvent(event);
    ShowPage(currentPage);
    UpdateNavigation();
    LayoutPages();
}

// The two fit choices depend on the viewport size, so the scale is worked out anew on every
// resize.
void TfrmPreviewForm::resizeEvent(QResizeEvent *event) {
    TSkForm::resizeEvent(event);
    LayoutPages();
}

// ---- rendering and layout ----

bool TfrmPreviewForm::RenderPages() {
    // The hook is set afresh on each pass, so switching the numbers off takes effect with the next
    // rendering. The lambda reads PrintScale when a page is drawn and therefore follows a changed
    // print size.
    pages.PageHeader = nullptr;
    if (pageNumbers) {
        pages.PageHeader = [this](QPainter &painter, int page, const QSizeF &sheet) {
            PrintPageNumber(painter, page, sheet, pages.PrintScale);
        };
    }
    TPrnStatusForm status(this);
    const bool cancelled = status.RenderToPrinter(document, pages);
    // The panels are repainted after a cancelled rendering too, as they show what pages now holds.
    RepaintPages();
    return cancelled;
}

void TfrmPreviewForm::RepaintPages() {
    page1->ShowPage(&pages, currentPage);
    // -1 stands for no second page. On the last page with "two_page" down the index passed equals
    // the page count, so the panel must accept both.
    page2->ShowPage(&pages, IsDown(QStringLiteral("two_page")) ? currentPage + 1 : -1);
}

// Works out the scale from the zoom list, sizes both panels, centres them on the desk and stores
// the scale. It also corrects the toolbar buttons, so callers set the list index and the buttons
// first and call this last.
void TfrmPreviewForm::LayoutPages() {
    if (scrollBox == nullptr) {
        return;
    }
    const bool haveOneTwo =
        Button(QStringLiteral("one_page")) && Button(QStringLiteral("two_page"));
    // One of the two must be down; if both were released, one page wins.
    if (haveOneTwo && !IsDown(QStringLiteral("one_page")) && !IsDown(QStringLiteral("two_page"))) {
        Press(QStringLiteral("one_page"), true);
    }
    const bool twoPages = IsDown(QStringLiteral("two_page"));
    // While one page is shown, the fit buttons mirror the zoom list, so a choice made in the list
    // shows on the toolbar too.
    if (zoomList != nullptr && !twoPages) {
        Press(QStringLiteral("fit_page"), ZoomIndex() == kFitPage);
        Press(QStringLiteral("fit_width_page"), ZoomIndex() == kFitWidth);
    }
    const QSize client = scrollBox->viewport()->size();
    const double dpi = logicalDpiX();
    // The sheet size is in units of 1/96 inch: a width of 794 is about 8.27 inches.
    const QSizeF sheetInches = pages.SheetSize() / 96.0;
    // Scale 1.0 is physical size. A viewport 820 wide at 96 dpi and a sheet of 8.27 inches give
    // (820 - 20) / 96 / 8.27, about 1.01.
    const double fitWidth = (client.width() - kDeskGap) / dpi / sheetInches.width();
    const double fitHeight = (client.height() - kDeskGap) / dpi / sheetInches.height();
    // Without a zoom list the page is fitted whole on every layout.
    const int index = zoomList != nullptr ? ZoomIndex() : kFitPage;
    double newScale = 1.0;
    if (index == kFitPage) {
        // The smaller of the two scales keeps both sides of the sheet inside the view.
        newScale = std::min(fitWidth, fitHeight);
    } else if (index == kFitWidth) {
        newScale = fitWidth;
    } else if (index == kManual) {
        newScale = scale;
    } else if (index >= kFirstFixed && index < kFirstFixed + int(std::size(kFixedScales))) {
        // Index 7, "125%", reads kFixedScales[4] = 1.25. An index past the table keeps the 1.0 set
        // above.
        newScale = kFixedScales[index - kFirstFixed];
    }
    // Both fits are computed for a single sheet, so choosing one in the list ends the two-page
    // view. TwoPages moves the list to kManual first for this reason.
    if (zoomList != nullptr && (index == kFitPage || index == kFitWidth) && haveOneTwo) {
        Press(QStringLiteral("one_page"), true);
        Press(QStringLiteral("two_page"), false);
    }
    const QSize panel(int(dpi * newScale * sheetInches.width()),
                      int(dpi * newScale * sheetInches.height()));
    page1->resize(panel);
    page2->resize(panel);
    // Visibility is set before the total width is taken, which counts the second panel only when
    // it is visible.
    page2->setVisible(IsDown(QStringLiteral("two_page")));
    // Each visible panel counts with one gap: two panels of 400 give 420 + 420 = 840.
    const int total =
        panel.width() + kDeskGap + (page2->isVisible() ? panel.width() + kDeskGap : 0);
    // The desk is never smaller than the viewport less one pixel, which leaves room to centre a
    // small page.
    const QSize deskSize(std::max(total, client.width() - 1),
                         std::max(panel.height() + kDeskGap, client.height() - 1));
    desk->resize(deskSize);
    // A page that leaves room is centred, otherwise it starts half a gap from the top. With a desk
    // 699 high and a panel of 500, top is 349 - 250 = 99.
    const int top = panel.height() + kDeskGap < deskSize.height()
                        ? deskSize.height() / 2 - panel.height() / 2
                        : kDeskGap / 2;
    // The trailing gap is left out when centring: for a desk of 999 and a total of 840, left is
    // 499 - 410 = 89, and the second panel of 400 starts at 509.
    const int left =
        total < deskSize.width() ? deskSize.width() / 2 - (total - kDeskGap) / 2 : kDeskGap / 2;
    page1->move(left, top);
    page2->move(left + panel.width() + kDeskGap, top);
    scrollBox->FitContent();
    // Stored for every choice, not just the manual one, so a click zoom goes on from the scale on
    // screen: a fitted 0.8 becomes 1.0.
    scale = newScale;
    RepaintPages();
    ShowZoomLabel();
}

void TfrmPreviewForm::ShowZoomLabel() {
    if (zoomLabel != nullptr) {
        // The template holds only the number, and the percent sign is added here: 0.625 with
        // "%.1f" gives "62.5%".
        zoomLabel->SetFullCaption(FormatTemplate(zoomTemplate, {scale * 100}) + u'%');
    }
}

void TfrmPreviewForm::ShowPrintZoomLabel() {
    if (printZoomLabel != nullptr) {
        // The printed size is the inverse of PrintScale: 1.25 shows as 80 %.
        printZoomLabel->SetFullCaption(FormatTemplate(printZoomTemplate, {100 / pages.PrintScale}) +
                                       u'%');
    }
}

// ---- pages and navigation ----

void TfrmPreviewForm::ShowPage(int n) {
    const int count = pages.PageCount();
    // With 5 pages, -1 becomes 0 and 9 becomes 4. The inner max keeps the upper bound at 0 when
    // there are no pages, since clamp needs a range that is not reversed.
    currentPage = std::clamp(n, 0, std::max(count - 1, 0));
    if (numberLabel != nullptr) {
        numberLabel->SetFullCaption(
            FormatTemplate(numberTemplate, {double(currentPage + 1), double(count)}));
    }
    if (pageList != nullptr) {
        // Clearing and refilling the list changes its index; with signals let through, that could
        // bring "select_page" back into this method halfway.
        const QSignalBlocker blocker(pageList);
        pageList->ClearItems();
        for (int i = 1; i <= count; ++i) {
            pageList->AddItem(QString::number(i), QString::number(i));
        }
        pageList->setCurrentIndex(currentPage);
    }
    RepaintPages();
}

// Enables the buttons by the current page and the page count. With one page or none, all five are
// off.
void TfrmPreviewForm::UpdateNavigation() {
    const int count = pages.PageCount();
    const auto enable = [this](const QString &action, bool on) {
        if (TSkSpeedButton *button = buttons.value(action)) {
            button->setEnabled(on);
        }
    };
    enable(QStringLiteral("next_page"), currentPage + 1 < count);
    enable(QStringLiteral("prev_page"), currentPage > 0);
    enable(QStringLiteral("first_page"), currentPage > 0);
    enable(QStringLiteral("last_page"), currentPage + 1 < count);
    enable(QStringLiteral("goto_page"), count > 1);
}

// Sets both the widget's checked state and the button's own Pressed flag, which have to agree. An
// absent button is skipped.
void TfrmPreviewForm::Press(const QString &action, bool down) const {
    if (TSkSpeedButton *button = buttons.value(action)) {
        button->setChecked(down);
        button->Pressed = down;
    }
}

// An absent button counts as released, so a mode without its button is off.
bool TfrmPreviewForm::IsDown(const QString &action) const {
    const TSkSpeedButton *button = buttons.value(action);
    return button != nullptr && button->IsDown();
}

void TfrmPreviewForm::SetZoomIndex(int index) {
    if (zoomList != nullptr) {
        zoomList->setCurrentIndex(index);
    }
}

int TfrmPreviewForm::ZoomIndex() const {
    // No selection, index -1, is read as 0, which is kFitPage.
    return zoomList != nullptr && zoomList->currentIndex() >= 0 ? zoomList->currentIndex() : 0;
}

void TfrmPreviewForm::SetCursors(const QString &cursorName) {
    const QCursor cursor = MakeProgramCursor(cursorName);
    page1->setCursor(cursor);
    page2->setCursor(cursor);
}

void TfrmPreviewForm::SelectPage() {
    // ShowPage rebuilds the whole list, so choosing the page already shown is ignored. An index of
    // -1 ends up as the first page through the clamp.
    if (pageList != nullptr && pageList->currentIndex() != currentPage) {
        ShowPage(pageList->currentIndex());
        UpdateNavigation();
    }
}

// The second pass sees the scroll bars the first one brought.
void TfrmPreviewForm::Zoom() {
    // For the width fit, a page taller than the view can bring a vertical bar that narrows the
    // viewport; the second pass fits to what is left.
    LayoutPages();
    LayoutPages();
}

void TfrmPreviewForm::FirstPage() {
    ShowPage(0);
    UpdateNavigation();
}

// No range check is needed here or in NextPage, as ShowPage clamps the index.
void TfrmPreviewForm::PrevPage() {
    ShowPage(currentPage - 1);
    UpdateNavigation();
}

void TfrmPreviewForm::NextPage() {
    ShowPage(currentPage + 1);
    UpdateNavigation();
}

void TfrmPreviewForm::LastPage() {
    // With no pages this passes -1, which ShowPage turns into 0.
    ShowPage(pages.PageCount() - 1);
    UpdateNavigation();
}

void TfrmPreviewForm::GoToPage() {
    TGoPageForm dialog(this);
    dialog.MessageLabel()->setFont(MessageFont);
    // The maximum must come before the value: a spin box ends at 99 by default and would cut page
    // 150 down to 99.
    dialog.PageNum()->setMaximum(std::max(pages.PageCount(), 1));
    dialog.PageNum()->setValue(currentPage + 1);
    if (dialog.exec() == QDialog::Accepted) {
        // The box counts from 1, the pages from 0.
        ShowPage(dialog.PageNum()->value() - 1);
        UpdateNavigation();
    }
}

void TfrmPreviewForm::ZoomMode() {
    SetCursors(QStringLiteral("ZOOM"));
    Press(QStringLiteral("zoom_page"), true);
    Press(QStringLiteral("move_page"), false);
    Press(QStringLiteral("print_zoom"), false);
    // MousePress tests printZoom first, so it must be cleared or clicks would go on changing the
    // printed size.
    printZoom = false;
}

void TfrmPreviewForm::MoveMode() {
    SetCursors(QStringLiteral("HAND_OPENED"));
    Press(QStringLiteral("move_page"), true);
    Press(QStringLiteral("zoom_page"), false);
    Press(QStringLiteral("print_zoom"), false);
    // Cleared here too, otherwise a press would never start a drag.
    printZoom = false;
}

void TfrmPreviewForm::OnePage() {
    // The manual entry keeps the scale on screen; a fit entry would make LayoutPages compute it
    // anew and press its fit button again.
    SetZoomIndex(kManual);
    Press(QStringLiteral("fit_page"), false);
    Press(QStringLiteral("fit_width_page"), false);
    Press(QStringLiteral("two_page"), false);
    Press(QStringLiteral("one_page"), true);
    Zoom();
}

void TfrmPreviewForm::TwoPages() {
    // This must come before Zoom: with a fit entry still chosen, LayoutPages would release
    // "two_page" at once.
    SetZoomIndex(kManual);
    Press(QStringLiteral("fit_page"), false);
    Press(QStringLiteral("fit_width_page"), false);
    Press(QStringLiteral("one_page"), false);
    Press(QStringLiteral("two_page"), true);
    Zoom();
}

void TfrmPreviewForm::FitPage() {
    Press(QStringLiteral("fit_page"), true);
    Press(QStringLiteral("fit_width_page"), false);
    // Released before Zoom, since LayoutPages leaves the fit buttons alone while two pages are
    // shown. It then presses "one_page" itself.
    Press(QStringLiteral("two_page"), false);
    SetZoomIndex(kFitPage);
    Zoom();
}

// Works like FitPage, but only the width decides the scale, so a tall page may need scrolling.
void TfrmPreviewForm::FitWidth() {
    Press(QStringLiteral("fit_page"), false);
    Press(QStringLiteral("fit_width_page"), true);
    Press(QStringLiteral("two_page"), false);
    SetZoomIndex(kFitWidth);
    Zoom();
}

void TfrmPreviewForm::TogglePrintZoom() {
    printZoom = !printZoom;
    Press(QStringLiteral("print_zoom"), printZoom);
    // "zoom_page" stays down whether the print zoom is on or off, so switching it off leaves
    // clicks that zoom the screen.
    Press(QStringLiteral("zoom_page"), true);
    Press(QStringLiteral("move_page"), false);
    SetCursors(QStringLiteral("ZOOM"));
}

void TfrmPreviewForm::TogglePageNumbers() {
    pageNumbers = !pageNumbers;
    Press(QStringLiteral("num_page"), pageNumbers);
    // The number is drawn into the recorded pages, so a repaint alone would not add or remove it.
    RenderPages();
    ShowPage(currentPage);
    UpdateNavigation();
}

void TfrmPreviewForm::ToggleOrientation() {
    // The command does nothing when the toolbar has no orientation button, even if it arrives
    // another way.
    if (Button(QStringLiteral("orient_page")) == nullptr) {
        return;
    }
    landscape = !landscape;
    pages.SetOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Read back from the pages, so the flag and the button show the orientation actually in force
    // and not just the one asked for.
    landscape = pages.Orientation() == QPageLayout::Landscape;
    Press(QStringLiteral("orient_page"), landscape);
    // After a cancel the layout, page list and navigation are not refreshed.
    if (RenderPages()) {
        return;
    }
    LayoutPages();
    ShowPage(currentPage);
    UpdateNavigation();
}

// ---- printing ----

bool TfrmPreviewForm::FollowPrinterPaper(const QPageLayout &chosen) {
    QPageLayout layout = pages.Layout();
    // Only paper size and orientation are compared; a difference in margins alone does not cause a
    // new rendering.
    if (chosen.pageSize().isEquivalentTo(layout.pageSize()) &&
        chosen.orientation() == layout.orientation()) {
        return false;
    }
    layout.setPageSize(chosen.pageSize());
    layout.setOrientation(chosen.orientation());
    pages.SetLayout(layout);
    // The flag follows the dialog's choice, so the next ToggleOrientation turns away from it.
    landscape = layout.orientation() == QPageLayout::Landscape;
    Press(QStringLiteral("orient_page"), landscape);
    if (RenderPages()) {
        return false;
    }
    LayoutPages();
    ShowPage(currentPage);
    UpdateNavigation();
    return true;
}

// Prints the given page indexes without a print dialog, on a printer that lives until the job has
// ended.
void TfrmPreviewForm::PrintChosenPages(const QList<int> &indexes) {
    if (NoPrinter(QStringLiteral("Принтер не найден"))) {
        return;
    }
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    if (printer == nullptr) {
        return;
    }
    PrintOn(*printer, indexes);
}

// The job holds references to local variables and error is read right after it, so RunJob must be
// finished with the job when it returns.
void TfrmPreviewForm::PrintOn(QPrinter &printer, const QList<int> &indexes) {
    QString error;
    TPrnStatusForm status(this);
    status.RunJob([&](const TPrintProgress &progress) {
        return PrintToPrinter(pages, printer, indexes, progress, &error);
    });
    if (!error.isEmpty()) {
        ShowMessage(error);
    }
}

// The PDF printer setting prints at once: a print dialog would pick a
// system printer over it.
void TfrmPreviewForm::PrintAll() {
    if (!GetPdfPrinterFile().isEmpty()) {
        PrintChosenPages(ChoosePages(pages.PageCount(), TPageChoice::All));
        return;
    }
    if (NoPrinter(QStringLiteral("Принтер не найден"))) {
        return;
    }
    const std::unique_ptr<QPrinter> printer = MakeProgramPrinter();
    if (printer == nullptr) {
        return;
    }
    // The dialog opens with the paper and orientation of the preview.
    printer->setPageLayout(pages.Layout());
    QPrintDialog dialog(printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // At least 1, so the range stays valid for a document without pages.
    dialog.setMinMax(1, std::max(pages.PageCount(), 1));
    dialog.setFromTo(1, std::max(pages.PageCount(), 1));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // This may render the pages again and change their count, so the indexes below are chosen only
    // afterwards.
    FollowPrinterPaper(printer->pageLayout());
    const QList<int> indexes = printer->printRange() == QPrinter::PageRange
                                   ? PagesOfRanges(printer->pageRanges(), pages.PageCount())
                                   : ChoosePages(pages.PageCount(), TPageChoice::All);
    PrintOn(*printer, indexes);
}

// Bound to the command "print_event".
void TfrmPreviewForm::PrintEvenPages() {
    PrintChosenPages(ChoosePages(pages.PageCount(), TPageChoice::Even));
}

// Bound to the command "print_no_event".
void TfrmPreviewForm::PrintOddPages() {
    PrintChosenPages(ChoosePages(pages.PageCount(), TPageChoice::Odd));
}

// A file that cannot be written is said so; the preview stays open.
void TfrmPreviewForm::SaveAsPdf() {
    // An unset AskPdfName counts as a cancelled dialog.
    const QString path = AskPdfName ? AskPdfName() : QString();
    if (path.isEmpty()) {
        return;
    }
    QString error;
    TPrnStatusForm status(this);
    status.RunJob([&](const TPrintProgress &progress) {
        // The file takes every recorded page, whatever page is on screen.
        return WritePdfFile(pages, path, ChoosePages(pages.PageCount(), TPageChoice::All), progress,
                            &error);
    });
    if (!error.isEmpty()) {
        ShowMessage(error);
    }
}

// ---- the mouse on page 1 ----

void TfrmPreviewForm::MousePress(QMouseEvent *event) {
    // The print zoom comes first because "zoom_page" is down as well while it is on.
    if (printZoom && Button(QStringLiteral("print_zoom")) != nullptr) {
        ClickPrintZoom(event->button());
    } else if (IsDown(QStringLiteral("zoom_page"))) {
        ClickZoom(event);
    } else if (IsDown(QStringLiteral("move_page"))) {
        // The point is kept in the coordinates of page 1, and MouseMove measures against it.
        dragOrigin = event->position().toPoint();
        dragging = true;
    }
}

void TfrmPreviewForm::MouseMove(QMouseEvent *event) {
    if (!dragging || scrollBox == nullptr) {
        return;
    }
    const QPoint at = event->position().toPoint();
    QScrollBar *h = scrollBox->horizontalScrollBar();
    QScrollBar *v = scrollBox->verticalScrollBar();
    // The page moves under the mouse, so dragOrigin stays fixed during the drag. Pressed at 100
    // and now at 90, the bar goes 10 further, the page shifts left by 10 and the mouse is over
    // point 100 again.
    h->setValue(h->value() + dragOrigin.x() - at.x());
    v->setValue(v->value() + dragOrigin.y() - at.y());
}

void TfrmPreviewForm::MouseRelease(QMouseEvent *) {
    dragging = false;
}

// The printed size stays between 50 % and 150 %, a step of 1.25 at a time.
void TfrmPreviewForm::ClickPrintZoom(Qt::MouseButton button) {
    // A reference into pages, so the change is already in force when RenderPages runs.
    double &printScale = pages.PrintScale;
    bool changed = false;
    // A larger PrintScale prints smaller: a right click takes 1.0 to 1.25, which is 80 %. The
    // limit is tested on the size before the step.
    if (button == Qt::RightButton && 100 / printScale > 50) {
        printScale *= kZoomStep;
        changed = true;
    } else if (button == Qt::LeftButton && 100 / printScale < 150) {
        printScale /= kZoomStep;
        changed = true;
    }
    if (changed) {
        // The print scale goes into the recorded pages, so they are made again, and ShowPage then
        // brings the page index into the new count.
        RenderPages();
        UpdateNavigation();
        ShowPage(currentPage);
    }
    ShowPrintZoomLabel();
}

void TfrmPreviewForm::ClickZoom(QMouseEvent *event) {
    // Taken before LayoutPages resizes the panel; the click position belongs to this old size.
    const QSize old = page1->size();
    const QPointF at = event->position();
    if (event->buttons().testFlag(Qt::LeftButton) && scale < 20) {
        scale *= kZoomStep;
    } else if (event->buttons().testFlag(Qt::RightButton) && scale > 0.1) {
        scale /= kZoomStep;
    }
    // With a fit or fixed entry still chosen, LayoutPages would overwrite the scale just set.
    SetZoomIndex(kManual);
    LayoutPages();
    // The old size is a divisor below, so an empty panel must end here.
    if (scrollBox == nullptr || old.isEmpty()) {
        return;
    }
    const QSize now = page1->size();
    // Carries the clicked point over to the new size: 100 on a page 400 wide becomes 125 when it
    // grows to 500.
    const int x = int(now.width() * at.x() / old.width());
    const int y = int(now.height() * at.y() / old.height());
    const QSize view = scrollBox->viewport()->size();
    // Brings that point to the middle of the view. The scroll bars hold the value within their
    // range, so a point near the edge ends up off centre.
    scrollBox->horizontalScrollBar()->setValue(page1->x() + x - view.width() / 2);
    scrollBox->verticalScrollBar()->setValue(page1->y() + y - view.height() / 2);
}
