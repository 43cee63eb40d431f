#include "uHistory.h"

#include "skCommand.h"
#include "skEditBox.h"
#include "skListView.h"
#include "skUseStract.h"
#include "uDescribedWindow.h"
#include "uFavorites.h"
#include "uHooks.h"
#include "uMain.h"

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_history.txt");

} // namespace

TfrmHistory::TfrmHistory(TfrmMain &owner) : TSkForm(&owner), main(owner) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("История"));
    HistoryStruct = std::make_unique<TSkStract>(this, QStringLiteral("struct_history.txt"));
    LoadWindowStruct(
        *HistoryStruct, main, this,
        [this](const RHelpAction &request) { DoHistoryAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeHistoryObject(parent, name, type);
        });
    HistoryStruct->Activate();
    const TQuietErrors quiet(*HistoryStruct);
    FastFindEdit = HistoryStruct->GetEditBox(QStringLiteral("ed_fast_find"));
    if (FastFindEdit != nullptr) {
        FastFindEdit->FireEveryKey = true;
    }
}

TfrmHistory::~TfrmHistory() {
    delete HistoryView;
    HistoryStruct.reset();
}

void TfrmHistory::MakeHistoryObject(QWidget *parent, const QString &name, const QString &type) {
    if (type != u"list_view") {
        ReportUnknownObject(name);
        return;
    }
    TSkListView *list = MakeReadOnlyList(parent, name);
    HistoryView = list;
    list->LoadList(kColumnsFile);
    ApplySection(*HistoryStruct, list, name, type);
    ApplySelectColor(*HistoryStruct, list, name);
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { GoHistoryEntry(); });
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
    if (HistoryView == nullptr) {
        return;
    }
    HistoryView->ClearRows(false);
    for (const QString &entry : main.HistoryList) {
        HistoryView->AddRow(FavoriteCaption(entry), FavoritePath(entry), 0);
    }
}

void TfrmHistory::FindHistoryText() {
    if (FastFindEdit == nullptr || HistoryView == nullptr) {
        return;
    }
    if (QTreeWidgetItem *row = HistoryView->FindByCaptionPrefix(FastFindEdit->text(), 0)) {
        HistoryView->setCurrentItem(row);
        HistoryView->scrollToItem(row);
    }
}

void TfrmHistory::GoHistoryEntry() {
    if (HistoryView == nullptr || HistoryView->selectedItems().isEmpty()) {
        return;
    }
    main.GoFavorite(HistoryView->GetSelectedKey() + QStringLiteral(".;"));
    main.HistoryCurrent = HistoryView->SelectedIndex();
    close();
}
