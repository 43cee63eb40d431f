#include "uFind.h"

#include "cp1251codec.h"
#include "skCheckBox.h"
#include "skCommand.h"
#include "skEditBox.h"
#include "skItemView.h"
#include "skLabel.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "skUtils.h"
#include "uCatalogSession.h"
#include "uEventPacer.h"
#include "uHooks.h"
#include "uPartMenu.h"
#include "uUtils.h"

namespace {

// The "label_info" text with the count in place of its "%d".
QString FormatCount(const QString &format, int32_t count) {
    return QString(format).replace(QStringLiteral("%d"), QString::number(count));
}

} // namespace

TfrmFind::TfrmFind(const TCatalogSession &catalogSession, const TErrorSink &onError, QWidget *owner)
    : TSkForm(owner), session(catalogSession) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Поиск"));
    findStruct = new TSkStract(this, QStringLiteral("struct_find.txt"));
    LoadWindowStruct(
        *findStruct, onError, this, [this](const RHelpAction &request) { DoFindAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeFindObject(parent, name, type);
        });
    findStruct->Activate();
    const TQuietErrors quiet(*findStruct);
    findEdit = findStruct->GetEditBox(QStringLiteral("ed_find"));
    ReadFastFind();
    ReadLooseFind();
    infoLabel = findStruct->GetLabel(QStringLiteral("label_info"));
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TfrmFind::~TfrmFind() {
    delete findStruct;
}

TSkListView *TfrmFind::ResultList() const {
    return resultList;
}

TSkEditBox *TfrmFind::FindEdit() const {
    return findEdit;
}

TSkLabel *TfrmFind::InfoLabel() const {
    return infoLabel;
}

void TfrmFind::MakeFindObject(QWidget *parent, const QString &name, const QString &type) {
    TSkListView *list = MakeWindowList(*findStruct, parent, name, type);
    if (list == nullptr) {
        return;
    }
    list->setAlternatingRowColors(true);
    resultList = list;
    // Shown on the picture means opened there, as a double click does.
    auto *menu = new TPartMenu(list, session);
    connect(menu, &TPartMenu::ShowOnPicture, this, [this] { GoToPart(); });
    connect(menu, &TPartMenu::AddToOrder, this, &TfrmFind::PartForOrder);
    connect(menu, &TPartMenu::WhereUsed, this, [this](int32_t part) {
        close();
        emit PartWhereUsed(part);
    });
    OpenRowsWith(list, this, [this] { GoToPart(); });
}

// Each showing starts in the query box with its text selected, so that
// typing replaces the last query.
void TfrmFind::showEvent(QShowEvent *event) {
    TSkForm::showEvent(event);
    if (findEdit != nullptr) {
        findEdit->setFocus();
        findEdit->selectAll();
    }
}

// ---- actions ----

void TfrmFind::DoFindAction(const RHelpAction &request) {
    const std::optional<RCommand> command = FirstCommand(request.Action);
    if (!command) {
        return;
    }
    const QStringList &params = command->ParamList;
    if (command->Name == u"set_find") {
        SetFind(GetParam(params, 1), GetParam(params, 2), GetParam(params, 3));
    } else if (command->Name == u"set_fast_find") {
        SetFastFind();
    } else if (command->Name == u"set_loose_find") {
        SetLooseFind();
    } else if (command->Name == u"enter_find") {
        RunSearch();
    } else {
        ShowMessage(command->Name);
    }
}

// A mode that is not a number throws before anything changes. Run while a
// search lets events run, it makes that search's rows unwanted: they would
// land under the new columns, and the search would count as the last one.
// The label's word on the last search no longer holds; searching at every
// key, the text typed is searched again the new way at once.
void TfrmFind::SetFind(const QString &mode, const QString &columnsFile, const QString &caption) {
    searchMode = StrToInt(mode);
    searchOutdated = !searchEnabled;
    if (resultList != nullptr) {
        resultList->LoadList(columnsFile);
        resultList->FitLastColumn();
    }
    {
        const TQuietErrors quiet(*findStruct);
        if (TSkSpeedButton *button = findStruct->GetSpButton(QStringLiteral("but_gde"))) {
            button->setText(caption);
        }
    }
    lastText.clear();
    ShowInfo({});
    if (fastFind) {
        RunSearch();
    }
}

// Errors of the look-ups are quiet: the caller holds a TQuietErrors.
void TfrmFind::ReadFastFind() {
    if (TSkCheckBox *box = findStruct->GetCheckBox(QStringLiteral("ch_fast_find"))) {
        fastFind = box->isChecked();
    }
    if (findEdit != nullptr) {
        findEdit->FireEveryKey = fastFind;
    }
}

void TfrmFind::SetFastFind() {
    const TQuietErrors quiet(*findStruct);
    ReadFastFind();
    if (TSkSpeedButton *button = findStruct->GetSpButton(QStringLiteral("but_find"))) {
        button->setEnabled(!fastFind);
    }
}

namespace {

const QString kLooseBox = QStringLiteral("ch_loose_find");
const QString kLooseValue = QStringLiteral("loose_find");

} // namespace

// Errors of the look-ups are quiet: the caller holds a TQuietErrors.
void TfrmFind::ReadLooseFind() {
    TSkCheckBox *box = findStruct->GetCheckBox(kLooseBox);
    const QString stored =
        findStruct->RegPath.isEmpty() ? QString() : findStruct->ReadReg(kLooseValue);
    if (box != nullptr && !stored.isEmpty()) {
        box->setChecked(stored == u"1");
    }
    looseFind = box != nullptr && box->isChecked();
}

