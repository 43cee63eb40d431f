#include "skHtmlCommands.h"

#include "skForm.h"
#include "skHTML.h"
#include "skObjectLists.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uUtils.h"

namespace {

// The pane named by parameter 1 while it is shown; none otherwise.
TSkHtml *VisiblePane(const RCommandCall &call) {
    TSkHtml *pane = call.stract.GetHtml(call.p1);
    return pane != nullptr && pane->isVisible() ? pane : nullptr;
}

// Positions count back from the newest page (0): back is one more. The
// linked tree follows the page shown.
template <int Step> void HtmlStep(const RCommandCall &call) {
    if (TSkHtml *pane = VisiblePane(call)) {
        pane->SetHistoryIndex(pane->HistoryIndex() + Step);
        pane->SyncTree(pane->CurrentFile());
    }
}

void HtmlCopy(const RCommandCall &call) {
    if (TSkHtml *pane = VisiblePane(call)) {
        pane->copy();
    }
}

void HtmlSelectAll(const RCommandCall &call) {
    if (TSkHtml *pane = VisiblePane(call)) {
        pane->setFocus();
        pane->selectAll();
    }
}

void HtmlLoad(const RCommandCall &call) {
    if (TSkHtml *pane = call.stract.GetHtml(call.p1)) {
        pane->SyncTree(call.p2);
        pane->LoadHtmlFile(call.p2);
    }
}

void HtmlGoTop(const RCommandCall &call) {
    if (TSkHtml *pane = call.stract.GetHtml(call.p1)) {
        pane->SetVertPos(0);
    }
}

void HtmlGoHistory(const RCommandCall &call) {
    if (TSkHtml *pane = call.stract.GetHtml(call.p1)) {
        pane->SetHistoryIndex(StrToInt(call.p2));
    }
}

// The pane or HTML table (a pane too) named by parameter 1.
TSkHtml *PrintedPane(const RCommandCall &call) {
    {
        const TQuietErrors quiet(call.stract);
        if (TSkHtml *pane = call.stract.GetHtml(call.p1)) {
            return pane;
        }
    }
    return qobject_cast<TSkHtml *>(call.stract.GetComponent(call.p1, TKind::HtmlGrid));
}

// The page shown, printed through the print dialog or previewed over the
// window that asked; pictures come from the pane, which reads the archive.
void HtmlPrint(const RCommandCall &call) {
    if (TSkHtml *pane = PrintedPane(call)) {
        PrintWithDialog(*pane->document());
    }
}

void HtmlPreview(const RCommandCall &call) {
    if (TSkHtml *pane = PrintedPane(call)) {
        ShowPrintPreview(call.stract.Window(), *pane->document());
    }
}

} // namespace

void AddHtmlCommands(TCommandTable &table) {
    table.insert(QStringLiteral("html_back"), HtmlStep<1>);
    table.insert(QStringLiteral("html_forward"), HtmlStep<-1>);
    table.insert(QStringLiteral("html_copy"), HtmlCopy);
    table.insert(QStringLiteral("html_sel_all"), HtmlSelectAll);
    table.insert(QStringLiteral("html_load"), HtmlLoad);
    table.insert(QStringLiteral("html_go_top"), HtmlGoTop);
    table.insert(QStringLiteral("html_go_history"), HtmlGoHistory);
    table.insert(QStringLiteral("html_print"), HtmlPrint);
    table.insert(QStringLiteral("html_preview"), HtmlPreview);
}
