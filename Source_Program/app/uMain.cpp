#include "uMain.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skAlign.h"
#include "skCommand.h"
#include "skItemView.h"
#include "skListView.h"
#include "skPanel.h"
#include "skPopMenu.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uApplication.h"
#include "uCallouts.h"
#include "uCatalog.h"
#include "uDescribedWindow.h"
#include "uErrorLog.h"
#include "uFavorites.h"
#include "uFind.h"
#include "uHistory.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_det.txt");

// Set on a tree item once its children have been read.
constexpr int kLoadedRole = Qt::UserRole + 1;

} // namespace

TfrmMain::TfrmMain(const QString &folder, QWidget *owner)
    : TSkForm(owner), programFolder(AddTrailingBackslash(folder)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Автозапчасти"));
    InfoSwitch = QCoreApplication::arguments().value(1) == u"/info";
    if (TApplication *app = TApplication::Instance()) {
        app->SetExceptionHandler([this](QObject *receiver, const std::exception_ptr &error) {
            AppException(receiver, error);
        });
    }
    QDir::setCurrent(ToNativePath(programFolder));
    OpenArchive(programFolder + QStringLiteral("interface.dat"));

    MainStruct = std::make_unique<TSkStract>(this, QStringLiteral("struct_main.txt"));
    LoadDescription(*MainStruct);
    WorkStruct = std::make_unique<TSkStract>(this, QStringLiteral("struct_work.txt"));
    LoadDescription(*WorkStruct);

    CalloutPanel = WorkStruct->GetPanel(QStringLiteral("panel_image_center"));
    ScrollBox = WorkStruct->GetScrollBox(QStringLiteral("scroll"));
    const QString favoritesName = Constant(QStringLiteral("listfavorefile"));
    if (!favoritesName.isEmpty()) {
        favoritesFile = FavoritesFile(favoritesName);
        FavoriteList = LoadFavorites(favoritesFile);
    }
    FavoritesMenu = new TSkPopMenu(this);
    connect(FavoritesMenu, &TSkPopMenu::ItemClicked, this,
            [this](TSkItem *item) { WorkStruct->ObjectClick(item); });
    FindWindow = new TfrmFind(*this);
    HistoryWindow = new TfrmHistory(*this);
    MainStruct->Activate();
    ShowAddOnButtons();
}

TfrmMain::~TfrmMain() {
    if (TApplication *app = TApplication::Instance()) {
        app->SetExceptionHandler({});
    }
    delete FindWindow;
    delete HistoryWindow;
    delete AssemblyTree;
    delete PartsList;
    WorkStruct.reset();
    MainStruct.reset();
    CloseArchive();
}

// Both descriptions go through the same handlers. A value that does not
// convert ends the loading of that description; it is logged and the
// window goes on with what was built.
void TfrmMain::LoadDescription(TSkStract &stract) {
    LoadWindowStruct(
        stract, *this, this, [this](const RHelpAction &request) { DoMainAction(request); },
        [this, &stract](QWidget *parent, const QString &name, const QString &type) {
            MakeAppObject(stract, parent, name, type);
        });
}

void TfrmMain::ShowAddOnButtons() {
    const bool addOn = !FindDiskFolder(programFolder + QStringLiteral("add")).isEmpty();
    for (TSkStract *stract : {MainStruct.get(), WorkStruct.get()}) {
        const TQuietErrors quiet(*stract);
        if (TSkSpeedButton *button = stract->GetSpButton(QStringLiteral("but_add_1"))) {
            button->setVisible(addOn);
        }
    }
}

// ---- objects the window makes itself ----

// The keys go through the description that holds the section, so that the
// objects can live on either page.
void TfrmMain::MakeAppObject(TSkStract &stract, QWidget *parent, const QString &name,
                             const QString &type) {
    QWidget *made = nullptr;
    if (type == u"tree_view") {
        auto *tree = new TSkTreeEx(parent);
        tree->setObjectName(name);
        AssemblyTree = tree;
        made = tree;
    } else if (type == u"list_view") {
        TSkListView *list = MakeReadOnlyList(parent, name);
        list->CheckBoxes = true;
        list->setAlternatingRowColors(true);
        PartsList = list;
        made = list;
    } else if (type == u"paint_box") {
        auto *picture = new QLabel(parent);
        picture->setObjectName(name);
        picture->setGeometry(0, 0, 800, 300);
        picture->hide();
        Picture = picture;
        made = picture;
    } else {
        ReportUnknownObject(name);
        return;
    }
    ApplySection(stract, made, name, type);
    if (made == AssemblyTree) {
        AssemblyTree->SetExpandingHandler([this](QTreeWidgetItem *item) { TreeExpanding(item); });
        connect(AssemblyTree, &TSkTreeEx::Clicked, this, [this] { ShowAssembly(); });
        AssemblyTree->SetShowButtons(true);
        FillTree();
    } else if (made == PartsList) {
        ApplySelectColor(stract, PartsList, name);
        connect(PartsList, &TSkListView::RowSelectionChanged, this,
                [this](QTreeWidgetItem *row, bool selected) { ListSelect(row, selected); });
    }
}

