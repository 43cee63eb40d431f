/*
 * Opens a modal window built from a text description and changes its page while it is open. Show
 * puts the window's structure into addStruct, through which ShowChosenPage reaches the combo box
 * and the pane; the QPointer empties itself when the structure is destroyed at the end of Show.
 */
#include "uAddOn.h"

#include "platform.h"
#include "skComboBox.h"
#include "skHTML.h"
#include "uFORM.h"
#include "uUtils.h"

namespace {

const QString kDescription = QStringLiteral("struct_add.txt");

// The base name an advert stands for is its hint; a name that is no advert
// of the start page is taken as the base name itself, so that any action
// can open a page of the section.
QString BaseName(TSkStract &mainStruct, const QString &name) {
    const TQuietErrors quiet(mainStruct);
    // The cast gives null both for a name not found and for an object that is no widget.
    if (const auto *advert = qobject_cast<QWidget *>(mainStruct.GetComponent(name, TKind::Gif))) {
        return advert->toolTip();
    }
    return name;
}

void SelectPage(TSkComboBox &box, const QString &page) {
    for (int i = 0; i < box.count(); ++i) {
        const auto record = box.itemData(i).value<TSkComboBox::TData>();
        if (record.DataText == page) {
            box.setCurrentIndex(i);
            return;
        }
    }
    // A page missing from the box leaves nothing selected, though Show still loads it into the
    // pane.
    box.setCurrentIndex(-1);
}

} // namespace

QString AddOnPage(const QString &baseName) {
    return QStringLiteral("add\\") + baseName + QStringLiteral("_00.html");
}

TAddOnSection::TAddOnSection(QWidget *owner, const QString &programFolder)
    : owner(owner), programFolder(programFolder) {}

bool TAddOnSection::Available() const {
    return !FindDiskFolder(programFolder + QStringLiteral("add")).isEmpty();
}

void TAddOnSection::Show(const QString &name, TSkStract &mainStruct, TSkStract::TOnAction onAction,
                         const TErrorSink &onError) {
    if (!Available()) {
        return;
    }
    TfrmFORM form(owner);
    // Declared after the form, so it is destroyed first, while the form it was given still exists.
    TSkStract stract(&form, kDescription);
    addStruct = &stract;
    LoadWindowStruct(
        stract, onError, &form, std::move(onAction),
        [](QWidget *, const QString &section, const QString &) { ReportUnknownObject(section); });
    stract.Activate();
    if (!TrimBlanks(name).isEmpty()) {
        // A name such as "news" that is no advert gives "add\news_00.html". A blank name skips
        // this step and no page is chosen here.
        const QString page = AddOnPage(BaseName(mainStruct, TrimBlanks(name)));
        if (TSkComboBox *box = stract.GetComboBox(QStringLiteral("cb_razdel"))) {
            SelectPage(*box, page);
        }
        if (TSkHtml *pane = stract.GetHtml(QStringLiteral("html"))) {
            pane->LoadHtmlFile(page);
        }
    }
    form.exec();
}

void TAddOnSection::ShowChosenPage() const {
    if (addStruct == nullptr) {
        return;
    }
    const TSkComboBox *box = addStruct->GetComboBox(QStringLiteral("cb_razdel"));
    TSkHtml *pane = addStruct->GetHtml(QStringLiteral("html"));
    if (box != nullptr && pane != nullptr) {
        pane->LoadHtmlFile(box->GetSelectedData());
    }
}
