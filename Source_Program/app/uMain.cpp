#include "uMain.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "skAlign.h"
#include "skCommand.h"
#include "skItemView.h"
#include "skLabel.h"
#include "skListView.h"
#include "skPanel.h"
#include "skPictureView.h"
#include "skPopMenu.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uAdverts.h"
#include "uApplication.h"
#include "uBase.h"
#include "uCallouts.h"
#include "uCatalog.h"
#include "uDescribedWindow.h"
#include "uErrorLog.h"
#include "uFavorites.h"
#include "uFind.h"
#include "uHistory.h"
#include "uHooks.h"
#include "uInfoRecords.h"
#include "uMarkHint.h"
#include "uModelSummary.h"
#include "uOrder.h"
#include "uPartMenu.h"
#include "uPartPlace.h"
#include "uPartPrint.h"
#include "uPictureStage.h"
#include "uPrintDocument.h"
#include "uUses.h"
#include "uUtils.h"
#include "uViewPic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_det.txt");

// Set on a tree item once its children have been read.
constexpr int kLoadedRole = Qt::UserRole + 1;

// A held arrow key moves the tree's highlight faster than assemblies load:
// the one it stops on opens this long after the last move.
constexpr int kTreeMoveDelayMs = 150;

const QString kStatusLabel = QStringLiteral("label_status");
const QString kPathSeparator = QStringLiteral(" › ");
const QString kInfoHint = QStringLiteral("По этой детали есть дополнительные сведения");
const QString kInfoColumnHint =
    QStringLiteral("Номер позиции на рисунке; галочка: по детали есть дополнительные сведения");
const QString kNoFavorites =
    QStringLiteral("В избранном пока нет узлов. Выберите узел и нажмите «В избранное».");
const QString kNoHistory =
    QStringLiteral("История пуста: за этот сеанс не открыт ни один узел с деталями.");
const QString kNothingSelected = QStringLiteral("Выберите узел в дереве, чтобы запомнить его.");
const QString kFavoriteAdded = QStringLiteral("Узел «%1» добавлен в избранное.");
const QString kFavoriteKnown = QStringLiteral("Узел «%1» уже есть в избранном.");
const QString kFavoriteRemoved = QStringLiteral("Узел «%1» убран из избранного.");
const QString kFavoritesNotSaved =
    QStringLiteral("Избранное не сохранено: не удалось записать файл %1");
// Marks past this many on one picture are not made: one widget each, tens of
// thousands would take the window down. The compiler refuses such pictures.
constexpr int kMaxMarksPerPicture = 2000;
const QString kPictureNotShown = QStringLiteral("Рисунок не может быть показан");

const QString kNoCatalogue = QStringLiteral("Каталог не открыт");
const QString kTreeCut =
    QStringLiteral("Дерево модели %1 глубже %2 уровней: узлы ниже узла %3 не показаны");
// The deepest assembly tree the catalogue compiler writes.
constexpr int kMaxTreeLevels = 64;

// The item's level in the tree: 1 for a top-level item.
int ItemLevel(const QTreeWidgetItem *item) {
    int level = 0;
    for (; item != nullptr; item = item->parent()) {
        ++level;
    }
    return level;
}
const QString kNoCatalogueDetails =
    QStringLiteral("Файлы данных каталога не найдены или повреждены.");
const QString kOrderDamaged =
    QStringLiteral("Файл заказа повреждён: он сохранён как %1.bak, заказ начат заново.");
const QString kOrderAdded = QStringLiteral("%1 «%2» в заказе: %3 шт.");
const QString kOrderNotStored = QStringLiteral("Заказ не записан в файл %1.");
const QString kNoPartSelected = QStringLiteral("Выберите деталь в списке.");
const QString kBadOpenTarget =
    QStringLiteral("Неверный адрес узла «%1»: нужно МОДЕЛЬ/УЗЕЛ или МОДЕЛЬ/УЗЕЛ/ПОЗИЦИЯ.");
const QString kNoSuchAssembly = QStringLiteral("Узла %1 нет в модели %2.");
// How often requests that wait for a modal window to close are tried again.
constexpr int kRequestRetryMs = 300;
const QString kReadingModels = QStringLiteral("Чтение моделей каталога…");
const QString kNoSuchModel = QStringLiteral("Модели %1 нет в этом каталоге.");
// The start page's registry value of the model chosen last.
const QString kChosenModelValue = QStringLiteral("model");

} // namespace

TfrmMain::TfrmMain(const QString &folder, QWidget *owner)
    : TSkForm(owner), programFolder(AddTrailingBackslash(folder)),
      errorSink([this](const QObject *sender, const std::exception_ptr &error) {
          AppException(sender, error);
      }),
      addOn(this, programFolder) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Автозапчасти"));
    infoSwitch = QCoreApplication::arguments().value(1) == u"/info";
    if (TApplication *app = TApplication::Instance()) {
        app->SetExceptionHandler([this](QObject *receiver, const std::exception_ptr &error) {
            AppException(receiver, error);
        });
    }
    QDir::setCurrent(ToNativePath(programFolder));
    OpenArchive(programFolder + QStringLiteral("interface.dat"));
    // Made before the descriptions, whose tree connects to it.
    treeMoveTimer = new QTimer(this);
    treeMoveTimer->setSingleShot(true);
    treeMoveTimer->setInterval(kTreeMoveDelayMs);
    connect(treeMoveTimer, &QTimer::timeout, this, &TfrmMain::ShowMovedAssembly);
    requestTimer = new QTimer(this);
    requestTimer->setInterval(kRequestRetryMs);
    connect(requestTimer, &QTimer::timeout, this, &TfrmMain::ApplyWaitingRequests);

    mainStruct = new TSkStract(this, QStringLiteral("struct_main.txt"));
    LoadDescription(*mainStruct);
    workStruct = new TSkStract(this, QStringLiteral("struct_work.txt"));
    LoadDescription(*workStruct);

    calloutPanel = workStruct->GetPanel(QStringLiteral("panel_image_center"));
    scrollBox = workStruct->GetScrollBox(QStringLiteral("scroll"));
    pictureStage = new TPictureStage(this);
    pictureStage->Attach(scrollBox, calloutPanel, picture);
    if (picture != nullptr) {
        connect(picture, &TSkPictureView::DoubleClicked, this, &TfrmMain::ShowEnlargedPicture);
    }
    const QString favoritesName = Constant(QStringLiteral("listfavorefile"));
    session.OpenFavorites(favoritesName.isEmpty() ? QString() : FavoritesFile(favoritesName),
                          [this](const QString &file) { ReportStoreFailure(file); });
    favoritesMenu = new TSkPopMenu(this);
    connect(favoritesMenu, &TSkPopMenu::ItemClicked, this,
            [this](TSkItem *item) { workStruct->ObjectClick(item); });
    modelsMenu = new TSkPopMenu(this);
    connect(modelsMenu, &TSkPopMenu::ItemClicked, this,
            [this](TSkItem *item) { mainStruct->ObjectClick(item); });
    session.SetCatalogueFolder(ToNativePath(programFolder));
    OpenOrder();
    mainStruct->Activate();
    ShowAdverts();
    ShowAddOnButtons();
    ShowModelSummary();
}

