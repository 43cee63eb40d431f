#include "uHistory.h"

#include "skCommand.h"
#include "skEditBox.h"
#include "skItemView.h"
#include "skListView.h"
#include "skUseStract.h"
#include "skValues.h"
#include "uFavorites.h"
#include "uHooks.h"
#include "uIniFiles.h"
#include "uMain.h"
#include "uUtils.h"

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_history.txt");

} // namespace

TfrmHistory::TfrmHistory(TfrmMain &owner) : TSkForm(&owner), main(owner) {
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("История"));
    HistoryStruct = std::make_unique<TSkStract>(this, QStringLiteral("struct_history.txt"));
    HistoryStruct->OnAction = [this](const RHelpAction &request) { DoHistoryAction(request); };
    HistoryStruct->OnMakeObject = [this](QWidget *parent, const QString &name, const QStringList &,
                                         const QString &type) {
        MakeHistoryObject(parent, name, type);
    };
    try {
        HistoryStruct->LoadStruct();
    } catch (...) {
        main.AppException(this, std::current_exception());
    }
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
        ShowMessage(QStringLiteral("Неизвестный контрол:") + name);
        return;
    }
    auto *list = new TSkListView(parent);
    list->setObjectName(name);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    KeepSelectionVisible(list);
    HistoryView = list;
    list->LoadList(kColumnsFile);
    HistoryStruct->SetProperty(list, name, true, type);
    const TPakIniFile &description = HistoryStruct->Description();
    ApplyAnchorText(list, description.ReadString(name, QStringLiteral("anchor"), {}));
    const QString color = description.ReadString(name, QStringLiteral("color_select"), {});
    if (!color.isEmpty()) {
        list->SetSelectColor(ParseColor(color));
    }
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { GoHistoryEntry(); });
}

void TfrmHistory::DoHistoryAction(const RHelpAction &request) {
    const TSkCommand parsed(request.Action);
    if (parsed.Count() == 0) {
        return;
    }
    const QString &name = parsed.Commands().first().Name;
    if (name == u"find_text") {
        FindHistoryText();
    } else {
        ShowMessage(name);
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
