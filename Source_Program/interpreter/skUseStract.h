#pragma once

// The interface description interpreter: turns one description file into the
// objects of one page of a described window, then serves that window while
// it lives (look-ups by name, actions, the window's sizing hooks).
//
// Calling order: constructor, then OnAction and OnMakeObject as needed, then
// LoadStruct, then Activate when the page is to be shown. Destroy the
// interpreter before its window. A window's second interpreter is made only
// after the first one's LoadStruct, since the file name travels through the
// window.

#include "skFavorites.h"
#include "skGlobal.h"
#include "skObjectLists.h"
#include "skSkin.h"
#include "skSplash.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTreeWidgetItem;
class QWidget;
class TParentPanel;
class TPakIniFile;
class TSkButton;
class TSkCheckBox;
class TSkComboBox;
class TSkEditBox;
class TSkFlash;
class TSkGif;
class TSkForm;
class TSkHtml;
class TSkGrid;
class TSkLabel;
class TListImg;
class TSkMedia;
class TSkPanel;
class TSkPopMenu;
class TSkScrollBox;
class TSkSpeedButton;
class TSkSplitter;
class TSkTrackBar;
class TSkTree;
class TSkTreeEx;

class TSkStract final : public QObject {
    Q_OBJECT
public:
    // The application's handler of commands the interpreter does not know.
    using TOnAction = std::function<void(const RHelpAction &request)>;
    // The application's maker of objects of types the interpreter does not
    // know: parent, section name, the section's "key=value" lines, type.
    using TOnMakeObject = std::function<void(QWidget *parent, const QString &name,
                                             const QStringList &lines, const QString &type)>;

    TSkStract(TSkForm *window, const QString &fileName);
    ~TSkStract() override;
    Q_DISABLE_COPY_MOVE(TSkStract)

    int PageIndex = 0;           // this description's page in the window's page book
    bool SavePosition = false;   // "save_pos": the window's place is kept in the registry
    bool SplashCloseAuto = true; // "splash_close_auto"
    bool ActionResize = false;   // "action_resize": every resize runs "resize_form*w*h"
    QString HelpId;              // the current help topic
    bool ShowErrors = true;      // ShowError shows its box only while set
    QString FavoriteMenus;       // ";"-joined names of the menus showing favourites
    // The favourites, newest first; absent until the first one (skFavorites).
    std::optional<QList<RFavorite>> Favorites;
    // Set once the stored favourites were read; only then may closing write
    // them back (a load that stopped early must not overwrite the store).
    bool FavoritesRead = false;
    QString RegPath; // registry path of favourites and the window's place
    TOnAction OnAction;
    TOnMakeObject OnMakeObject;

    // Reads the description named by the window's StructFile and builds all
    // its objects. A value that does not convert throws EConvertError, which
    // ends the loading there; the objects made so far stay.
    void LoadStruct();
    // Makes this description's page the visible one and routes the window's
    // hooks here.
    void Activate();

    // Look-ups by name, in any letter case. None when absent, after
    // ShowError("GetControl. Не найден контрол: " + name) or
    // ShowError("GetComponent. Не найден контрол: " + name).
    QObject *GetControl(const QString &name);
    QObject *GetComponent(const QString &name, TKind kind);
    TSkButton *GetButton(const QString &name);
    TSkSpeedButton *GetSpButton(const QString &name);
    TSkPanel *GetPanel(const QString &name);
    TParentPanel *GetParentPanel(const QString &name);
    TSkSplitter *GetSplit(const QString &name);
    TSkLabel *GetLabel(const QString &name);
    TSkTrackBar *GetTrackBar(const QString &name);
    TSkScrollBox *GetScrollBox(const QString &name);
    TSkPopMenu *GetPopMenu(const QString &name);
    TSkEditBox *GetEditBox(const QString &name);
    TSkCheckBox *GetCheckBox(const QString &name);
    TSkTree *GetTree(const QString &name);
    TSkTreeEx *GetTreeEx(const QString &name);
    TSkComboBox *GetComboBox(const QString &name);
    TSkHtml *GetHtml(const QString &name);
    TListImg *GetListImg(const QString &name);
    TSkGrid *GetGrid(const QString &name);
    TSkFlash *GetFlash(const QString &name);
    TSkMedia *GetMedia(const QString &name);
    TSkGif *GetGif(const QString &name);
    // The first combo box whose action's first "*"-field is the name (any
    // case). No message.
    TSkComboBox *FindComboByAction(const QString &name);
    // The first speed button whose action's first "*"-field is the name and,
    // when params is not empty, whose action after that first "*" is params
    // (any case). No message.
    TSkSpeedButton *FindSpButtonByAction(const QString &name, const QString &params = {});