TfrmMain::~TfrmMain() {
    if (TApplication *app = TApplication::Instance()) {
        app->SetExceptionHandler({});
    }
    // The windows and the interpreters are Qt children, which would go only
    // after the session and the other members: they go now, while what their
    // objects' last signals reach is whole, and before the archive closes.
    delete findWindow;
    delete historyWindow;
    delete orderWindow;
    delete usesWindow;
    delete workStruct;
    delete mainStruct;
    CloseArchive();
}

TSkListView *TfrmMain::PartsList() const {
    return partsList;
}

TSkTreeEx *TfrmMain::AssemblyTree() const {
    return assemblyTree;
}

TSkPictureView *TfrmMain::Picture() const {
    return picture;
}

const QList<QPointer<TSkSpeedButton>> &TfrmMain::CalloutButtons() const {
    return pictureStage->Marks();
}

TSkPanel *TfrmMain::CalloutPanel() const {
    return calloutPanel;
}

TSkPopMenu *TfrmMain::FavoritesMenu() const {
    return favoritesMenu;
}

TSkPopMenu *TfrmMain::ModelsMenu() const {
    return modelsMenu;
}

// The side windows are made the first time they are wanted: each loads a
// description of its own, which would lengthen every start.
TfrmFind *TfrmMain::FindWindow() {
    if (findWindow == nullptr) {
        findWindow = new TfrmFind(session, errorSink, this);
        connect(findWindow, &TfrmFind::PartChosen, this, &TfrmMain::GoToPart);
        connect(findWindow, &TfrmFind::PartForOrder, this, &TfrmMain::AddPartToOrder);
        connect(findWindow, &TfrmFind::PartWhereUsed, this, &TfrmMain::ShowWhereUsed);
    }
    return findWindow;
}

TfrmHistory *TfrmMain::HistoryWindow() {
    if (historyWindow == nullptr) {
        historyWindow = new TfrmHistory(session, errorSink, this);
        connect(historyWindow, &TfrmHistory::EntryChosen, this, &TfrmMain::GoHistory);
    }
    return historyWindow;
}

TfrmOrder *TfrmMain::OrderWindow() {
    if (orderWindow == nullptr) {
        orderWindow = new TfrmOrder(session.Order(), errorSink, this);
        connect(orderWindow, &TfrmOrder::OrderStored, this, [this](bool stored) {
            if (!stored) {
                ShowMessage(kOrderNotStored.arg(ToNativePath(session.Order().File())));
            }
        });
    }
    return orderWindow;
}

TfrmUses *TfrmMain::UsesWindow() {
    if (usesWindow == nullptr) {
        usesWindow = new TfrmUses(errorSink, this);
        connect(usesWindow, &TfrmUses::EverywhereWanted, this, &TfrmMain::ShowUsesEverywhere);
        connect(usesWindow, &TfrmUses::UseChosen, this, &TfrmMain::GoToUse);
    }
    return usesWindow;
}

// Both descriptions go through the same handlers. A value that does not
// convert ends the loading of that description; it is logged and the
// window goes on with what was built.
void TfrmMain::LoadDescription(TSkStract &stract) {
    LoadWindowStruct(
        stract, errorSink, this, [this](const RHelpAction &request) { DoMainAction(request); },
        [this, &stract](QWidget *parent, const QString &name, const QString &type) {
            MakeAppObject(stract, parent, name, type);
        });
}

// The start page tells what the catalogue holds, not what its description
// was written with.
void TfrmMain::ShowModelSummary() {
    const TQuietErrors quiet(*mainStruct);
    TSkLabel *name = mainStruct->GetLabel(QStringLiteral("label_model"));
    TSkLabel *details = mainStruct->GetLabel(QStringLiteral("label_model_years"));
    const std::optional<RModelSummary> summary = ReadModelSummary(session.Model());
    if (name != nullptr) {
        name->SetFullCaption(!summary ? kNoCatalogue
                             : summary->Name.isEmpty()
                                 ? QStringLiteral("Модель %1").arg(session.Model())
                                 : summary->Name);
    }
    if (details != nullptr) {
        details->SetFullCaption(summary ? ModelDetails(*summary) : kNoCatalogueDetails);
    }
    // The page's group tiles name assemblies of the catalogue's own model:
    // in another model the same ids are other assemblies.
    const bool ownModel = session.Model() == session.DefaultModel();
    if (TSkLabel *groups = mainStruct->GetLabel(QStringLiteral("label_groups"))) {
        groups->setVisible(ownModel);
    }
    if (TSkPanel *groups = mainStruct->GetPanel(QStringLiteral("panel_groups"))) {
        groups->setVisible(ownModel);
    }
}