// ---- the tree ----

QString FormConstant(const TSkForm &form, const QString &name) {
    const QString wanted = Cp1251Upper(name);
    for (const QString &line : form.Constants) {
        QString value = line;
        if (Cp1251Upper(SplitFirst(value, QStringLiteral("="))) == wanted) {
            return value;
        }
    }
    return {};
}

QString TfrmMain::Constant(const QString &name) const {
    return FormConstant(*this, name);
}

int32_t TfrmMain::ItemId(const QTreeWidgetItem *item) {
    const std::optional<TSkTreeEx::TData> record = TSkTreeEx::Record(item);
    return record ? record->ItemKey.toInt() : 0;
}

QTreeWidgetItem *TfrmMain::AddAssemblyItem(QTreeWidgetItem *parent, int32_t id,
                                           const QString &caption, bool hasChildren) {
    QTreeWidgetItem *item = AssemblyTree->AddItem(parent, caption, QString::number(id));
    item->setData(0, kLoadedRole, false);
    if (hasChildren) {
        AssemblyTree->AddItem(item, Constant(QStringLiteral("stree_load_child")), QString());
    }
    return item;
}

// A model number that does not convert leaves the tree empty; the error is
// logged and the description goes on loading. No update lock here: the
// window paints nothing while its description loads, and a lock taken now
// would keep the tree's painting off for good.
void TfrmMain::FillTree() {
    try {
        SelectedModel = StrToInt(Constant(QStringLiteral("iselect_model")));
        LoadModel(SelectedModel);
        AssemblyTree->clear();
        for (const RAssemblyItem &assembly : ReadChildAssemblies(0)) {
            AddAssemblyItem(nullptr, assembly.Id, assembly.Caption, assembly.HasChildren);
        }
    } catch (...) {
        AppException(AssemblyTree, std::current_exception());
    }
}

void TfrmMain::TreeExpanding(QTreeWidgetItem *item) {
    if (item->data(0, kLoadedRole).toBool()) {
        return;
    }
    item->setData(0, kLoadedRole, true);
    const TUpdateLock lock(AssemblyTree);
    qDeleteAll(item->takeChildren());
    for (const RAssemblyItem &assembly : ReadChildAssemblies(ItemId(item))) {
        AddAssemblyItem(item, assembly.Id, assembly.Caption, assembly.HasChildren);
    }
}

// Without recursion: a damaged tree file may nest very deeply.
void TfrmMain::ExpandWithDescendants(QTreeWidgetItem *item) {
    QList<QTreeWidgetItem *> pending{item};
    while (!pending.isEmpty()) {
        QTreeWidgetItem *next = pending.takeLast();
        next->setExpanded(true); // reads its children first
        for (int i = next->childCount() - 1; i >= 0; --i) {
            pending.append(next->child(i));
        }
    }
}

void TfrmMain::SelectTopAssembly(const QString &text) {
    AssemblyTree->collapseAll();
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty()) {
        return;
    }
    if (QTreeWidgetItem *item = FindItem(StrToInt(trimmed))) {
        ExpandWithDescendants(item);
        AssemblyTree->SelectItem(item);
        WorkStruct->Activate();
    }
}

QTreeWidgetItem *TfrmMain::FindItem(int32_t id) const {
    if (AssemblyTree == nullptr) {
        return nullptr;
    }
    return AssemblyTree->FindNode([id](const QTreeWidgetItem *item) { return ItemId(item) == id; });
}

// ---- the assembly shown ----

TSkSpeedButton *TfrmMain::WorkButton(const QString &name) const {
    const TQuietErrors quiet(*WorkStruct);
    return WorkStruct->GetSpButton(name);
}

