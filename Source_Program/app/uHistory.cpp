/*
 * Lists the session's history and hands the chosen entry back as an index. Loading the window
 * description calls back into MakeHistoryObject for the list, and later actions arrive through
 * DoHistoryAction. FillHistory takes a copy of the entries as rows, so it has to run again after
 * the history changes. Row order must match the session's, because GoHistoryEntry reports only a
 * position.
 */
#include "uHistory.h"

#include "skCommand.h"
#include "skEditBox.h"
#include "skListView.h"
#include "skUseStract.h"
#include "uCatalogSession.h"
#include "uFavorites.h"
#include "uHooks.h"

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_history.txt");

} // namespace

TfrmHistory::TfrmHistory(const TCatalogSession &catalogSession, const TErrorSink &onError,
                         QWidget *owner)
    : TSkForm(owner), session(catalogSession) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("История"));
    historyStruct = new TSkStract(this, QStringLiteral("struct_history.txt"));
    LoadWindowStruct(
        *historyStruct, onError, this,
        [this](const RHelpAction &request) { DoHistoryAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeHistoryObject(parent, name, type);
        });
    historyStruct->Activate();
    // A description without the box raises no error here; the pointer stays null and
    // FindHistoryText then does nothing.
    const TQuietErrors quiet(*historyStruct);
    fastFindEdit = historyStruct->GetEditBox(QStringLiteral("ed_fast_find"));
    if (fastFindEdit != nullptr) {
        fastFindEdit->FireEveryKey = true;
    }
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TfrmHistory::~TfrmHistory() {
    delete historyStruct;
}

TSkEditBox *TfrmHistory::FastFindEdit() const {
    return fastFindEdit;
}

TSkListView *TfrmHistory::HistoryView() const {
    return historyView;
}

void TfrmHistory::MakeHistoryObject(QWidget *parent, const QString &name, const QString &type) {
    TSkListView *list = MakeWindowList(*historyStruct, parent, name, type);
    // A null list means the object asked for is not one this window makes, so historyView keeps
    // its value.
    if (list == nullptr) {
        return;
    }
    historyView = list;
    list->LoadList(kColumnsFile);
    OpenRowsWith(list, this, [this] { GoHistoryEntry(); });
}

void TfrmHistory::DoHistoryAction(const RHelpAction &request) {
    const std::optional<RCommand> command = FirstCommand(request.Action);
    if (!command) {
        return;
    }
    if (command->Name == u"find_text") {
        FindHistoryText();
    } else {
        ShowMessage(command->Name);
    }
}

void TfrmHistory::FillHistory() {
    if (historyView == nullptr) {
        return;
    }
    historyView->ClearRows(false);
    for (const QString &entry : session.History()) {
        // The row's number is 0 because entries are told apart by their position here, not by a
        // number.
        historyView->AddRow(FavoriteCaption(entry), FavoritePath(entry), 0);
    }
}

// When no caption begins with the text, the mark and the scroll position stay where they were.
void TfrmHistory::FindHistoryText() {
    if (fastFindEdit == nullptr || historyView == nullptr) {
        return;
    }
    // Only the focus mark moves: the selected row stays the one to go to.
    if (QTreeWidgetItem *row = historyView->FindByCaptionPrefix(fastFindEdit->text(), 0)) {
        historyView->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        historyView->scrollToItem(row);
    }
}

void TfrmHistory::GoHistoryEntry() {
    if (historyView == nullptr || historyView->selectedItems().isEmpty()) {
        return;
    }
    // Each entry gave one row in history order, so the row's index is the entry's index; skipping
    // an entry in FillHistory would shift it.
    emit EntryChosen(historyView->SelectedIndex());
    close();
}