    // Runs the commands of the request's action in order. The first command
    // the interpreter does not know goes to OnAction with the rest of the
    // chain, which is then the application's; without OnAction it is
    // skipped. A parameter that does not convert throws EConvertError, which
    // ends the action there.
    void RunAction(const QString &action);
    void DoAction(const RHelpAction &request);
    // The user event of a described object: runs the action its class builds
    // (with the selected value, the check state, its place on the screen).
    // Refused, with ShowError, while a click of the same object is running.
    void ObjectClick(QObject *object);
    // A key of a described object: Enter (or any key, when the box fires on
    // every key) in an edit box runs its action; Space in an extended tree
    // ticks or clears the focused item.
    void ObjectKey(QObject *object, int key);
    // The selection change of an extended tree: its click, when the item is
    // selected.
    void ObjectSelect(TSkTreeEx *tree, QTreeWidgetItem *item);

    // Creates the object of one section inside the parent; returns where the
    // objects naming it as master go, or none when it takes no children.
    QWidget *MakeObject(QWidget *parent, const QString &name, const QString &type);
    // Applies the section's keys to its object (a control, or the window for
    // "form"); with commonOnly only the keys every type accepts.
    void SetProperty(QObject *object, const QString &section, bool commonOnly, const QString &type);
    // While ShowErrors is set: a message box with the description's name, CR
    // LF and the text.
    void ShowError(const QString &text);

    // The window's hooks while this description is active.
    void FollowResize(int width, int height);
    void FormSizing();
    // The width and height percentages of the parent panels become what
    // their sizes are now (the user sized the window or dragged a splitter),
    // so that FollowResize and Activate keep them.
    void ReadPercentSizes();
    // Shows the restore buttons (MaxButtons) and hides the maximize buttons
    // (NormalButtons) when the window is going to be maximized, the reverse
    // otherwise; only when both lists are given.
    void SwapMaxButtons(bool maximizing);
    // The window's place in the registry, "top;left;width;height;maximized".
    void SavePos();
    void ReadPos();
    // Registers every line of the section but "type" as a hot key.
    void MakeHotKeys(const QString &section);

    // Registry values under RegPath; without RegPath an error box and nothing
    // (WriteReg then returns false).
    bool WriteReg(const QString &name, const QString &value);
    QString ReadReg(const QString &name);

    // For the units that build objects and apply keys.
    TSkForm *Window() const { return window; }
    const TPakIniFile &Description() const { return *description; }
    TSkSkin &Skins() { return skins; }
    TSkSplash &Splash() { return splash; }
    TSkObjectLists &Objects() { return objects; }
    void StepSplash() { splash.Step(); }

private:
    struct RWorkEntry {
        QString name;
        QString master; // lower case
        bool made = false;
    };
    struct RWorkList;

    template <class T> T *GetTyped(const QString &name, TKind kind);
    void BuildPages();
    void MakeForm(const QString &section);
    void BuildMenus();
    void BuildObjects();
    // depth: the entry's nesting level, 1 for an object on the page.
    void MakeEntry(RWorkEntry &entry, QWidget *parent, int depth);
    void MakeChildren(QWidget *container, const QString &containerName, int depth);
    void SkipWithChildren(RWorkEntry &first);
    void FinishLoading();
    void InstallHooks();
    void InstallSizeHooks();
    QString SectionType(const QString &section) const;
    void ShowButtons(const QString &names, bool shown);
    bool HasRegPath();

    TSkForm *window; // not owned
    std::unique_ptr<TPakIniFile> description;
    TSkSplash splash;
    TSkSkin skins;
    TSkObjectLists objects;
    QString pageName;               // the form section's name, lower case
    RWorkList *work = nullptr;      // the sections still to make, while loading
    QSet<const QObject *> clicking; // the objects whose click is running
};

// Clears ShowErrors of the interpreter for look-ups that may fail, and sets
// it back.
class TQuietErrors final {
public:
    explicit TQuietErrors(TSkStract &stract) : stract(stract), was(stract.ShowErrors) {
        stract.ShowErrors = false;
    }
    ~TQuietErrors() { stract.ShowErrors = was; }
    Q_DISABLE_COPY_MOVE(TQuietErrors)

private:
    TSkStract &stract;
    bool was;
};