void TfrmMain::EnableWorkButton(const QString &name, bool enabled) const {
    if (TSkSpeedButton *button = WorkButton(name)) {
        button->setEnabled(enabled);
    }
}

void TfrmMain::ShowAssembly() {
    if (AssemblyTree == nullptr || PartsList == nullptr || Picture == nullptr ||
        CalloutPanel == nullptr) {
        return;
    }
    EnableWorkButton(QStringLiteral("but_print"), false);
    const bool focused = AssemblyTree->hasFocus();
    AssemblyTree->setEnabled(false);
    const auto enableTree = qScopeGuard([this, focused] {
        AssemblyTree->setEnabled(true);
        if (focused) {
            AssemblyTree->setFocus();
        }
    });
    CalloutPanel->hide();
    PartsList->ClearRows(false);
    QTreeWidgetItem *item = AssemblyTree->selectedItems().value(0);
    if (item == nullptr) {
        return;
    }
    const int32_t id = ItemId(item);
    if (InfoSwitch) {
        ShowMessage(QString::number(id));
    }
    if (id == 0) {
        return;
    }
    const RAssemblyContent content = ReadAssemblyContent(id);
    if (content.Picture != 0) {
        ShowPicture(content.Picture, item->childCount() == 0);
    } else {
        HidePicture();
    }
    if (content.PartsList != 0) {
        {
            const TUpdateLock lock(PartsList);
            PartsList->ClearRows(true);
            PartsList->LoadList(kColumnsFile);
            for (int32_t part : SelectPartsList(content.PartsList)) {
                AddPartRow(part);
            }
        }
        PartsList->FitLastColumn();
        PartsList->viewport()->update();
        if (QTreeWidgetItem *top = PartsList->topLevelItem(0)) {
            PartsList->setCurrentItem(top);
            ListSelect(top, true);
        }
        RecordVisit(id, item->text(0));
    }
    CalloutPanel->show();
    EnableWorkButton(QStringLiteral("but_print"), !Picture->isHidden());
}

void TfrmMain::AddPartRow(int32_t part) {
    const std::optional<RPartRow> row = ReadPartRow(part);
    if (!row) {
        return;
    }
    QTreeWidgetItem *item = PartsList->AddRow(row->Label, QString(), part);
    if (row->HasInfo) {
        item->setCheckState(0, Qt::Checked);
    }
    item->setText(1, row->Number);
    item->setText(2, row->Name);
    item->setText(3, row->Remark);
}

void TfrmMain::RecordVisit(int32_t id, const QString &caption) {
    const QString entry = QString::number(id) + u';' + caption;
    if (!HistoryList.contains(entry)) {
        HistoryList.append(entry);
    }
    if (HistoryList.size() < 2) {
        EnableWorkButton(QStringLiteral("but_history"), false);
        return;
    }
    EnableWorkButton(QStringLiteral("but_history"), true);
    HistoryCurrent = static_cast<int>(HistoryList.indexOf(entry));
    EnableWorkButton(QStringLiteral("but_prev"), HistoryCurrent >= 1);
    EnableWorkButton(QStringLiteral("but_next"), HistoryCurrent < HistoryList.size() - 1);
}

// ---- the picture and its marks ----

void TfrmMain::ClearMarks() {
    for (const QPointer<TSkSpeedButton> &mark : CalloutButtons) {
        delete mark.data();
    }
    CalloutButtons.clear();
}

// An assembly whose picture cannot be shown shows none: neither the image
// nor the marks of the assembly shown before stay on screen.
void TfrmMain::HidePicture() {
    ClearMarks();
    Picture->clear();
    Picture->hide();
}

void TfrmMain::ShowPicture(int32_t picture, bool marksWanted) {
    ClearMarks();
    const std::optional<RPictureContent> content = ReadPicture(picture, marksWanted);
    if (!content) {
        HidePicture();
        return;
    }
    Picture->setPixmap(QPixmap::fromImage(content->Image));
    SetControlBounds(Picture, QRect(QPoint(0, 0), content->Image.size()));
    Picture->show();
    SetControlBounds(CalloutPanel, QRect(CalloutPanel->pos(), Picture->size()));
    for (const RCallout &callout : DistinctCallouts(content->Callouts)) {
        TSkSpeedButton *mark = MakeMark(CalloutPanel, callout);
        connect(mark, &QToolButton::clicked, this, [this, mark] { CalloutClick(mark); });
        CalloutButtons.append(mark);
    }
}

