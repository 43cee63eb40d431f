/*
 * Builds the where-used window from its description and fills its list with uses that the caller
 * has found. The window does no searching itself: it emits EverywhereWanted with the number, and
 * the answer is expected through ShowEverywhere. Both ways of showing end in FillUses, which keeps
 * the uses in the same order as the rows, so that GoToUse can turn the selected row back into a
 * use.
 */
#include "uUses.h"

#include "skCommand.h"
#include "skLabel.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skUseStract.h"
#include "uHooks.h"
#include "uModelSummary.h"

namespace {

const QString kColumnsFile = QStringLiteral("data\\caption_used.txt");
const QString kEverywhereButton = QStringLiteral("but_all_models");

// A model missing from the list still gets a caption, made from its number.
QString ModelCaption(const QList<RModelEntry> &models, int32_t model) {
    for (const RModelEntry &entry : models) {
        if (entry.Model == model) {
            return ModelChoiceCaption(entry);
        }
    }
    return QStringLiteral("Модель %1").arg(model);
}

} // namespace

TfrmUses::TfrmUses(const TErrorSink &onError, QWidget *owner) : TSkForm(owner) {
    setObjectName(QStringLiteral("frmUses"));
    setWindowTitle(QStringLiteral("Где применяется"));
    usesStruct = new TSkStract(this, QStringLiteral("struct_used.txt"));
    // usesStruct has to be assigned before this call, because the object handler reaches the
    // interpreter through that member.
    LoadWindowStruct(
        *usesStruct, onError, this, [this](const RHelpAction &request) { DoUsesAction(request); },
        [this](QWidget *parent, const QString &name, const QString &type) {
            MakeUsesObject(parent, name, type);
        });
    usesStruct->Activate();
    const TQuietErrors quiet(*usesStruct);
    titleLabel = usesStruct->GetLabel(QStringLiteral("label_number"));
}

// The interpreter goes while this window's members live: its objects' last
// signals still reach them.
TfrmUses::~TfrmUses() {
    delete usesStruct;
}

TSkListView *TfrmUses::UseView() const {
    return useView;
}

// MakeWindowList gives null when it made no list for the object, and then nothing is set up. A
// list gets its columns and its opening action here.
void TfrmUses::MakeUsesObject(QWidget *parent, const QString &name, const QString &type) {
    TSkListView *list = MakeWindowList(*usesStruct, parent, name, type);
    if (list == nullptr) {
        return;
    }
    useView = list;
    list->LoadList(kColumnsFile);
    OpenRowsWith(list, this, [this] { GoToUse(); });
}

void TfrmUses::DoUsesAction(const RHelpAction &request) {
    const std::optional<RCommand> command = FirstCommand(request.Action);
    if (!command) {
        return;
    }
    if (command->Name == u"used_all") {
        emit EverywhereWanted(number);
    } else {
        ShowMessage(command->Name);
    }
}

void TfrmUses::ShowUses(const QString &partNumber, const QString &title,
                        const QList<RPartUse> &found) {
    number = partNumber;
    if (titleLabel != nullptr) {
        titleLabel->SetFullCaption(title);
    }
    FillUses(found, false);
}

// The number and the title stay those of the last ShowUses.
void TfrmUses::ShowEverywhere(const QList<RPartUse> &found) {
    FillUses(found, true);
}

// The uses are stored even when the description has no list. The button is enabled only while the
// shown model's uses are listed, since afterwards there is nothing more to ask for.
void TfrmUses::FillUses(const QList<RPartUse> &found, bool everywhere) {
    uses = found;
    {
        const TQuietErrors quiet(*usesStruct);
        if (TSkSpeedButton *button = usesStruct->GetSpButton(kEverywhereButton)) {
            button->setEnabled(!everywhere);
        }
    }
    if (useView == nullptr) {
        return;
    }
    useView->ClearRows(false);
    const QList<RModelEntry> models = ReadModels();
    for (const RPartUse &use : uses) {
        QTreeWidgetItem *row =
            useView->AddRow(ModelCaption(models, use.Model), QString(), use.Part);
        row->setText(1, use.AssemblyPath);
        row->setText(2, use.Label);
    }
    if (QTreeWidgetItem *first = useView->topLevelItem(0)) {
        useView->setCurrentItem(first);
    }
}

void TfrmUses::GoToUse() {
    // The index is -1 without a list, and the range check also covers a list with no row selected.
    const int index = useView != nullptr ? useView->SelectedIndex() : -1;
    if (index < 0 || index >= uses.size()) {
        return;
    }
    // The use is copied because a receiver of the signal may call ShowUses, which replaces the
    // list the reference would point into. The window closes before the signal, so receivers run
    // after it.
    const RPartUse use = uses.at(index);
    close();
    emit UseChosen(use);
}