void TfrmMain::ShowAdverts() {
    LoadAdverts(*mainStruct, programFolder, [this](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(random);
    });
}

void TfrmMain::ShowAddOnButtons() {
    const bool shown = addOn.Available();
    for (TSkStract *stract : {mainStruct, workStruct}) {
        const TQuietErrors quiet(*stract);
        if (TSkSpeedButton *button = stract->GetSpButton(QStringLiteral("but_add_1"))) {
            button->setVisible(shown);
        }
    }
}

// ---- objects the window makes itself ----

// The keys go through the description that holds the section, so that the
// objects can live on either page.
void TfrmMain::MakeAppObject(TSkStract &stract, QWidget *parent, const QString &name,
                             const QString &type) {
    QWidget *made = MakeProgramObject(stract, parent, name, type);
    if (auto *tree = qobject_cast<TSkTreeEx *>(made)) {
        assemblyTree = tree;
        tree->SetExpandingHandler([this](QTreeWidgetItem *item) { TreeExpanding(item); });
        connect(tree, &TSkTreeEx::Clicked, this, [this] { ShowAssembly(); });
        connect(tree, &TSkTreeEx::ItemSelected, treeMoveTimer, qOverload<>(&QTimer::start));
        connect(tree, &TSkTreeEx::KeyDown, this, [this](TSkTreeEx *, int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                ShowAssembly();
            }
        });
        tree->SetShowButtons(true);
        FillTree();
    } else if (auto *list = qobject_cast<TSkListView *>(made)) {
        partsList = list;
        list->CheckBoxes = true;
        list->setAlternatingRowColors(true);
        connect(list, &TSkListView::RowSelectionChanged, this,
                [this](QTreeWidgetItem *row, bool selected) { ListSelect(row, selected); });
        auto *menu = new TPartMenu(list, session);
        connect(menu, &TPartMenu::AddToOrder, this, &TfrmMain::AddPartToOrder);
        connect(menu, &TPartMenu::ShowOnPicture, this, &TfrmMain::ShowPartOnPicture);
        connect(menu, &TPartMenu::WhereUsed, this, &TfrmMain::ShowWhereUsed);
    } else if (auto *view = qobject_cast<TSkPictureView *>(made)) {
        picture = view;
    }
}

// ---- the tree ----

int32_t TfrmMain::ItemId(const QTreeWidgetItem *item) {
    const std::optional<TSkTreeEx::TData> record = TSkTreeEx::Record(item);
    return record ? record->ItemKey.toInt() : 0;
}

// An assembly at the deepest level the catalogue compiler allows shows no
// children: a damaged tree could nest thousands of levels, and each level
// opened costs time for all the levels above it.
QTreeWidgetItem *TfrmMain::AddAssemblyItem(QTreeWidgetItem *parent, int32_t id,
                                           const QString &caption, bool hasChildren) {
    QTreeWidgetItem *item = assemblyTree->AddItem(parent, caption, QString::number(id));
    item->setData(0, kLoadedRole, false);
    if (hasChildren && !AtTheCut(item)) {
        assemblyTree->AddItem(item, Constant(QStringLiteral("stree_load_child")), QString());
    }
    return item;
}

// A model that does not load (a number the catalogue lacks, a text that is
// no number, a missing model file) leaves the tree empty and says why; the
// description goes on loading. No update lock here: the window paints
// nothing while its description loads, and a lock taken now would keep the
// tree's painting off for good.
void TfrmMain::FillTree() {
    const QString model = Constant(QStringLiteral("iselect_model"));
    int32_t defaultModel = 0;
    try {
        defaultModel = StrToInt(model);
    } catch (const EConvertError &) {
    }
    session.SetDefaultModel(defaultModel);
    const int32_t attempted = RememberedModel(defaultModel);
    try {
        if (!OpenModelTree(attempted) && CatalogueOpen()) {
            ShowMessage(ModelFailureMessage(
                RemoveTrailingBackslash(programFolder),
                attempted == defaultModel ? model : QString::number(attempted)));
        }
    } catch (...) {
        AppException(assemblyTree, std::current_exception());
    }
}

// The first time an item at the deepest level is met, the log says so.
bool TfrmMain::AtTheCut(const QTreeWidgetItem *item) {
    if (ItemLevel(item) < kMaxTreeLevels) {
        return false;
    }
    if (!deepTreeLogged) {
        deepTreeLogged = true;
        WriteProgramLog(programFolder,
                        kTreeCut.arg(session.Model()).arg(kMaxTreeLevels).arg(ItemId(item)));
    }
    return true;
}

// Clears the tree and fills it with the model's top level; false when the
// model does not load.
bool TfrmMain::OpenModelTree(int32_t model) {
    assemblyTree->clear();
    deepTreeLogged = false;
    if (!session.OpenModel(model)) {
        return false;
    }
    for (const RAssemblyItem &assembly : ReadChildAssemblies(0)) {
        AddAssemblyItem(nullptr, assembly.Id, assembly.Caption, assembly.HasChildren);
    }
    return true;
}

// A stored value is used only when it still names a model of the catalogue.
int32_t TfrmMain::RememberedModel(int32_t defaultModel) const {
    if (mainStruct == nullptr || mainStruct->RegPath.isEmpty()) {
        return defaultModel;
    }
    bool number = false;
    const int32_t stored = mainStruct->ReadReg(kChosenModelValue).toInt(&number);
    return number && IsCatalogueModel(stored) ? stored : defaultModel;
}

bool TfrmMain::IsCatalogueModel(int32_t model) {
    return FindModel(model).has_value();
}

bool TfrmMain::ChooseModel(int32_t model) {
    if (!IsCatalogueModel(model)) {
        ShowMessage(kNoSuchModel.arg(model));
        return false;
    }
    if (model != session.Model() && assemblyTree != nullptr) {
        if (!OpenModelTree(model)) {
            ShowMessage(ModelFailureMessage(RemoveTrailingBackslash(programFolder),
                                            QString::number(model)));
        }
        ForgetShownAssembly();
        ShowModelSummary();
    }
    if (!mainStruct->RegPath.isEmpty()) {
        mainStruct->WriteReg(kChosenModelValue, QString::number(model));
    }
    return true;
}