void TfrmMain::ListSelect(QTreeWidgetItem *, bool selected) {
    if (!selected || !SyncEnabled) {
        return;
    }
    SyncEnabled = false;
    const auto resume = qScopeGuard([this] { SyncEnabled = true; });
    if (QTreeWidgetItem *row = PartsList->selectedItems().value(0)) {
        HighlightCallouts(row->text(0));
    }
}

void TfrmMain::HighlightCallouts(const QString &label) {
    const QString wanted = TrimBlanks(label);
    for (const QPointer<TSkSpeedButton> &mark : CalloutButtons) {
        if (mark == nullptr) {
            continue;
        }
        const bool equal = TSkTreeEx::SameLatinText(TrimBlanks(MarkLabel(mark)), wanted);
        if (equal && !IsMarkHighlighted(mark)) {
            SetMarkHighlighted(mark, true);
            if (ScrollBox != nullptr) {
                ScrollBox->ensureWidgetVisible(mark);
            }
        } else if (!equal && IsMarkHighlighted(mark)) {
            SetMarkHighlighted(mark, false);
        }
    }
}

void TfrmMain::CalloutClick(TSkSpeedButton *mark) {
    if (!SyncEnabled) {
        return;
    }
    SyncEnabled = false;
    const auto resume = qScopeGuard([this] { SyncEnabled = true; });
    const QString label = MarkLabel(mark);
    {
        const TUpdateLock lock(PartsList);
        for (int i = 0; i < PartsList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = PartsList->topLevelItem(i);
            if (TSkTreeEx::SameLatinText(row->text(0), label)) {
                PartsList->setCurrentItem(row);
                PartsList->scrollToItem(row);
                break;
            }
        }
    }
    PartsList->viewport()->update();
    HighlightCallouts(label);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// ---- actions ----

const QHash<QString, TfrmMain::TMainHandler> &TfrmMain::ActionHandlers() {
    static const QHash<QString, TMainHandler> handlers = {
        {QStringLiteral("go_main"), &TfrmMain::GoMain},
        {QStringLiteral("orvelo"), &TfrmMain::GoAssembly},
        {QStringLiteral("favore_go"), &TfrmMain::FavoriteGo},
        {QStringLiteral("favore_del"), &TfrmMain::FavoriteDelete},
        {QStringLiteral("show_favore"), &TfrmMain::FavoritesGoMenu},
        {QStringLiteral("show_favore_del"), &TfrmMain::FavoritesDeleteMenu},
        {QStringLiteral("add_favore"), &TfrmMain::FavoriteAdd},
        {QStringLiteral("show_find"), &TfrmMain::ShowFind},
        {QStringLiteral("hitory_next"), &TfrmMain::HistoryNext},
        {QStringLiteral("hitory_prev"), &TfrmMain::HistoryPrev},
        {QStringLiteral("show_hitory"), &TfrmMain::ShowHistory},
    };
    return handlers;
}

void TfrmMain::DoMainAction(const RHelpAction &request) {
    const std::optional<RCommand> command = FirstCommand(request.Action);
    if (!command) {
        return;
    }
    if (const TMainHandler handler = ActionHandlers().value(command->Name)) {
        (this->*handler)(*command, request);
    } else {
        ShowMessage(command->Name);
    }
}

void TfrmMain::GoMain(const RCommand &, const RHelpAction &) {
    MainStruct->Activate();
}

void TfrmMain::GoAssembly(const RCommand &command, const RHelpAction &) {
    if (AssemblyTree != nullptr) {
        SelectTopAssembly(GetParam(command.ParamList, 1));
    }
}

// A favourite entry travels whole as the command's parameter text: its
// caption may hold "*" itself.
void TfrmMain::FavoriteGo(const RCommand &command, const RHelpAction &) {
    GoFavorite(command.Params);
}

void TfrmMain::FavoriteDelete(const RCommand &command, const RHelpAction &) {
    DeleteFavorite(command.Params);
}

void TfrmMain::FavoritesGoMenu(const RCommand &, const RHelpAction &request) {
    ShowFavoritesMenu(QStringLiteral("favore_go"), request);
}

void TfrmMain::FavoritesDeleteMenu(const RCommand &, const RHelpAction &request) {
    ShowFavoritesMenu(QStringLiteral("favore_del"), request);
}

void TfrmMain::FavoriteAdd(const RCommand &, const RHelpAction &) {
    AddToFavorites();
}

void TfrmMain::ShowFind(const RCommand &, const RHelpAction &) {
    if (FindWindow != nullptr) {
        FindWindow->exec();
    }
}

void TfrmMain::HistoryNext(const RCommand &, const RHelpAction &) {
    GoHistory(HistoryCurrent + 1);
}

void TfrmMain::HistoryPrev(const RCommand &, const RHelpAction &) {
    GoHistory(HistoryCurrent - 1);
}

void TfrmMain::ShowHistory(const RCommand &, const RHelpAction &) {
    ShowHistoryWindow();
}

// ---- history ----

void TfrmMain::GoHistory(int index) {
    if (index < 0 || index >= HistoryList.size()) {
        return;
    }
    GoFavorite(TextBefore(HistoryList.at(index), QStringLiteral(";")) + QStringLiteral(".;"));
    HistoryCurrent = index;
}

void TfrmMain::ShowHistoryWindow() {
    if (HistoryList.isEmpty() || HistoryWindow == nullptr) {
        return;
    }
    HistoryWindow->FillHistory();
    HistoryWindow->exec();
}

// ---- favourites ----

void TfrmMain::AddToFavorites() {
    QTreeWidgetItem *item =
        AssemblyTree != nullptr ? AssemblyTree->selectedItems().value(0) : nullptr;
    if (item == nullptr) {
        return;
    }
    QList<int32_t> path;
    for (const QTreeWidgetItem *at = item; at != nullptr; at = at->parent()) {
        path.append(ItemId(at));
    }
    if (AddFavoriteEntry(FavoriteList, FavoriteEntry(path, item->text(0)))) {
        StoreFavoriteList();
    }
}

void TfrmMain::DeleteFavorite(const QString &text) {
    FavoriteList.removeOne(text);
    StoreFavoriteList();
}

void TfrmMain::StoreFavoriteList() {
    if (favoritesFile.isEmpty()) {
        return;
    }
    if (!StoreFavorites(favoritesFile, FavoriteList)) {
        WriteLog(programFolder + QStringLiteral("log"),
                 QStringLiteral("Избранное не записано: ") + favoritesFile);
    }
}

QTreeWidgetItem *TfrmMain::ResolvePath(const QString &path) {
    const QList<int32_t> ids = FavoritePathIds(path);
    // The nearest assembly of the path that is an item already ...
    qsizetype known = 0;
    QTreeWidgetItem *item = nullptr;
    for (; known < ids.size() && item == nullptr; ++known) {
        item = FindItem(ids.at(known));
    }
    if (item == nullptr) {
        return nullptr;
    }
    // ... then down from it, each level read whole before the next is found.
    for (qsizetype below = known - 2; below >= 0 && item != nullptr; --below) {
        ExpandWithDescendants(item);
        item = FindItem(ids.at(below));
    }
    return item;
}

void TfrmMain::GoFavorite(const QString &text) {
    QTreeWidgetItem *item = ResolvePath(FavoritePath(text));
    if (item == nullptr) {
        return;
    }
    AssemblyTree->SelectItem(item);
    ShowAssembly();
    WorkStruct->Activate();
}

void TfrmMain::ShowFavoritesMenu(const QString &kind, const RHelpAction &request) {
    FavoritesMenu->ClearItems();
    for (const QString &entry : std::as_const(FavoriteList)) {
        FavoritesMenu->AppendItem(FavoriteCaption(entry), kind + u'*' + entry, QString());
    }
    if (FavoritesMenu->GetCount() > 0) {
        FavoritesMenu->popup(QPoint(request.X, request.Y + request.Height));
    }
}

void TfrmMain::SelectPartRows(int32_t part) {
    if (PartsList == nullptr) {
        return;
    }
    for (int i = 0; i < PartsList->topLevelItemCount(); ++i) {
        if (PartsList->GetRowNumber(i) == part) {
            QTreeWidgetItem *row = PartsList->topLevelItem(i);
            PartsList->setCurrentItem(row);
            PartsList->scrollToItem(row);
            QCoreApplication::processEvents();
            PartsList->viewport()->update();
        }
    }
}

// ---- the error log ----

void TfrmMain::AppException(const QObject *sender, const std::exception_ptr &error) const {
    WriteLog(programFolder + QStringLiteral("log"), ExceptionMessage(sender, ExceptionText(error)));
}
