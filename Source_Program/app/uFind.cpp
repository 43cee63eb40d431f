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
#include "uBase.h"
#include "uCatalog.h"
#include "uDescribedWindow.h"
#include "uHooks.h"
#include "uMain.h"
#include "uUtils.h"

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <vector>

namespace {

// The engine writes found texts into buffers of this size.
constexpr int32_t kTextBuffer = 10001;

// Closes what the engine opened, whichever way the search ends.
template <class T, void (*base_ops::*Close)(T *)> struct TEngineCloser {
    void operator()(T *handle) const { (Base()->*Close)(handle); }
};
using TPrefixIterator =
    std::unique_ptr<prefix_iterator, TEngineCloser<prefix_iterator, &base_ops::ndata_iter_close>>;
using TSubstringSearch =
    std::unique_ptr<substring_search, TEngineCloser<substring_search, &base_ops::substring_close>>;

// The "label_info" text with the count in place of its "%d".
QString FormatCount(const QString &format, int32_t count) {
    return QString(format).replace(QStringLiteral("%d"), QString::number(count));
}

// Lets the window repaint and take clicks between two steps of a search.
void LetEventsRun() {
    QCoreApplication::processEvents();
}

// Part records read, and result rows added, between two chances for the
// window to repaint: often enough to stay responsive, seldom enough that
// the event loop does not cost more than the search.
constexpr int kRecordsPerStep = 4096;
constexpr int kRowsPerStep = 64;

// The parts whose value (0: text, 1: number) is each of the wanted ids, in
// the order of the ids and, for one id, in record order. One pass over the
// parts file serves every id: searching the file once per id, as the
// engine's find calls do, costs a whole pass per id and makes a search for
// thousands of matching names take minutes.
QList<QList<int32_t>> PartsWithValues(base_ops *base, int field, const QList<int32_t> &wanted) {
    QHash<int32_t, qsizetype> slot;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        slot.insert(wanted.at(i), i);
    }
    QList<QList<int32_t>> parts(wanted.size());
    std::array<int32_t, 4> values{};
    int sinceStep = 0;
    for (int32_t h = base->part_find_first(-1, -1); h != 0; h = base->part_find_next(h, -1, -1)) {
        if (++sinceStep == kRecordsPerStep) {
            sinceStep = 0;
            LetEventsRun();
        }
        // Reading the part leaves the read position just after it, where
        // the next find goes on.
        if (base->part_values(h, values.data()) == 1) {
            const auto found = slot.constFind(values[static_cast<size_t>(field)]);
            if (found != slot.cend()) {
                parts[*found].append(h);
            }
        }
    }
    return parts;
}

} // namespace

TfrmFind::TfrmFind(TfrmMain &owner) : TSkForm(&owner), main(owner) {
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Поиск"));
    FindStruct = std::make_unique<TSkStract>(this, QStringLiteral("struct_find.txt"));
    LoadWindowStruct(
        *FindStruct, main, this, [this](const RHelpAction &request) { DoFindAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeFindObject(parent, name, type);
        });
    FindStruct->Activate();
    const TQuietErrors quiet(*FindStruct);
    FindEdit = FindStruct->GetEditBox(QStringLiteral("ed_find"));
    ReadFastFind();
    InfoLabel = FindStruct->GetLabel(QStringLiteral("label_info"));
    SearchEnabled = true;
}

TfrmFind::~TfrmFind() {
    delete ResultList;
    FindStruct.reset();
}

QString TfrmFind::Constant(const QString &name) const {
    return FormConstant(*this, name);
}

void TfrmFind::MakeFindObject(QWidget *parent, const QString &name, const QString &type) {
    if (type != u"list_view") {
        ReportUnknownObject(name);
        return;
    }
    TSkListView *list = MakeReadOnlyList(parent, name);
    list->setAlternatingRowColors(true);
    ResultList = list;
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { GoToPart(); });
    ApplySection(*FindStruct, list, name, type);
    ApplySelectColor(*FindStruct, list, name);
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
    } else if (command->Name == u"enter_find") {
        RunSearch();
    } else {
        ShowMessage(command->Name);
    }
}

// A mode that is not a number throws before anything changes.
void TfrmFind::SetFind(const QString &mode, const QString &columnsFile, const QString &caption) {
    SearchMode = StrToInt(mode);
    if (ResultList != nullptr) {
        ResultList->LoadList(columnsFile);
        ResultList->FitLastColumn();
    }
    const TQuietErrors quiet(*FindStruct);
    if (TSkSpeedButton *button = FindStruct->GetSpButton(QStringLiteral("but_gde"))) {
        button->setText(caption);
    }
    LastText.clear();
}

// Errors of the look-ups are quiet: the caller holds a TQuietErrors.
void TfrmFind::ReadFastFind() {
    if (TSkCheckBox *box = FindStruct->GetCheckBox(QStringLiteral("ch_fast_find"))) {
        FastFind = box->isChecked();
    }
    if (FindEdit != nullptr) {
        FindEdit->FireEveryKey = FastFind;
    }
}

void TfrmFind::SetFastFind() {
    const TQuietErrors quiet(*FindStruct);
    ReadFastFind();
    if (TSkSpeedButton *button = FindStruct->GetSpButton(QStringLiteral("but_find"))) {
        button->setEnabled(!FastFind);
    }
}