// Nothing of the model shown before stays: its parts, picture, path and the
// history's buttons.
void TfrmMain::ForgetShownAssembly() {
    shownAssembly = 0;
    if (partsList != nullptr) {
        partsList->ClearRows(false);
    }
    if (picture != nullptr) {
        HidePicture();
    }
    for (const QString &button : {QStringLiteral("but_history"), QStringLiteral("but_prev"),
                                  QStringLiteral("but_next"), QStringLiteral("but_print")}) {
        EnableWorkButton(button, false);
    }
    ShowStatus(QString());
}

void TfrmMain::ShowModelsMenu(const RHelpAction &request) {
    modelsMenu->ClearItems();
    for (const RModelEntry &entry : ReadModels()) {
        TSkItem *item = modelsMenu->AppendItem(
            ModelChoiceCaption(entry), QStringLiteral("model_go*%1").arg(entry.Model), QString());
        item->setCheckable(true);
        item->setChecked(entry.Model == session.Model());
    }
    if (modelsMenu->GetCount() > 0) {
        modelsMenu->popup(QPoint(request.X, request.Y + request.Height));
    }
}

void TfrmMain::TreeExpanding(QTreeWidgetItem *item) {
    if (item->data(0, kLoadedRole).toBool() || AtTheCut(item)) {
        return;
    }
    item->setData(0, kLoadedRole, true);
    const TUpdateLock lock(assemblyTree);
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
    assemblyTree->collapseAll();
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty()) {
        return;
    }
    if (QTreeWidgetItem *item = FindItem(StrToInt(trimmed))) {
        ExpandWithDescendants(item);
        assemblyTree->SelectItem(item);
        ShowAssembly();
        ShowCataloguePage();
    }
}

QTreeWidgetItem *TfrmMain::FindItem(int32_t id) const {
    if (assemblyTree == nullptr) {
        return nullptr;
    }
    return assemblyTree->FindNode([id](const QTreeWidgetItem *item) { return ItemId(item) == id; });
}

// ---- the assembly shown ----

TSkSpeedButton *TfrmMain::WorkButton(const QString &name) const {
    const TQuietErrors quiet(*workStruct);
    return workStruct->GetSpButton(name);
}

void TfrmMain::EnableWorkButton(const QString &name, bool enabled) const {
    if (TSkSpeedButton *button = WorkButton(name)) {
        button->setEnabled(enabled);
    }
}

TSkLabel *TfrmMain::WorkLabel(const QString &name) const {
    const TQuietErrors quiet(*workStruct);
    return workStruct->GetLabel(name);
}

void TfrmMain::ShowStatus(const QString &text) const {
    if (TSkLabel *status = WorkLabel(kStatusLabel)) {
        status->SetFullCaption(text);
    }
}

// The start page has no status line: there a message box says it.
void TfrmMain::TellNothingToShow(const QString &text) const {
    if (PageBook()->currentIndex() == workStruct->PageIndex && WorkLabel(kStatusLabel) != nullptr) {
        ShowStatus(text);
    } else {
        ShowMessage(text);
    }
}

QString TfrmMain::ItemPathText(const QTreeWidgetItem *item) {
    QStringList captions;
    for (const QTreeWidgetItem *at = item; at != nullptr; at = at->parent()) {
        captions.prepend(at->text(0));
    }
    return captions.join(kPathSeparator);
}

void TfrmMain::ShowMovedAssembly() {
    const QTreeWidgetItem *item =
        assemblyTree != nullptr ? assemblyTree->selectedItems().value(0) : nullptr;
    if (item != nullptr && ItemId(item) != shownAssembly) {
        ShowAssembly();
    }
}

void TfrmMain::ShowAssembly() {
    if (assemblyTree == nullptr || partsList == nullptr || picture == nullptr ||
        calloutPanel == nullptr) {
        return;
    }
    treeMoveTimer->stop();
    EnableWorkButton(QStringLiteral("but_print"), false);
    const bool focused = assemblyTree->hasFocus();
    assemblyTree->setEnabled(false);
    const auto enableTree = qScopeGuard([this, focused] {
        assemblyTree->setEnabled(true);
        if (focused) {
            assemblyTree->setFocus();
        }
    });
    calloutPanel->hide();
    partsList->ClearRows(false);
    QTreeWidgetItem *item = assemblyTree->selectedItems().value(0);
    const int32_t id = item != nullptr ? ItemId(item) : 0;
    shownAssembly = id;
    if (item == nullptr) {
        return;
    }
    if (infoSwitch) {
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
            const TUpdateLock lock(partsList);
            partsList->ClearRows(true);
            partsList->LoadList(kColumnsFile);
            partsList->headerItem()->setToolTip(0, kInfoColumnHint);
            for (int32_t part : SelectPartsList(content.PartsList)) {
                AddPartRow(part);
            }
            partsList->FlushRows();
        }
        partsList->FitLastColumn();
        partsList->viewport()->update();
        ShowMarkHints();
        if (QTreeWidgetItem *top = partsList->topLevelItem(0)) {
            partsList->setCurrentItem(top);
            ListSelect(top, true);
        }
        RecordVisit(id, item->text(0));
    }
    calloutPanel->show();
    // The panel was hidden while the first row highlighted its marks, which
    // could not be scrolled to then.
    ScrollToHighlightedMark();
    // An assembly with parts but no picture prints its list.
    EnableWorkButton(QStringLiteral("but_print"),
                     !picture->isHidden() || partsList->topLevelItemCount() > 0);
    ShowStatus(ItemPathText(item));
}