void TfrmFind::SetLooseFind() {
    {
        const TQuietErrors quiet(*findStruct);
        const TSkCheckBox *box = findStruct->GetCheckBox(kLooseBox);
        looseFind = box != nullptr && box->isChecked();
    }
    if (!findStruct->RegPath.isEmpty()) {
        findStruct->WriteReg(kLooseValue, looseFind ? QStringLiteral("1") : QStringLiteral("0"));
    }
    lastText.clear();
    RunSearch();
}

// ---- searching ----

void TfrmFind::ShowInfo(const QString &text) {
    if (infoLabel != nullptr) {
        infoLabel->SetFullCaption(text);
    }
}

// The keys typed while a search lets events run stay in the edit box: the
// search under way gives way to the longer text.
void TfrmFind::RunSearch() {
    if (findEdit == nullptr || resultList == nullptr) {
        return;
    }
    if (!searchEnabled) {
        searchOutdated = true;
        searchAgain = true;
        return;
    }
    do {
        searchAgain = false;
        SearchTyped();
    } while (searchAgain);
}

void TfrmFind::SearchTyped() {
    const QString text = Cp1251Lower(findEdit->text());
    if (text == lastText) {
        return;
    }
    if (text.isEmpty()) {
        lastText.clear();
        resultList->ClearRows(false);
        ShowInfo({});
        return;
    }
    searchOutdated = false;
    {
        const TUpdateLock lock(resultList);
        resultList->setEnabled(false);
        searchEnabled = false;
        resultList->ClearRows(false);
        if (searchMode == 0) {
            SearchByNumber(text);
        } else if (searchMode == 1) {
            SearchByName(text);
        }
        searchEnabled = true;
        resultList->setEnabled(true);
    }
    findEdit->setFocus();
    if (!searchOutdated) {
        lastText = text;
    }
}

// The window repaints and takes clicks between the steps of a search, about
// once a frame.
void TfrmFind::SearchByNumber(const QString &text) {
    TEventPacer pacer;
    const TProgress step = [&pacer] { pacer.Step(); };
    ShowFound(looseFind ? session.FindByLooseNumber(text, step) : session.FindByNumber(text, step),
              pacer);
}

void TfrmFind::SearchByName(const QString &text) {
    TEventPacer pacer;
    ShowFound(session.FindByName(text, [&pacer] { pacer.Step(); }), pacer);
}

// A name search finds no numbers: only the first and the last case apply
// to it.
void TfrmFind::ShowFound(const RPartSearch &found, TEventPacer &pacer) {
    if (searchOutdated) {
        return;
    }
    if (!found.Available) {
        ShowInfo(Constant(QStringLiteral("label_no_search")));
    } else if (found.TooMany) {
        ShowInfo(FormatCount(Constant(QStringLiteral("label_info")), found.NumberCount));
    } else if (found.ModelNumbers == 0 && found.NumberCount > 0) {
        ShowInfo(FormatCount(Constant(QStringLiteral("label_other_models")), found.NumberCount));
    } else {
        ShowInfo(found.Parts.isEmpty() ? Constant(QStringLiteral("label_not_found")) : QString());
        AddResultRows(found, pacer);
    }
}

// Rows go into the list in batches, one batch whenever the window is due to
// repaint: a search made unwanted meanwhile adds no more. The records come
// with the search, which read them in file order: reading them again, all
// over the file, took most of the time of a long list.
void TfrmFind::AddResultRows(const RPartSearch &found, TEventPacer &pacer) {
    // Many parts found lie in one assembly: its caption is read once.
    QHash<int32_t, QString> captions;
    for (qsizetype i = 0; i < found.Parts.size(); ++i) {
        if (pacer.Due()) {
            resultList->FlushRows();
            pacer.Run();
            if (searchOutdated) {
                return;
            }
        }
        AddResultRow(FoundPartRowOf(found.Parts[i], found.Records.at(i)), captions);
    }
    resultList->FlushRows();
}

// The assembly's name tells apart the rows of a part used in several.
void TfrmFind::AddResultRow(const RPartRow &row, QHash<int32_t, QString> &captions) {
    QTreeWidgetItem *item = resultList->QueueRow(row.Number, QString(), row.Part);
    item->setText(1, row.Name);
    const int32_t assembly = TCatalogSession::PartAssembly(row.Part);
    auto caption = captions.constFind(assembly);
    if (caption == captions.cend()) {
        caption = captions.insert(assembly, ReadAssemblyCaption(assembly));
    }
    item->setText(2, *caption);
}

// The same command as the description's own choice of the number search,
// given the number first so that searching at every key searches it alone.
void TfrmFind::SearchForNumber(const QString &number) {
    if (findEdit != nullptr) {
        findEdit->setText(number);
    }
    findStruct->RunAction(
        QStringLiteral("set_find*0*data\\caption_find_number.txt*По номеру детали"));
    RunSearch();
}

// ---- going to the part ----

void TfrmFind::GoToPart() {
    if (resultList == nullptr || resultList->selectedItems().isEmpty()) {
        return;
    }
    const int32_t part = resultList->GetSelectedNumber();
    if (part == 0 || TCatalogSession::PartAssembly(part) == 0) {
        return;
    }
    emit PartChosen(part);
    close();
}
