#pragma once

// The print preview ("Предварительный просмотр", "struct_print.txt"): the
// document rendered into recorded pages, one or two of them shown at a zoom
// inside the described scroll box "ScrollBox", and printed whole, by a range,
// by odd or even pages, or saved as a PDF file. The toolbar's buttons and
// lists are found by the first "*"-field of their action; each is optional.

#include "skForm.h"
#include "uMetafilePrinter.h"
#include "uPrintOutput.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QMouseEvent;
class QPrinter;
class QTextDocument;
class TPreviewPage;
class TSkComboBox;
class TSkLabel;
class TSkScrollBox;
class TSkSpeedButton;
class TSkStract;
struct RHelpAction;

class TfrmPreviewForm final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window and renders the document in the status window;
    // *cancelled tells whether the user cancelled that rendering. The
    // document must outlive the window.
    TfrmPreviewForm(QWidget *owner, const QTextDocument &document, bool *cancelled);
    ~TfrmPreviewForm() override;
    Q_DISABLE_COPY_MOVE(TfrmPreviewForm)

    // Asks where "Сохранить в PDF" writes; empty: the user cancelled.
    std::function<QString()> AskPdfName;

    // What the tests look at.
    TSkStract *PreviewStruct() const { return previewStruct; }
    const TMetafilePrinter &Pages() const { return pages; }
    int CurrentPage() const { return currentPage; }
    double Scale() const { return scale; }
    double PrintScale() const { return pages.PrintScale; }
    TPreviewPage *PagePanel(int i) const { return i == 0 ? page1 : page2; }
    TSkSpeedButton *Button(const QString &action) const;
    TSkComboBox *ZoomList() const;
    TSkComboBox *PageList() const;

    // The commands the description's actions bring ("zoom", "next_page",
    // ...); any other is ignored.
    void HandlePreviewAction(const RHelpAction &request);
    void RunCommand(const QString &command);
    // Shows page n (from 0), clamped to the pages there are.
    void ShowPage(int n);
    void LayoutPages();
    // Makes the pages again for paper or an orientation the print dialog
    // chose; false when nothing changed or the user cancelled the rendering.
    bool FollowPrinterPaper(const QPageLayout &chosen);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using TCommand = void (TfrmPreviewForm::*)();
    static const QHash<QString, TCommand> &Commands();

    void MakePagePanels();
    void FindControls();
    void SetUpControls();
    bool RenderPages();
    void UpdateNavigation();
    void Press(const QString &action, bool down) const;
    bool IsDown(const QString &action) const;
    void SetZoomIndex(int index);
    int ZoomIndex() const;
    void SetCursors(const QString &cursorName);
    void ShowZoomLabel();
    void ShowPrintZoomLabel();
    void RepaintPages();

    void SelectPage();
    void Zoom();
    void PrintAll();
    void ToggleOrientation();
    void FirstPage();
    void PrevPage();
    void NextPage();
    void LastPage();
    void GoToPage();
    void ZoomMode();
    void MoveMode();
    void OnePage();
    void TwoPages();
    void FitPage();
    void FitWidth();
    void TogglePrintZoom();
    void TogglePageNumbers();
    void PrintEvenPages();
    void PrintOddPages();
    void SaveAsPdf();

    void PrintChosenPages(const QList<int> &indexes);
    // One job in a status window; a failure is said.
    void PrintOn(QPrinter &printer, const QList<int> &indexes);
    void MousePress(QMouseEvent *event);
    void MouseMove(QMouseEvent *event);
    void MouseRelease(QMouseEvent *event);
    void ClickPrintZoom(Qt::MouseButton button);
    void ClickZoom(QMouseEvent *event);

    const QTextDocument &document;
    TSkStract *previewStruct = nullptr; // a Qt child; the destructor ends it first
    TMetafilePrinter pages;
    QPointer<TSkScrollBox> scrollBox;
    QWidget *desk = nullptr; // inside the scroll box, owned there
    TPreviewPage *page1 = nullptr;
    TPreviewPage *page2 = nullptr;
    QHash<QString, QPointer<TSkSpeedButton>> buttons; // by the first field of their action
    QPointer<TSkComboBox> zoomList;
    QPointer<TSkComboBox> pageList;
    QPointer<TSkLabel> numberLabel;
    QPointer<TSkLabel> zoomLabel;
    QPointer<TSkLabel> printZoomLabel;
    QString numberTemplate;
    QString zoomTemplate;
    QString printZoomTemplate;
    bool printZoom = false;   // clicks change the printed size
    bool pageNumbers = false; // every page carries its number
    bool landscape = false;   // the orientation the button last asked for
    int currentPage = 0;
    double scale = 1.0; // 1.0: a page at its physical size on the screen
    QPoint dragOrigin;
    bool dragging = false;
};