void TfrmMain::AddPartRow(int32_t part) {
    const std::optional<RPartRow> row = ReadPartRow(part);
    if (!row) {
        return;
    }
    QTreeWidgetItem *item = partsList->QueueRow(row->Label, QString(), part);
    if (row->HasInfo) {
        item->setCheckState(0, Qt::Checked);
        item->setToolTip(0, kInfoHint);
        // The records themselves on the number they belong to.
        item->setToolTip(1, ReadInfoTexts(row->NumberId).join(u'\n'));
    }
    item->setText(1, row->Number);
    item->setText(2, row->Name);
    item->setText(3, row->Remark);
}

void TfrmMain::RecordVisit(int32_t id, const QString &caption) {
    session.RecordVisit(id, caption);
    ShowHistoryButtons();
}

// Before the second visit the steps were never possible: their buttons stay
// as the description made them.
void TfrmMain::ShowHistoryButtons() const {
    const RHistoryButtons buttons = session.HistoryButtons();
    EnableWorkButton(QStringLiteral("but_history"), buttons.History);
    if (buttons.History) {
        EnableWorkButton(QStringLiteral("but_prev"), buttons.Prev);
        EnableWorkButton(QStringLiteral("but_next"), buttons.Next);
    }
}

// ---- the picture and its marks ----

// A mark may be the one whose click is still being handled (CalloutClick
// lets events run): the marks are hidden and kept, never deleted here.
void TfrmMain::ClearMarks() {
    pictureStage->ClearMarks();
}

// An assembly whose picture cannot be shown shows none: neither the image
// nor the marks of the assembly shown before stay on screen.
void TfrmMain::HidePicture() {
    ClearMarks();
    picture->Clear();
    picture->hide();
}

void TfrmMain::ShowPicture(int32_t number, bool marksWanted) {
    ClearMarks();
    const std::optional<RPictureContent> &content = lastPicture.Read(number, marksWanted);
    if (!content) {
        HidePicture();
        return;
    }
    picture->show();
    if (content->Image.isNull()) {
        // The page goes on without the picture, but says so where it would be.
        pictureStage->ShowFailure(kPictureNotShown);
        LogPictureOnce(number, content->Failure);
        return;
    }
    pictureStage->ShowPicture(content->Image);
    const QList<RCallout> callouts = DistinctCallouts(content->Callouts);
    for (const RCallout &callout :
         callouts.first(std::min<qsizetype>(callouts.size(), kMaxMarksPerPicture))) {
        TSkSpeedButton *mark = pictureStage->TakeSpareMark();
        if (mark == nullptr) {
            mark = NewMark(calloutPanel);
            connect(mark, &QToolButton::clicked, this, [this, mark] { CalloutClick(mark); });
        }
        SetMarkCallout(mark, callout);
        pictureStage->AddMark(mark);
    }
    if (callouts.size() > kMaxMarksPerPicture) {
        LogPictureOnce(number, QStringLiteral("меток %1, показаны первые %2")
                                   .arg(callouts.size())
                                   .arg(kMaxMarksPerPicture));
    }
}

void TfrmMain::ListSelect(QTreeWidgetItem *, bool selected) {
    if (!selected || !syncEnabled) {
        return;
    }
    syncEnabled = false;
    const auto resume = qScopeGuard([this] { syncEnabled = true; });
    if (QTreeWidgetItem *row = partsList->selectedItems().value(0)) {
        HighlightCallouts(row->text(0));
    }
}

void TfrmMain::HighlightCallouts(const QString &label) {
    const QString wanted = TrimBlanks(label);
    for (const QPointer<TSkSpeedButton> &mark : pictureStage->Marks()) {
        if (mark == nullptr) {
            continue;
        }
        const bool equal = TSkTreeEx::SameLatinText(TrimBlanks(MarkLabel(mark)), wanted);
        if (equal && !IsMarkHighlighted(mark)) {
            SetMarkHighlighted(mark, true);
            ScrollToMark(mark);
        } else if (!equal && IsMarkHighlighted(mark)) {
            SetMarkHighlighted(mark, false);
        }
    }
}

void TfrmMain::ScrollToMark(TSkSpeedButton *mark) const {
    if (scrollBox != nullptr) {
        scrollBox->ensureWidgetVisible(mark);
    }
}

void TfrmMain::ScrollToHighlightedMark() const {
    for (const QPointer<TSkSpeedButton> &mark : pictureStage->Marks()) {
        if (mark != nullptr && IsMarkHighlighted(mark)) {
            ScrollToMark(mark);
            return;
        }
    }
}

void TfrmMain::CalloutClick(TSkSpeedButton *mark) {
    if (!syncEnabled) {
        return;
    }
    SelectRowOfMark(mark);
    // An assembly that a tree click opened meanwhile selected its first row
    // while the guard was cleared: its marks follow that row now.
    ListSelect(partsList->selectedItems().value(0), true);
}

void TfrmMain::SelectRowOfMark(TSkSpeedButton *mark) {
    syncEnabled = false;
    const auto resume = qScopeGuard([this] { syncEnabled = true; });
    const QString label = MarkLabel(mark);
    {
        const TUpdateLock lock(partsList);
        for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = partsList->topLevelItem(i);
            if (TSkTreeEx::SameLatinText(row->text(0), label)) {
                partsList->setCurrentItem(row);
                partsList->scrollToItem(row);
                break;
            }
        }
    }
    partsList->viewport()->update();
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
        {QStringLiteral("show_dop_inf"), &TfrmMain::ShowAddOn},
        {QStringLiteral("show_html_dop_info"), &TfrmMain::ShowAddOnPage},
        {QStringLiteral("print"), &TfrmMain::Print},
        {QStringLiteral("pic_zoom_in"), &TfrmMain::PictureZoomIn},
        {QStringLiteral("pic_zoom_out"), &TfrmMain::PictureZoomOut},
        {QStringLiteral("pic_fit"), &TfrmMain::PictureFit},
        {QStringLiteral("pic_actual"), &TfrmMain::PictureActualSize},
        {QStringLiteral("pic_window"), &TfrmMain::PictureWindow},
        {QStringLiteral("show_models"), &TfrmMain::ShowModels},
        {QStringLiteral("model_go"), &TfrmMain::ModelGo},
        {QStringLiteral("add_order"), &TfrmMain::OrderAdd},
        {QStringLiteral("show_order"), &TfrmMain::ShowOrder},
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
    mainStruct->Activate();
}

