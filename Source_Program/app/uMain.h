#pragma once

// The catalogue program's main window: the start page ("struct_main.txt")
// and the catalogue page ("struct_work.txt") on one described window. The
// window makes the assembly tree, the parts list and the picture itself, and
// keeps the marks on the picture and the rows of the list in step. What the
// run knows besides (history, favourites, searches) is its session.

#include "skForm.h"
#include "uAddOn.h"
#include "uCatalogSession.h"
#include "uDescribedWindow.h"
#include "uLastPicture.h"
#include "uLaunchRequest.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <random>

class TPictureStage;
class TSkPictureView;
class QTimer;
class QTreeWidgetItem;
class TfrmFind;
class TfrmHistory;
class TfrmOrder;
class TfrmUses;
struct RPartUse;
class TSkLabel;
class TSkListView;
class TSkPanel;
class TSkPopMenu;
class TSkScrollBox;
class TSkSpeedButton;
class TSkStract;
class TSkTreeEx;
struct RCommand;

class TfrmMain final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from the interface of the program folder (which
    // becomes the working directory) and shows the start page. The catalogue
    // itself is read through Base(); without one the window stays usable
    // with an empty tree.
    explicit TfrmMain(const QString &programFolder, QWidget *owner = nullptr);
    ~TfrmMain() override;
    Q_DISABLE_COPY_MOVE(TfrmMain)

    // What the tests and the benchmarks look at.
    const TCatalogSession &Session() const { return session; }
    TSkStract *MainStruct() const { return mainStruct; }
    TSkStract *WorkStruct() const { return workStruct; }
    TSkListView *PartsList() const;
    TSkTreeEx *AssemblyTree() const;
    TSkPictureView *Picture() const;
    TPictureStage *PictureStage() const { return pictureStage; }
    TSkPanel *CalloutPanel() const;
    const QList<QPointer<TSkSpeedButton>> &CalloutButtons() const;
    bool SyncEnabled() const { return syncEnabled; }
    // Opens the tree's selected assembly after a keyboard move has rested.
    QTimer *TreeMoveTimer() const { return treeMoveTimer; }
    TSkPopMenu *FavoritesMenu() const;
    TSkPopMenu *ModelsMenu() const;
    // Made on first use.
    TfrmFind *FindWindow();
    TfrmHistory *HistoryWindow();
    TfrmOrder *OrderWindow();
    TfrmUses *UsesWindow();
    // "/info": every shown assembly tells its id first.
    void SetInfoSwitch(bool on) { infoSwitch = on; }

    // The object maker of both descriptions: "tree_view", "list_view" and
    // "paint_box"; anything else is reported by name.
    void MakeAppObject(TSkStract &stract, QWidget *parent, const QString &name,
                       const QString &type);
    // The handler of the actions the interpreters do not know.
    void DoMainAction(const RHelpAction &request);
    // Writes an exception that reached the application to the error log.
    void AppException(const QObject *sender, const std::exception_ptr &error) const;

    // Loads the model chosen last (or, when none was, the one "iselect_model"
    // names) and fills the tree's top level.
    void FillTree();
    // Loads another model of the catalogue: its tree replaces the one shown,
    // the history starts afresh, and the choice holds for the next start. A
    // model the catalogue does not have is refused with a message (false).
    bool ChooseModel(int32_t model);
    // Pops up the catalogue's models below the control that fired the
    // request, the loaded one checked; each item sends "model_go*model".
    void ShowModelsMenu(const RHelpAction &request);
    // Reads the item's children the first time it opens.
    void TreeExpanding(QTreeWidgetItem *item);
    // Shows the picture and the parts of the tree's selected assembly.
    void ShowAssembly();
    void AddPartRow(int32_t part);
    // Loads the picture and, when wanted, one mark per distinct callout.
    void ShowPicture(int32_t picture, bool marksWanted);
    // A row of the parts list was selected or deselected.
    void ListSelect(QTreeWidgetItem *item, bool selected);
    // Highlights the marks with the label and turns every other mark plain.
    void HighlightCallouts(const QString &label);
    // Selects the row of the mark's label and lets pending events run; then
    // the marks follow the selected row of whatever assembly is shown.
    void CalloutClick(TSkSpeedButton *mark);
    // Collapses the tree, then opens, selects and shows the item of the id in
    // text on the catalogue page. Throws EConvertError for text that is not
    // a number.
    void SelectTopAssembly(const QString &text);
    // The first item of the tree, over all items read so far in tree order,
    // that stands for the assembly; none when no item does.
    QTreeWidgetItem *FindItem(int32_t id) const;
    // Selects and shows every row of the parts list that lists the part.
    void SelectPartRows(int32_t part);

    // Prints the shown assembly (name, labelled picture, parts table)
    // through the template and the print preview; nothing while "but_print"
    // is disabled.
    void PrintParts();

    // Opens the assembly of a part found by the search window and selects
    // the part's rows; nothing for a part that belongs to no parts list.
    void GoToPart(int32_t part);

    // Puts the part of the loaded model into the order list and stores it.
    void AddPartToOrder(int32_t part);
    // Carries out what another program asked on the command line: "--find"
    // opens the search with the number, "--open" the assembly with the
    // label's rows. While a window of the program is modal it waits.
    void ApplyLaunchRequest(const RLaunchRequest &request);

    // Shows where the part's number is used in the loaded model.
    void ShowWhereUsed(int32_t part);
    // Shows where the number is used in every model, reading the models with
    // a progress bar the user can cancel the first time.
    void ShowUsesEverywhere(const QString &number);
    // Opens the use's model, its assembly and the part's row.
    void GoToUse(const RPartUse &use);
    // Highlights the marks of the part's row of the parts list and scrolls
    // to them.
    void ShowPartOnPicture(int32_t part);

    // Steps to an entry of the history; an index outside it does nothing.
    void GoHistory(int index);
    // Fills and shows the history window; nothing while the history is empty.
    void ShowHistoryWindow();

    // Adds the selected assembly to the favourites and stores them.
    void AddToFavorites();
    // Selects and shows the assembly of a favourite entry (or of "id.;"),
    // reading the tree down to it where needed; nothing when it is not found.
    // An entry of another model loads that model first.
    void GoFavorite(const QString &text);
    // Removes the entry when the list holds it; the file is written anyway.
    void DeleteFavorite(const QString &text);
    // Pops up one item per favourite below the control that fired the
    // request; each item sends kind ("favore_go", "favore_del") and carries
    // its entry as its data.
    void ShowFavoritesMenu(const QString &kind, const RHelpAction &request);
    // How the levels of a path below its nearest known item open: a
    // favourite opens each with all its descendants, a search result only
    // the path itself.
    enum class ETreeOpening { PathOnly, WithDescendants };
    // The item of the last id of a path from the top level down: found from
    // the nearest id of the path that is an item already, each level below
    // it read as it opens. None when no id of the path is an item.
    QTreeWidgetItem *OpenTreePath(const QList<int32_t> &path, ETreeOpening opening);
    // The assembly id an item of the tree carries; 0 for a placeholder.
    static int32_t ItemId(const QTreeWidgetItem *item);

private:
    void LoadDescription(TSkStract &stract);
    void OpenOrder();
    void ApplyWaitingRequests();
    void OpenTarget(const QString &value);
    void SelectLabelRows(const QString &label);
    // Opens the assembly with the part's rows selected.
    void OpenAssemblyAtPart(int32_t assembly, int32_t part);
    // The numbers and names of the rows of each mark's label as its hint.
    void ShowMarkHints();
    bool OpenModelTree(int32_t model);
    int32_t RememberedModel(int32_t defaultModel) const;
    static bool IsCatalogueModel(int32_t model);
    void ForgetShownAssembly();
    // GoFavorite with the entry's model given.
    void OpenEntry(const QString &text, int32_t model);
    void ShowModelSummary();
    void ShowAddOnButtons();
    void ShowAdverts();
    // Shows the catalogue page with the keyboard in the assembly tree.
    void ShowCataloguePage();
    // Shows the tree's selected assembly unless it is the one shown.
    void ShowMovedAssembly();
    // The captions from the top level down to the item.
    static QString ItemPathText(const QTreeWidgetItem *item);
    void SelectRowOfMark(TSkSpeedButton *mark);
    void ScrollToMark(TSkSpeedButton *mark) const;
    void ScrollToHighlightedMark() const;
    QTreeWidgetItem *AddAssemblyItem(QTreeWidgetItem *parent, int32_t id, const QString &caption,
                                     bool hasChildren);
    // True for an item at the deepest level shown, which reads no children.
    bool AtTheCut(const QTreeWidgetItem *item);
    void ExpandWithDescendants(QTreeWidgetItem *item);
    void ClearMarks();
    void HidePicture();
    void RecordVisit(int32_t id, const QString &caption);
    void ShowHistoryButtons() const;
    void ReportStoreFailure(const QString &file) const;
    // Whether a catalogue is open; says why not when none is.
    bool CatalogueAvailable() const;
    // The catalogue page's speed button of that name; none, quietly, when
    // the page has no such button.
    TSkSpeedButton *WorkButton(const QString &name) const;
    void EnableWorkButton(const QString &name, bool enabled) const;
    TSkLabel *WorkLabel(const QString &name) const;
    // The catalogue page's status line; nothing when the page has none.
    void ShowStatus(const QString &text) const;
    // Why a button shows nothing: in the status line on the catalogue page.
    void TellNothingToShow(const QString &text) const;

    using TMainHandler = void (TfrmMain::*)(const RCommand &command, const RHelpAction &request);
    static const QHash<QString, TMainHandler> &ActionHandlers();
    void GoMain(const RCommand &command, const RHelpAction &request);
    void GoAssembly(const RCommand &command, const RHelpAction &request);
    QString RequestedFavorite(const RCommand &command, const RHelpAction &request) const;
    void FavoriteGo(const RCommand &command, const RHelpAction &request);
    void FavoriteDelete(const RCommand &command, const RHelpAction &request);
    void FavoritesGoMenu(const RCommand &command, const RHelpAction &request);
    void FavoritesDeleteMenu(const RCommand &command, const RHelpAction &request);
    void FavoriteAdd(const RCommand &command, const RHelpAction &request);
    void ShowFind(const RCommand &command, const RHelpAction &request);
    void HistoryNext(const RCommand &command, const RHelpAction &request);
    void HistoryPrev(const RCommand &command, const RHelpAction &request);
    void ShowHistory(const RCommand &command, const RHelpAction &request);
    void ShowAddOn(const RCommand &command, const RHelpAction &request);
    void ShowAddOnPage(const RCommand &command, const RHelpAction &request);
    void Print(const RCommand &command, const RHelpAction &request);
    void PictureZoomIn(const RCommand &command, const RHelpAction &request);
    void PictureZoomOut(const RCommand &command, const RHelpAction &request);
    void PictureFit(const RCommand &command, const RHelpAction &request);
    void PictureActualSize(const RCommand &command, const RHelpAction &request);
    void PictureWindow(const RCommand &command, const RHelpAction &request);
    // The picture shown in the enlarged-picture window.
    void ShowEnlargedPicture();
    // Logs why the picture is not shown, once per picture and run.
    void LogPictureOnce(int32_t number, const QString &text);
    void ShowModels(const RCommand &command, const RHelpAction &request);
    void ModelGo(const RCommand &command, const RHelpAction &request);
    void OrderAdd(const RCommand &command, const RHelpAction &request);
    void ShowOrder(const RCommand &command, const RHelpAction &request);

    QString programFolder; // with a trailing "\"
    TErrorSink errorSink;  // AppException, for the descriptions' loading
    TCatalogSession session;
    TAddOnSection addOn; // the pages of the folder "add"
    // The interpreters and the windows belong to this window as their Qt
    // parent; the destructor ends them first (see there).
    TSkStract *mainStruct = nullptr; // the start page
    TSkStract *workStruct = nullptr; // the catalogue page
    QPointer<TfrmFind> findWindow;
    QPointer<TfrmHistory> historyWindow;
    QPointer<TfrmOrder> orderWindow;
    QPointer<TfrmUses> usesWindow;
    QList<RLaunchRequest> waitingRequests; // arrived while a window was modal
    QTimer *requestTimer = nullptr;        // ApplyWaitingRequests while any wait
    // Made for the catalogue page, owned by their parents there.
    QPointer<TSkListView> partsList;
    QPointer<TSkTreeEx> assemblyTree;
    QPointer<TSkPictureView> picture;
    TPictureStage *pictureStage = nullptr; // zoom and pan of the picture and its marks
    TLastPicture lastPicture;              // the picture shown last, decoded
    QSet<int32_t> loggedPictures;          // pictures whose trouble the log has told
    QPointer<TSkPanel> calloutPanel;       // "panel_image_center": the picture and its marks
    QPointer<TSkScrollBox> scrollBox;      // "scroll": scrolled to a highlighted mark
    bool syncEnabled = true;               // cleared while a row and the marks are being matched
    int32_t shownAssembly = 0;             // the id ShowAssembly last showed; 0: none
    QTimer *treeMoveTimer = nullptr;       // ShowMovedAssembly after the last keyboard move
    bool deepTreeLogged = false;           // the model's tree was cut at its deepest level
    bool infoSwitch = false;               // "/info": every shown assembly tells its id first
    QPointer<TSkPopMenu> favoritesMenu;    // rebuilt each time it pops up
    QPointer<TSkPopMenu> modelsMenu;       // likewise
    std::mt19937 random{std::random_device{}()}; // seeded as the window is made; the adverts
};
