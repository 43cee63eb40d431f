#pragma once

// The history window ("struct_history.txt"): the assemblies shown in this
// run, in the order of their first visit; a double click reports the entry
// to go back to, and the fast-find box moves to the first row beginning
// with its text.

#include "skForm.h"
#include "uDescribedWindow.h"

#include <QPointer>

class TCatalogSession;
class TSkEditBox;
class TSkListView;
class TSkStract;

class TfrmHistory final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from its description; the owner (the main window)
    // owns it and keeps the session alive while it lives.
    TfrmHistory(const TCatalogSession &session, const TErrorSink &onError, QWidget *owner);
    ~TfrmHistory() override;
    Q_DISABLE_COPY_MOVE(TfrmHistory)

    // What the tests look at.
    TSkEditBox *FastFindEdit() const;
    TSkListView *HistoryView() const;

    // The object maker of the description: the history list ("list_view").
    void MakeHistoryObject(QWidget *parent, const QString &name, const QString &type);
    // "find_text"; anything else is shown.
    void DoHistoryAction(const RHelpAction &request);
    // One row per entry of the session's history.
    void FillHistory();
    // Marks the first row whose caption begins with the fast-find text.
    void FindHistoryText();
    // Reports the selected row's entry and closes the window.
    void GoHistoryEntry();

signals:
    // The index of the entry in the session's history.
    void EntryChosen(int index);

private:
    const TCatalogSession &session;
    TSkStract *historyStruct = nullptr; // a Qt child; the destructor ends it first
    QPointer<TSkEditBox> fastFindEdit;
    QPointer<TSkListView> historyView;
};