// Without a catalogue nothing can open: the user is told why each time.
bool TfrmMain::CatalogueAvailable() const {
    const bool open = CatalogueOpen();
    if (!open) {
        ShowMessage(BaseFailureMessage(RemoveTrailingBackslash(programFolder)));
    }
    return open;
}

void TfrmMain::GoAssembly(const RCommand &command, const RHelpAction &) {
    if (CatalogueAvailable() && assemblyTree != nullptr) {
        SelectTopAssembly(GetParam(command.ParamList, 1));
    }
}

// An item of the favourites menu carries its entry as its data, since an
// action text would be cut at a "//" of the caption. An action written out
// ("favore_go*entry") gives the entry whole as the command's parameter
// text: its caption may hold "*" itself.
QString TfrmMain::RequestedFavorite(const RCommand &command, const RHelpAction &request) const {
    const auto *item = qobject_cast<const TSkItem *>(request.Sender);
    if (item != nullptr && favoritesMenu != nullptr && favoritesMenu->MenuItems().contains(item)) {
        return item->ItemData;
    }
    return command.Params;
}

void TfrmMain::FavoriteGo(const RCommand &command, const RHelpAction &request) {
    if (CatalogueAvailable()) {
        GoFavorite(RequestedFavorite(command, request));
    }
}

void TfrmMain::FavoriteDelete(const RCommand &command, const RHelpAction &request) {
    DeleteFavorite(RequestedFavorite(command, request));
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
    FindWindow()->exec();
}

void TfrmMain::HistoryNext(const RCommand &, const RHelpAction &) {
    GoHistory(session.HistoryCurrent() + 1);
}

void TfrmMain::HistoryPrev(const RCommand &, const RHelpAction &) {
    GoHistory(session.HistoryCurrent() - 1);
}

void TfrmMain::ShowHistory(const RCommand &, const RHelpAction &) {
    ShowHistoryWindow();
}

void TfrmMain::Print(const RCommand &, const RHelpAction &) {
    PrintParts();
}

// ---- printing ----

void TfrmMain::PrintParts() {
    const TSkSpeedButton *button = WorkButton(QStringLiteral("but_print"));
    if (button == nullptr || !button->isEnabled() || partsList == nullptr || picture == nullptr) {
        return;
    }
    RPartPrintContent content;
    if (const QTreeWidgetItem *item = assemblyTree->selectedItems().value(0)) {
        content.Name = item->text(0);
    }
    if (!picture->isHidden()) {
        // The marks are placed at the zoom shown; the print takes the
        // picture at its own size.
        content.Picture = picture->Picture();
        const double factor = pictureStage->ShownFactor();
        for (const QPointer<TSkSpeedButton> &mark : pictureStage->Marks()) {
            if (mark != nullptr) {
                const QRectF shown = mark->geometry().translated(-picture->pos());
                const QRectF own(shown.topLeft() / factor, shown.size() / factor);
                content.Marks.append({own.toRect(), mark->toolTip()});
            }
        }
    }
    const QTreeWidgetItem *header = partsList->headerItem();
    for (int j = 0; j < partsList->columnCount(); ++j) {
        content.Captions.append(header->text(j));
    }
    for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = partsList->topLevelItem(i);
        QStringList cells;
        for (int j = 0; j < partsList->columnCount(); ++j) {
            cells.append(row->text(j));
        }
        content.Rows.append(cells);
    }
    TPrintDocument page;
    page.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    page.setHtml(MakePartPrintPage(QStringLiteral("data\\hablon_print.htm"), content));
    ShowPrintPreview(this, page);
}

// ---- the picture's zoom ----

void TfrmMain::PictureZoomIn(const RCommand &, const RHelpAction &) {
    pictureStage->ZoomIn();
}

void TfrmMain::PictureZoomOut(const RCommand &, const RHelpAction &) {
    pictureStage->ZoomOut();
}

void TfrmMain::PictureFit(const RCommand &, const RHelpAction &) {
    pictureStage->FitToView();
}

void TfrmMain::PictureActualSize(const RCommand &, const RHelpAction &) {
    pictureStage->ShowActualSize();
}

void TfrmMain::PictureWindow(const RCommand &, const RHelpAction &) {
    ShowEnlargedPicture();
}

void TfrmMain::ShowEnlargedPicture() {
    if (picture == nullptr || picture->isHidden() || picture->Picture().isNull()) {
        return;
    }
    const QTreeWidgetItem *item = assemblyTree->selectedItems().value(0);
    ShowImageWindow(picture->Picture(), item != nullptr ? item->text(0) : QString());
}

void TfrmMain::LogPictureOnce(int32_t number, const QString &text) {
    if (!loggedPictures.contains(number)) {
        loggedPictures.insert(number);
        WriteProgramLog(programFolder, QStringLiteral("Рисунок %1: %2").arg(number).arg(text));
    }
}

// ---- the add-on section ----

// The add-on window's actions the interpreter does not know come back here.
void TfrmMain::ShowAddOn(const RCommand &command, const RHelpAction &) {
    addOn.Show(
        GetParam(command.ParamList, 1), *mainStruct,
        [this](const RHelpAction &request) { DoMainAction(request); }, errorSink);
}

void TfrmMain::ShowAddOnPage(const RCommand &, const RHelpAction &) {
    addOn.ShowChosenPage();
}

void TfrmMain::ShowModels(const RCommand &, const RHelpAction &request) {
    if (CatalogueAvailable()) {
        ShowModelsMenu(request);
    }
}

