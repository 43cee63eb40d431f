#pragma once

// The history window ("struct_history.txt"): the assemblies shown in this
// run, in the order of their first visit; a double click goes back to one,
// and the fast-find box moves to the first row beginning with its text.

#include "skForm.h"

#include <QPointer>

#include <memory>

class TfrmMain;
class TSkEditBox;
class TSkListView;
class TSkStract;

class TfrmHistory final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from its description; the main window owns it.
    explicit TfrmHistory(TfrmMain &main);
    ~TfrmHistory() override;
    Q_DISABLE_COPY_MOVE(TfrmHistory)

    QPointer<TSkEditBox> FastFindEdit;
    QPointer<TSkListView> HistoryView;
    std::unique_ptr<TSkStract> HistoryStruct;

    // The object maker of the description: the history list ("list_view").
    void MakeHistoryObject(QWidget *parent, const QString &name, const QString &type);
    // "find_text"; anything else is shown.
    void DoHistoryAction(const RHelpAction &request);
    // One row per entry of the main window's history.
    void FillHistory();
    // Marks the first row whose caption begins with the fast-find text.
    void FindHistoryText();
    // Goes to the selected row's assembly and closes the window.
    void GoHistoryEntry();

private:
    TfrmMain &main;
};
