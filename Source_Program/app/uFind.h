#pragma once

// The search window ("struct_find.txt"): finds the parts of the shown model
// by the beginning of their number or by a piece of their name, and takes
// the main window to the part chosen from the results.

#include "skForm.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class TfrmMain;
class TSkEditBox;
class TSkLabel;
class TSkListView;
class TSkStract;

class TfrmFind final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from its description; the main window owns it.
    explicit TfrmFind(TfrmMain &main);
    ~TfrmFind() override;
    Q_DISABLE_COPY_MOVE(TfrmFind)

    // A number search lists nothing when more part numbers than this, over
    // all models, begin with the text.
    static constexpr int kMaxNumbers = 30;

    QPointer<TSkListView> ResultList;
    QPointer<TSkEditBox> FindEdit;
    QString LastText;       // lower case text of the last search run
    bool FastFind = false;  // search at every key, not only on Enter
    int32_t SearchMode = 0; // 0: by number, 1: by name
    QPointer<TSkLabel> InfoLabel;
    bool SearchEnabled = true; // cleared while a search runs
    std::unique_ptr<TSkStract> FindStruct;

    // The object maker of the description: the results list ("list_view").
    void MakeFindObject(QWidget *parent, const QString &name, const QString &type);
    // "set_find", "set_fast_find", "enter_find"; anything else is shown.
    void DoFindAction(const RHelpAction &request);
    // Searches for the edit box's text unless it is the text searched last.
    void RunSearch();
    // Add the parts found to the results list; RunSearch clears it before.
    void SearchByNumber(const QString &text);
    void SearchByName(const QString &text);
    void AddResultRow(int32_t part);
    // One row per part, the lists in order.
    void AddResultRows(const QList<QList<int32_t>> &parts);
    // Opens the assembly of the selected result, selects the part's row and
    // closes the window; nothing for a part that belongs to no parts list.
    void GoToPart();
    // Opens the main tree level by level down to the assembly and selects it.
    void ExpandToAssembly(int32_t assembly);

private:
    void SetFind(const QString &mode, const QString &columnsFile, const QString &caption);
    // The fast-find check box's state, given to the edit box.
    void ReadFastFind();
    void SetFastFind();
    void ShowInfo(const QString &text);
    QString Constant(const QString &name) const;

    TfrmMain &main;
};