// A model number that does not convert ends the action and is logged.
void TfrmMain::ModelGo(const RCommand &command, const RHelpAction &) {
    if (CatalogueAvailable()) {
        ChooseModel(StrToInt(TrimBlanks(GetParam(command.ParamList, 1))));
    }
}

void TfrmMain::OrderAdd(const RCommand &, const RHelpAction &) {
    const bool selected = partsList != nullptr && !partsList->selectedItems().isEmpty();
    if (selected) {
        AddPartToOrder(partsList->GetSelectedNumber());
    } else {
        TellNothingToShow(kNoPartSelected);
    }
}

void TfrmMain::ShowOrder(const RCommand &, const RHelpAction &) {
    TfrmOrder *order = OrderWindow();
    order->FillOrder();
    order->exec();
}

// ---- the order list ----

// A damaged file is kept aside: the clerk can still read the order in it.
void TfrmMain::OpenOrder() {
    const QString orderName = Constant(QStringLiteral("orderfile"));
    TOrderList &order = session.Order();
    if (!orderName.isEmpty() &&
        order.Open(FavoritesFile(orderName)) == TOrderList::EOpened::Damaged) {
        ShowMessage(kOrderDamaged.arg(ToNativePath(order.File())));
    }
}

void TfrmMain::AddPartToOrder(int32_t part) {
    const std::optional<RPartPlace> place = ReadPartPlace(session.Model(), part);
    if (!place) {
        return;
    }
    ROrderLine line{place->Row.Number,
                    place->Row.Name,
                    place->Model,
                    place->ModelName,
                    AssemblyPathText(*place),
                    place->Row.Label.trimmed(),
                    1,
                    QString()};
    TOrderList &order = session.Order();
    const int index = order.Add(line);
    if (index < 0) {
        return;
    }
    if (!order.Store()) {
        ShowMessage(kOrderNotStored.arg(ToNativePath(order.File())));
    }
    const ROrderLine &held = order.Lines().at(index);
    ShowStatus(kOrderAdded.arg(held.Number, held.Name).arg(held.Quantity));
}

// ---- requests of other programs ----

void TfrmMain::ApplyLaunchRequest(const RLaunchRequest &request) {
    waitingRequests.append(request);
    ApplyWaitingRequests();
}

// One at a time: a request that opens a modal window leaves the rest
// waiting until it closes.
void TfrmMain::ApplyWaitingRequests() {
    while (!waitingRequests.isEmpty() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr) {
        const RLaunchRequest request = waitingRequests.takeFirst();
        raise();
        activateWindow();
        if (!CatalogueAvailable()) {
            continue;
        }
        if (request.Kind == RLaunchRequest::EKind::Open) {
            OpenTarget(request.Value);
        } else if (request.Kind == RLaunchRequest::EKind::Find) {
            TfrmFind *find = FindWindow();
            find->SearchForNumber(request.Value);
            find->exec();
        }
    }
    if (waitingRequests.isEmpty()) {
        requestTimer->stop();
    } else if (!requestTimer->isActive()) {
        requestTimer->start();
    }
}

void TfrmMain::OpenTarget(const QString &value) {
    const std::optional<ROpenTarget> target = ParseOpenTarget(value);
    if (!target) {
        ShowMessage(kBadOpenTarget.arg(value));
        return;
    }
    if (!ChooseModel(target->Model)) {
        return;
    }
    if (ReadAssemblyCaption(target->Assembly).isEmpty()) {
        ShowMessage(kNoSuchAssembly.arg(target->Assembly).arg(target->Model));
        return;
    }
    OpenAssemblyAtPart(target->Assembly, 0);
    if (!target->Label.isEmpty()) {
        SelectLabelRows(target->Label);
    }
}

void TfrmMain::SelectLabelRows(const QString &label) {
    for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = partsList->topLevelItem(i);
        if (TSkTreeEx::SameLatinText(TrimBlanks(row->text(0)), label)) {
            partsList->setCurrentItem(row);
            partsList->scrollToItem(row);
            HighlightCallouts(row->text(0));
            ScrollToHighlightedMark();
            return;
        }
    }
}

// ---- where a part is used ----

void TfrmMain::ShowWhereUsed(int32_t part) {
    const std::optional<RPartRow> row = ReadPartRow(part);
    if (!row) {
        return;
    }
    const QString title =
        row->Name.isEmpty() ? row->Number : row->Number + QStringLiteral(" — ") + row->Name;
    TfrmUses *uses = UsesWindow();
    uses->ShowUses(row->Number, title, session.UsesHere(row->NumberId));
    uses->exec();
}

// The other models are loaded in turn while the index is built: the
// progress window keeps the user out of the catalogue meanwhile.
void TfrmMain::ShowUsesEverywhere(const QString &number) {
    TfrmUses *uses = UsesWindow();
    QProgressDialog progress(kReadingModels, QStringLiteral("Отмена"), 0, 0, uses);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const std::optional<QList<RPartUse>> found =
        session.UsesEverywhere(number, [&progress](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        });
    if (found) {
        uses->ShowEverywhere(*found);
    }
}

void TfrmMain::GoToUse(const RPartUse &use) {
    if (use.Model == session.Model() || ChooseModel(use.Model)) {
        OpenAssemblyAtPart(use.Assembly, use.Part);
    }
}

void TfrmMain::ShowPartOnPicture(int32_t part) {
    SelectPartRows(part);
    if (QTreeWidgetItem *row = partsList->selectedItems().value(0)) {
        HighlightCallouts(row->text(0));
        ScrollToHighlightedMark();
    }
}

