#pragma once

// The search window ("struct_find.txt"): finds the parts of the shown model
// by the beginning of their number or by a piece of their name, through the
// session, and reports the part chosen from the results.

#include "skForm.h"
#include "uCatalogSession.h"
#include "uDescribedWindow.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <cstdint>

class TEventPacer;
class TSkEditBox;
class TSkLabel;
class TSkListView;
class TSkStract;

class TfrmFind final : public TSkForm {
    Q_OBJECT
public:
    // Builds the window from its description; the owner (the main window)
    // owns it and keeps the session alive while it lives.
    TfrmFind(const TCatalogSession &session, const TErrorSink &onError, QWidget *owner);
    ~TfrmFind() override;
    Q_DISABLE_COPY_MOVE(TfrmFind)

    // What the tests and the benchmarks look at.
    TSkStract *FindStruct() const { return findStruct; }
    TSkListView *ResultList() const;
    TSkEditBox *FindEdit() const;
    TSkLabel *InfoLabel() const;
    int32_t SearchMode() const { return searchMode; }
    bool FastFind() const { return fastFind; }
    // Numbers are searched forgivingly (see LooseNumbers); remembered.
    bool LooseFind() const { return looseFind; }
    const QString &LastText() const { return lastText; }
    // Forgets the text searched last, so that the same text searches again.
    void ForgetLastText() { lastText.clear(); }

    // The object maker of the description: the results list ("list_view").
    void MakeFindObject(QWidget *parent, const QString &name, const QString &type);
    // "set_find", "set_fast_find", "set_loose_find", "enter_find"; anything
    // else is shown.
    void DoFindAction(const RHelpAction &request);
    // Searches for the edit box's text unless it is the text searched last.
    // Asked while a search runs (a key typed, a kind chosen), it makes that
    // search give way and searches again once it ends.
    void RunSearch();
    // Switches to the number search and searches for the number, as if the
    // user had typed it.
    void SearchForNumber(const QString &number);
    // Reports the selected result's part and closes the window; nothing for
    // a part that belongs to no parts list.
    void GoToPart();

signals:
    void PartChosen(int32_t part);
    // The user asked for the result's part to go into the order.
    void PartForOrder(int32_t part);
    // The user asked where the result's part is used; the window has closed.
    void PartWhereUsed(int32_t part);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SetFind(const QString &mode, const QString &columnsFile, const QString &caption);
    // One search for the edit box's text, unless it is the text searched last.
    void SearchTyped();
    // The fast-find check box's state, given to the edit box.
    void ReadFastFind();
    void SetFastFind();
    // The forgiving search's check box, from the registry at start and into
    // it at each change, which searches again.
    void ReadLooseFind();
    void SetLooseFind();
    void ShowInfo(const QString &text);
    // Fill the results list or say why it stays empty; RunSearch clears it
    // before.
    void SearchByNumber(const QString &text);
    void SearchByName(const QString &text);
    // The parts found as rows, or the label's word on why there are none.
    void ShowFound(const RPartSearch &found, TEventPacer &pacer);
    void AddResultRows(const RPartSearch &found, TEventPacer &pacer);
    // The row of a part; captions holds those of the assemblies read so far.
    void AddResultRow(const RPartRow &row, QHash<int32_t, QString> &captions);

    const TCatalogSession &session;
    TSkStract *findStruct = nullptr; // a Qt child; the destructor ends it first
    QPointer<TSkListView> resultList;
    QPointer<TSkEditBox> findEdit;
    QPointer<TSkLabel> infoLabel;
    QString lastText;            // lower case text of the last search run
    bool fastFind = false;       // search at every key, not only on Enter
    bool looseFind = false;      // the forgiving number search
    int32_t searchMode = 0;      // 0: by number, 1: by name
    bool searchEnabled = true;   // cleared while a search runs
    bool searchOutdated = false; // a key or a "set_find" came while the search ran: its rows
                                 // are unwanted
    bool searchAgain = false;    // a search was asked for while one ran
};
