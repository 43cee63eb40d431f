#pragma once

// The catalogue program's main window: the start page ("struct_main.txt")
// and the catalogue page ("struct_work.txt") on one described window. The
// window makes the assembly tree, the parts list and the picture itself, and
// keeps the marks on the picture and the rows of the list in step.

#include "skForm.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <memory>

class QLabel;
class QTreeWidgetItem;
class TfrmFind;
class TfrmHistory;
class TSkListView;
class TSkPanel;
class TSkPopMenu;
class TSkScrollBox;
class TSkSpeedButton;
class TSkStract;
class TSkTreeEx;
struct RCommand;

// The value of a line "name=value" of the window's constants (the name in
// any letter case); empty when there is none.
QString FormConstant(const TSkForm &form, const QString &name);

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

    std::unique_ptr<TSkStract> MainStruct; // the start page
    std::unique_ptr<TSkStract> WorkStruct; // the catalogue page
    QPointer<TSkListView> PartsList;
    QPointer<TSkTreeEx> AssemblyTree;
    QPointer<QLabel> Picture;
    QStringList HistoryList;          // "id;caption" of the assemblies shown, first visit first
    QPointer<TSkPanel> CalloutPanel;  // "panel_image_center": the picture and its marks
    QPointer<TSkScrollBox> ScrollBox; // "scroll": scrolled to a highlighted mark
    int32_t SelectedModel = 0;
    int HistoryCurrent = 0;
    QList<QPointer<TSkSpeedButton>> CalloutButtons; // the marks of the picture shown
    bool SyncEnabled = true;            // cleared while a row and the marks are being matched
    bool InfoSwitch = false;            // "/info": every shown assembly tells its id first
    QStringList FavoriteList;           // favourite entries, newest first (uFavorites)
    QPointer<TSkPopMenu> FavoritesMenu; // rebuilt each time it pops up
    QPointer<TfrmFind> FindWindow;
    QPointer<TfrmHistory> HistoryWindow;

    // The object maker of both descriptions: "tree_view", "list_view" and
    // "paint_box"; anything else is reported by name.
    void MakeAppObject(TSkStract &stract, QWidget *parent, const QString &name,
                       const QString &type);
    // The handler of the actions the interpreters do not know.
    void DoMainAction(const RHelpAction &request);
    // Writes an exception that reached the application to the error log.
    void AppException(const QObject *sender, const std::exception_ptr &error) const;

    // Loads the model named by "iselect_model" and fills the tree's top level.
    void FillTree();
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
    // Selects the row of the mark's label.
    void CalloutClick(TSkSpeedButton *mark);
    // Collapses the tree, then opens and selects the item of the id in text
    // and shows the catalogue page. Throws EConvertError for text that is
    // not a number.
    void SelectTopAssembly(const QString &text);
    // The first item of the tree, over all items read so far in tree order,
    // that stands for the assembly; none when no item does.
    QTreeWidgetItem *FindItem(int32_t id) const;
    // Selects and shows every row of the parts list that lists the part.
    void SelectPartRows(int32_t part);

    // Steps to an entry of HistoryList; an index outside it does nothing.
    void GoHistory(int index);
    // Fills and shows the history window; nothing while the history is empty.
    void ShowHistoryWindow();

    // Adds the selected assembly to the favourites and stores them.
    void AddToFavorites();
    // Selects and shows the assembly of a favourite entry (or of "id.;"),
    // reading the tree down to it where needed; nothing when it is not found.
    void GoFavorite(const QString &text);
    // Removes the entry when the list holds it; the file is written anyway.
    void DeleteFavorite(const QString &text);
    // Pops up one item per favourite below the control that fired the
    // request; each item sends kind ("favore_go", "favore_del") with its entry.
    void ShowFavoritesMenu(const QString &kind, const RHelpAction &request);
    // The item of a favourite's path, the assemblies below the nearest
    // ancestor already in the tree read on the way; none when not found.
    // Throws EConvertError for an id that is not a number.
    QTreeWidgetItem *ResolvePath(const QString &path);
    // Writes FavoriteList to the favourites file, replacing it.
    void StoreFavoriteList();

    // The value of a line "name=value" of the window's constants; empty
    // when there is none.
    QString Constant(const QString &name) const;
    // The assembly id an item of the tree carries; 0 for a placeholder.
    static int32_t ItemId(const QTreeWidgetItem *item);

private:
    void LoadDescription(TSkStract &stract);
    void ShowAddOnButtons();
    QTreeWidgetItem *AddAssemblyItem(QTreeWidgetItem *parent, int32_t id, const QString &caption,
                                     bool hasChildren);
    void ExpandWithDescendants(QTreeWidgetItem *item);
    void ClearMarks();
    void HidePicture();
    void RecordVisit(int32_t id, const QString &caption);
    // The catalogue page's speed button of that name; none, quietly, when
    // the page has no such button.
    TSkSpeedButton *WorkButton(const QString &name) const;
    void EnableWorkButton(const QString &name, bool enabled) const;

    using TMainHandler = void (TfrmMain::*)(const RCommand &command, const RHelpAction &request);
    static const QHash<QString, TMainHandler> &ActionHandlers();
    void GoMain(const RCommand &command, const RHelpAction &request);
    void GoAssembly(const RCommand &command, const RHelpAction &request);
    void FavoriteGo(const RCommand &command, const RHelpAction &request);
    void FavoriteDelete(const RCommand &command, const RHelpAction &request);
    void FavoritesGoMenu(const RCommand &command, const RHelpAction &request);
    void FavoritesDeleteMenu(const RCommand &command, const RHelpAction &request);
    void FavoriteAdd(const RCommand &command, const RHelpAction &request);
    void ShowFind(const RCommand &command, const RHelpAction &request);
    void HistoryNext(const RCommand &command, const RHelpAction &request);
    void HistoryPrev(const RCommand &command, const RHelpAction &request);
    void ShowHistory(const RCommand &command, const RHelpAction &request);

    QString programFolder; // with a trailing "\"
    QString favoritesFile; // program path; empty without "listfavorefile"
};