void TfrmMain::ShowMarkHints() {
    // Every mark looks at every row: the rows' labels are trimmed once.
    QStringList labels;
    for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
        labels.append(TrimBlanks(partsList->topLevelItem(i)->text(0)));
    }
    for (const QPointer<TSkSpeedButton> &mark : pictureStage->Marks()) {
        if (mark == nullptr) {
            continue;
        }
        const QString label = TrimBlanks(MarkLabel(mark));
        QStringList parts;
        for (int i = 0; i < labels.size(); ++i) {
            if (TSkTreeEx::SameLatinText(labels.at(i), label)) {
                const QTreeWidgetItem *row = partsList->topLevelItem(i);
                parts.append(row->text(1) + QStringLiteral(" — ") + row->text(2));
            }
        }
        if (!parts.isEmpty()) {
            TMarkHint::Set(mark, MarkLabel(mark) + u'\n' + parts.join(u'\n'));
        }
    }
}

// ---- history ----

void TfrmMain::GoHistory(int index) {
    const int32_t id = session.StepHistory(index);
    if (id != 0) {
        OpenEntry(QString::number(id) + QStringLiteral(".;"), session.Model());
    }
}

void TfrmMain::ShowHistoryWindow() {
    if (session.History().isEmpty()) {
        TellNothingToShow(kNoHistory);
        return;
    }
    TfrmHistory *history = HistoryWindow();
    history->FillHistory();
    history->exec();
}

// ---- favourites ----

void TfrmMain::AddToFavorites() {
    QTreeWidgetItem *item =
        assemblyTree != nullptr ? assemblyTree->selectedItems().value(0) : nullptr;
    if (item == nullptr) {
        ShowStatus(kNothingSelected);
        return;
    }
    QList<int32_t> pathUp;
    for (const QTreeWidgetItem *at = item; at != nullptr; at = at->parent()) {
        pathUp.append(ItemId(at));
    }
    const EFavoriteChange change = session.AddFavorite(pathUp, item->text(0));
    if (change != EFavoriteChange::NotSaved) {
        const bool added = change == EFavoriteChange::Done;
        ShowStatus((added ? kFavoriteAdded : kFavoriteKnown).arg(item->text(0)));
    }
}

void TfrmMain::DeleteFavorite(const QString &text) {
    if (session.DeleteFavorite(text) == EFavoriteChange::Done) {
        ShowStatus(kFavoriteRemoved.arg(FavoriteCaption(text)));
    }
}

void TfrmMain::ReportStoreFailure(const QString &file) const {
    WriteProgramLog(programFolder, QStringLiteral("Избранное не записано: ") + file);
    ShowMessage(kFavoritesNotSaved.arg(ToNativePath(file)));
}

QTreeWidgetItem *TfrmMain::OpenTreePath(const QList<int32_t> &path, ETreeOpening opening) {
    // The nearest assembly of the path that is an item already ...
    qsizetype known = path.size() - 1;
    QTreeWidgetItem *item = nullptr;
    for (; known >= 0 && item == nullptr; --known) {
        item = FindItem(path.at(known));
    }
    // ... then down from it, each level read as it opens. Opened with its
    // descendants, the first item reads every level below it at once.
    bool descendantsRead = false;
    for (qsizetype below = known + 2; below < path.size() && item != nullptr; ++below) {
        if (opening == ETreeOpening::PathOnly) {
            item->setExpanded(true);
        } else if (!descendantsRead) {
            ExpandWithDescendants(item);
            descendantsRead = true;
        }
        item = FindItem(path.at(below));
    }
    return item;
}

void TfrmMain::GoFavorite(const QString &text) {
    OpenEntry(text, session.EntryModel(text));
}

// An id beyond the nearest known item is never read: a damaged id there
// does no harm. One that the look-up needed ends the action.
void TfrmMain::OpenEntry(const QString &text, int32_t model) {
    if (model != session.Model() && !ChooseModel(model)) {
        return;
    }
    const RPathIds path = TCatalogSession::EntryPath(text);
    QTreeWidgetItem *item = OpenTreePath(path.Ids, ETreeOpening::WithDescendants);
    if (item == nullptr && path.Unreadable) {
        std::rethrow_exception(path.Unreadable);
    }
    if (item == nullptr) {
        return;
    }
    assemblyTree->SelectItem(item);
    ShowAssembly();
    ShowCataloguePage();
}

// The keyboard goes on in the tree, where the assembly was chosen.
void TfrmMain::ShowCataloguePage() {
    workStruct->Activate();
    assemblyTree->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::GoToPart(int32_t part) {
    OpenAssemblyAtPart(session.PartAssembly(part), part);
}

void TfrmMain::OpenAssemblyAtPart(int32_t assembly, int32_t part) {
    QTreeWidgetItem *item =
        OpenTreePath(TCatalogSession::AssemblyPath(assembly), ETreeOpening::PathOnly);
    if (item == nullptr) {
        return;
    }
    assemblyTree->SelectItem(item);
    ShowCataloguePage();
    ShowAssembly();
    SelectPartRows(part);
}

void TfrmMain::ShowFavoritesMenu(const QString &kind, const RHelpAction &request) {
    favoritesMenu->ClearItems();
    session.RereadFavorites();
    for (const QString &entry : session.Favorites()) {
        favoritesMenu->AppendItem(FavoriteCaption(entry), kind, QString())->ItemData = entry;
    }
    if (favoritesMenu->GetCount() > 0) {
        favoritesMenu->popup(QPoint(request.X, request.Y + request.Height));
    } else {
        TellNothingToShow(kNoFavorites);
    }
}

void TfrmMain::SelectPartRows(int32_t part) {
    if (partsList == nullptr) {
        return;
    }
    for (int i = 0; i < partsList->topLevelItemCount(); ++i) {
        if (partsList->GetRowNumber(i) == part) {
            QTreeWidgetItem *row = partsList->topLevelItem(i);
            partsList->setCurrentItem(row);
            partsList->scrollToItem(row);
            QCoreApplication::processEvents();
            partsList->viewport()->update();
        }
    }
}

// ---- the error log ----

void TfrmMain::AppException(const QObject *sender, const std::exception_ptr &error) const {
    WriteProgramLog(programFolder, ExceptionMessage(sender, ExceptionText(error)));
}
