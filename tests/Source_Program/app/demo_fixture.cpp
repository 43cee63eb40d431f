/*
 * Gives each test a throwaway program folder of links, runs the real main window on it and reads
 * the window back as captions, labels and tree items. SetUp must redirect the per-user folders
 * before Open builds the window, and TearDown destroys the window before it closes the catalogue.
 * Helpers that look into the window dereference Window, so they need Open first.
 */
#include "demo_fixture.h"

#include "skListView.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uBase.h"
#include "uCallouts.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidgetItemIterator>

// A missing log folder lists no files and yields an empty string; a file that cannot be opened is
// skipped.
QString ProgramLog(const QString &programFolder) {
    QString text;
    const QDir folder(QDir(programFolder).filePath(QStringLiteral("log")));
    for (const QString &name : folder.entryList(QDir::Files)) {
        QFile log(folder.filePath(name));
        if (log.open(QIODevice::ReadOnly)) {
            text += QString::fromUtf8(log.readAll());
        }
    }
    return text;
}

void DemoCatalogue::SetUp() {
    ASSERT_TRUE(Dir.isValid());
    SavedFolder = QDir::currentPath();
    qputenv("ORVELO_CONFIG_DIR", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
    // The favourites file lies there: a test never writes the user's own.
    qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("userdata")).toLocal8Bit());
    // And the where-used index's cache, never the user's own.
    qputenv("XDG_CACHE_HOME", Dir.filePath(QStringLiteral("cache")).toLocal8Bit());
    const QDir built(QStringLiteral(ORVELO_PROGRAM_DIR));
    for (const QString &name : built.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        // A link to "log" would send this test's lines into the built folder and let ProgramLog
        // read those of other runs.
        if (name != u"log" && name != u"add") {
            ASSERT_TRUE(QFile::link(built.filePath(name), Dir.filePath(name)));
        }
    }
    // The hook captures this, so TearDown has to clear it before the fixture object goes.
    SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
}

void DemoCatalogue::TearDown() {
    Window.reset();
    CloseBase();
    SetMessageHook({});
    QDir::setCurrent(SavedFolder);
}

void DemoCatalogue::Open(bool withCatalogue) {
    if (withCatalogue) {
        ASSERT_TRUE(OpenBase(FromNativePath(ProgramFolder())));
    }
    Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
    Window->show();
}

QString DemoCatalogue::ProgramFolder() const {
    return Dir.path();
}

// Scans the items already in the tree, then expands the ancestors from the top down and scans
// again. For item 9 below 5 below 2, path is 2, 5; each recursive call is for an ancestor, so the
// recursion ends.
QTreeWidgetItem *DemoCatalogue::Item(int32_t id) {
    TSkTreeEx *tree = Window->AssemblyTree();
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if (TfrmMain::ItemId(*it) == id) {
            return *it;
        }
    }
    // Not read yet: open the items above it, top level first.
    QList<int32_t> path;
    for (int32_t a = Base()->assembly_parent(id); a != 0; a = Base()->assembly_parent(a)) {
        path.prepend(a);
    }
    for (int32_t ancestor : path) {
        QTreeWidgetItem *item = Item(ancestor);
        if (item == nullptr) {
            return nullptr;
        }
        item->setExpanded(true);
    }
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        if (TfrmMain::ItemId(*it) == id) {
            return *it;
        }
    }
    return nullptr;
}

void DemoCatalogue::Click(QTreeWidgetItem *item) {
    TSkTreeEx *tree = Window->AssemblyTree();
    // The click goes to viewport coordinates, so the item has to be scrolled into view before its
    // rectangle is taken.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

void DemoCatalogue::ShowAssembly(int32_t id) {
    QTreeWidgetItem *item = Item(id);
    ASSERT_NE(item, nullptr) << id;
    Click(item);
}

QStringList DemoCatalogue::RowCaptions() const {
    QStringList captions;
    for (int i = 0; i < Window->PartsList()->topLevelItemCount(); ++i) {
        captions.append(Window->PartsList()->topLevelItem(i)->text(0));
    }
    return captions;
}

QString DemoCatalogue::SelectedRowCaption() const {
    // value(0) gives a null pointer when nothing is selected, which becomes an empty caption.
    const QTreeWidgetItem *row = Window->PartsList()->selectedItems().value(0);
    return row != nullptr ? row->text(0) : QString();
}

QStringList DemoCatalogue::HighlightedLabels() const {
    QStringList labels;
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        if (IsMarkHighlighted(mark)) {
            labels.append(MarkLabel(mark));
        }
    }
    return labels;
}

// The first match wins if several marks share a label; null means no mark has it.
TSkSpeedButton *DemoCatalogue::Mark(const QString &label) const {
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        if (MarkLabel(mark) == label) {
            return mark;
        }
    }
    return nullptr;
}

// False covers both a disabled button and a name with no button.
bool DemoCatalogue::WorkButtonEnabled(const QString &name) const {
    TSkSpeedButton *button = Window->WorkStruct()->GetSpButton(name);
    return button != nullptr && button->isEnabled();
}