// ---- searching ----

void TfrmFind::ShowInfo(const QString &text) {
    if (InfoLabel != nullptr) {
        InfoLabel->SetFullCaption(text);
    }
}

void TfrmFind::RunSearch() {
    if (FindEdit == nullptr || ResultList == nullptr || FindEdit->TypingLocked) {
        return;
    }
    const QString text = Cp1251Lower(FindEdit->text());
    if (text == LastText) {
        return;
    }
    if (text.isEmpty()) {
        LastText.clear();
        ResultList->ClearRows(false);
        return;
    }
    FindEdit->TypingLocked = true;
    {
        const TUpdateLock lock(ResultList);
        ResultList->setEnabled(false);
        if (SearchEnabled) {
            SearchEnabled = false;
            ResultList->ClearRows(false);
            if (SearchMode == 0) {
                SearchByNumber(text);
            } else if (SearchMode == 1) {
                SearchByName(text);
            }
            SearchEnabled = true;
        }
        ResultList->setEnabled(true);
    }
    FindEdit->TypingLocked = false;
    FindEdit->setFocus();
    LastText = text;
}

void TfrmFind::SearchByNumber(const QString &text) {
    base_ops *base = Base();
    if (base == nullptr) {
        return;
    }
    const QByteArray prefix = ToCp1251(text);
    const int32_t count = base->ndata_prefix_count(prefix.constData());
    if (count > kMaxNumbers) {
        ShowInfo(FormatCount(Constant(QStringLiteral("label_info")), count));
        return;
    }
    ShowInfo({});
    QList<int32_t> ids;
    QList<QByteArray> numbers; // ascending byte order, as the engine yields them
    if (const TPrefixIterator it{base->ndata_iter_open(prefix.constData())}) {
        std::vector<char> rest(kTextBuffer, '\0');
        for (;;) {
            LetEventsRun();
            const int32_t id = base->ndata_iter_next(it.get(), rest.data(), kTextBuffer);
            if (id == 0) {
                break;
            }
            const QByteArray number = prefix + QByteArray(rest.data());
            if (!numbers.contains(number)) {
                numbers.append(number);
                ids.append(id);
            }
        }
    }
    if (!ids.isEmpty()) {
        AddResultRows(PartsWithValues(base, 1, ids));
    }
}

// Rows are added in steps: the window repaints between two steps.
void TfrmFind::AddResultRows(const QList<QList<int32_t>> &parts) {
    int sinceStep = 0;
    for (const QList<int32_t> &same : parts) {
        for (int32_t part : same) {
            if (sinceStep++ % kRowsPerStep == 0) {
                LetEventsRun();
            }
            AddResultRow(part);
        }
    }
}

void TfrmFind::SearchByName(const QString &text) {
    base_ops *base = Base();
    const QByteArray pattern = ToCp1251(text);
    const TSubstringSearch search{base != nullptr ? base->substring_open(pattern.constData())
                                                  : nullptr};
    if (search == nullptr) {
        ShowInfo(Constant(QStringLiteral("label_no_search")));
        return;
    }
    ShowInfo({});
    std::vector<char> found(kTextBuffer, '\0');
    QList<int32_t> texts;
    for (;;) {
        LetEventsRun();
        const int32_t b = base->substring_next(search.get(), found.data(), kTextBuffer);
        if (b == 0) {
            break;
        }
        texts.append(b);
    }
    if (!texts.isEmpty()) {
        AddResultRows(PartsWithValues(base, 0, texts));
    }
}

void TfrmFind::AddResultRow(int32_t part) {
    const std::optional<RPartRow> row = ReadPartRow(part);
    if (!row) {
        return;
    }
    QTreeWidgetItem *item = ResultList->AddRow(row->Number, QString(), part);
    item->setText(1, row->Name);
}

// ---- going to the part ----

void TfrmFind::GoToPart() {
    base_ops *base = Base();
    if (ResultList == nullptr || base == nullptr || ResultList->selectedItems().isEmpty()) {
        return;
    }
    const int32_t part = ResultList->GetSelectedNumber();
    if (part == 0) {
        return;
    }
    const int32_t list = base->part_list(part);
    const int32_t assembly = list != 0 ? base->assembly_by_list(list) : 0;
    if (assembly == 0) {
        return;
    }
    ExpandToAssembly(assembly);
    main.WorkStruct->Activate();
    main.ShowAssembly();
    main.SelectPartRows(part);
    close();
}

void TfrmFind::ExpandToAssembly(int32_t assembly) {
    TSkTreeEx *tree = main.AssemblyTree;
    base_ops *base = Base();
    if (tree == nullptr || base == nullptr) {
        return;
    }
    QList<int32_t> path;
    // Stops at an id met before, so a damaged tree whose parents run in a
    // circle cannot keep the walk going.
    for (int32_t a = assembly; a != 0 && !path.contains(a); a = base->assembly_parent(a)) {
        path.prepend(a);
    }
    const TUpdateLock lock(tree);
    for (int32_t id : path) {
        QTreeWidgetItem *item = main.FindItem(id);
        if (item == nullptr) {
            return;
        }
        item->setExpanded(true);
        tree->setFocus();
        tree->SelectItem(item);
    }
}
