/*
 * Runs the main window over the demo catalogue and checks what a user sees: the tree, the parts
 * list, the picture with its marks, the status line, the history and the messages. Several
 * expected values are read from the catalogue's source tables, so the shown data is compared with
 * where it came from. Tests on MainWindow start with the window open; those on DemoCatalogue and
 * MissingModelFile open it themselves, since they first need the program's folder in a certain
 * state. Texts told to the user are compared through Messages.
 */
#include "demo_fixture.h"

#include "skButton.h"
#include "skLabel.h"
#include "skListView.h"
#include "skPanel.h"
#include "skPictureView.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uBase.h"
#include "uCallouts.h"
#include "uErrorLog.h"
#include "uFind.h"
#include "uHistory.h"
#include "uOrder.h"
#include "uPictureStage.h"
#include "uUses.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <set>
#include <tuple>

namespace {

// Assemblies of the demo model.
constexpr int32_t kEngine = 1;      // picture, children, no parts
constexpr int32_t kBlock = 2;       // picture "block", parts "block"
constexpr int32_t kHead = 4;        // picture and parts
constexpr int32_t kValves = 5;      // picture and parts
constexpr int32_t kCover = 6;       // picture and parts, after the valves
constexpr int32_t kOilFilter = 15;  // parts, no picture
constexpr int32_t kFuel = 17;       // a top-level group, no picture
constexpr int32_t kGearbox = 34;    // a top-level group with a picture
constexpr int32_t kGearShafts = 36; // the first row's mark low on the picture
constexpr int32_t kAirFilter = 21;  // a label twice on its picture
constexpr int32_t kFuses = 62;      // picture, no parts

// The rows of a table of the demo catalogue's source (UTF-8, comma
// separated, quotes around fields that hold commas), header dropped.
QList<QStringList> ReadTable(const QString &relative) {
    QFile file(QStringLiteral(DEMO_SOURCE_DIR "/") + relative);
    // ASSERT_TRUE would not compile in a function that returns a value. A file that does not open
    // therefore fails the test here and yields no rows.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    QList<QStringList> rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Starts at 1 to pass over the header. Empty lines were dropped in the split; the end after
    // the last line break would otherwise count as one more row.
    for (qsizetype l = 1; l < lines.size(); ++l) {
        // Begins with one empty field, so last() has something to append to from the first
        // character on. The line a,"b,c",d gives the three fields a, then b,c and then d.
        QStringList fields{QString()};
        bool quoted = false;
        // In a file with Windows line ends the carriage return would stick to the last field and
        // spoil the comparison with the shown text.
        const QString line = QString(lines[l]).remove(u'\r');
        for (const QChar ch : line) {
            if (ch == u'"') {
                quoted = !quoted;
            } else if (ch == u',' && !quoted) {
                fields.append(QString());
            } else {
                fields.last().append(ch);
            }
        }
        rows.append(fields);
    }
    return rows;
}

class MainWindow : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
    }
    TSkStract &Work() { return *Window->WorkStruct(); }
    bool OnWorkPage() { return Window->PageBook()->currentIndex() == Work().PageIndex; }
    QString Status() { return Work().GetLabel(QStringLiteral("label_status"))->FullCaption(); }
    QStringList HistoryIds() const {
        QStringList ids;
        for (const QString &entry : Window->Session().History()) {
            ids.append(entry.section(u';', 0, 0));
        }
        return ids;
    }
    // Lets a pending keyboard move open its assembly now.
    void FinishTreeMove() {
        // A new interval restarts a running timer, so 0 makes it fire as soon as events run; a
        // timer at rest is not started by it. The wait ends when the timer has stopped. The
        // interval stays 0 afterwards, so a test that needs the delay again has to set it.
        QTimer *timer = Window->TreeMoveTimer();
        timer->setInterval(0);
        EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }));
    }
};

TEST_F(MainWindow, StartsOnTheStartPageWithTheTopLevelRead) {
    EXPECT_EQ(Window->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(Window->PageBook()->currentIndex(), Window->MainStruct()->PageIndex);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    TSkTreeEx *tree = Window->AssemblyTree();
    ASSERT_EQ(tree->topLevelItemCount(), 12);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Двигатель"));
    EXPECT_EQ(tree->topLevelItem(11)->text(0), QStringLiteral("Кузов"));
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Every group has children, not read yet: one placeholder each.
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        // The placeholder gives the tree something to expand before the children are known. Its id
        // is 0, which tells it from the assemblies.
        ASSERT_EQ(item->childCount(), 1);
        EXPECT_EQ(item->child(0)->text(0), Window->Constant(QStringLiteral("stree_load_child")));
        EXPECT_EQ(TfrmMain::ItemId(item->child(0)), 0);
    }
}

// The side windows load descriptions of their own: the start makes none of
// them, the first ask makes each once.
TEST_F(MainWindow, TheSideWindowsAreMadeWhenFirstWanted) {
    const struct {
        const char *name;
        std::function<QWidget *()> ask;
    } windows[] = {
        {"frmFind", [this] { return Window->FindWindow(); }},
        {"frmHistory", [this] { return Window->HistoryWindow(); }},
        {"frmOrder", [this] { return Window->OrderWindow(); }},
        {"frmUses", [this] { return Window->UsesWindow(); }},
    };
    // All four names are looked up before the first window is asked for; otherwise a window made
    // along with another one would go unnoticed.
    for (const auto &w : windows) {
        EXPECT_EQ(Window->findChild<QWidget *>(QString::fromLatin1(w.name)), nullptr) << w.name;
    }
    for (const auto &w : windows) {
        QWidget *made = w.ask();
        ASSERT_NE(made, nullptr) << w.name;
        EXPECT_EQ(made->objectName(), QString::fromLatin1(w.name));
        // As a child of the main window each one is found by findChild and deleted together with
        // it.
        EXPECT_EQ(made->parent(), Window.get()) << w.name;
        EXPECT_EQ(w.ask(), made) << w.name;
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(MainWindow, TheModelIsTheOneTheCatalogueRecordsAsItsFirst) {
    QFile recorded(QStringLiteral(DEMO_SOURCE_DIR "/iselect_model.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    // The text file may end in a line break, which trimmed removes, since the constant is compared
    // as text.
    const QString model = QString::fromUtf8(recorded.readAll()).trimmed();
    EXPECT_EQ(Window->Constant(QStringLiteral("iselect_model")), model);
    EXPECT_EQ(Window->Session().Model(), model.toInt());
}

TEST_F(MainWindow, AnItemReadsItsChildrenWhenFirstOpened) {
    QTreeWidgetItem *engine = Window->AssemblyTree()->topLevelItem(0);
    // Expanding is what triggers the reading: the placeholder gives way to the six real children.
    engine->setExpanded(true);
    QStringList captions;
    for (int i = 0; i < engine->childCount(); ++i) {
        captions.append(engine->child(i)->text(0));
    }
    EXPECT_EQ(captions, (QStringList{"Блок цилиндров", "Головка блока цилиндров",
                                     "Кривошипно-шатунный механизм", "Механизм газораспределения",
                                     "Система смазки", "Опоры двигателя"}));
    EXPECT_EQ(engine->child(0)->childCount(), 0); // a leaf gets no placeholder
    QTreeWidgetItem *first = engine->child(0);
    // The pointer to the first child is kept over closing and opening. Finding it in the same
    // place is the sign that the items were not made anew.
    engine->setExpanded(false);
    engine->setExpanded(true);
    EXPECT_EQ(engine->child(0), first); // read once
}

TEST_F(MainWindow, AnAssemblyShowsOneRowPerPartAsItsTableHoldsThem) {
    ShowAssembly(kBlock);
    // The first field of each row is a part number. The set merges repeated ones, as only the
    // presence of a number matters for the tick.
    std::set<QString> withInfo;
    for (const QStringList &info : ReadTable(QStringLiteral("info.csv"))) {
        withInfo.insert(info.value(0));
    }
    const QList<QStringList> parts = ReadTable(QStringLiteral("parts/block.csv"));
    TSkListView *list = Window->PartsList();
    // Stops the test when the counts differ, because the loop below reads the list and the table
    // by the same index.
    ASSERT_EQ(list->topLevelItemCount(), parts.size());
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Номер детали"));
    int ticked = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        const QStringList &part = parts[i]; // label, number, name, hidden, remark
        EXPECT_EQ(row->text(0), part[0]);
        EXPECT_EQ(row->text(1), part[1]);
        EXPECT_EQ(row->text(2), part[2]);
        // The last column shows field 4, the remark; field 3, the hidden flag, has no column, so
        // columns and fields part ways here.
        EXPECT_EQ(row->text(3), part[4]);
        const bool info = withInfo.count(part[1]) != 0;
        EXPECT_EQ(row->checkState(0) == Qt::Checked, info) << part[1].toStdString();
        ticked += info ? 1 : 0;
    }
    // The table must hold parts with and without further information, or the comparison of the
    // ticks would say little about either case.
    EXPECT_GT(ticked, 0);
    EXPECT_LT(ticked, parts.size());
    EXPECT_NE(list->GetRowNumber(0), 0); // the part number rides on the row
}

TEST_F(MainWindow, MarksAreCentredOnTheirCallouts) {
    // At actual size one pixel of the picture is one pixel of the panel, so the table's
    // coordinates can be compared with the marks without scaling.
    Window->PictureStage()->ShowActualSize();
    ShowAssembly(kBlock);
    std::set<std::tuple<QString, int, int>> expected;
    for (const QStringList &c : ReadTable(QStringLiteral("callouts/block.csv"))) {
        // A row holds x, y and the label, and the expected centre lies 5 pixels right of and below
        // the point. The row 100,200,7 asks for a mark labelled 7 centred on 105, 205.
        expected.insert({c[2], c[0].toInt() + 5, c[1].toInt() + 5});
    }
    std::set<std::tuple<QString, int, int>> made;
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        ASSERT_EQ(mark->parentWidget(), Window->CalloutPanel());
        EXPECT_FALSE(mark->isHidden());
        // Corner plus half the size gives the centre, which takes the size of the mark out of the
        // comparison. The coordinates are relative to the panel, hence the check of the parent
        // before.
        made.insert(
            {MarkLabel(mark), mark->x() + mark->width() / 2, mark->y() + mark->height() / 2});
    }
    EXPECT_EQ(made, expected);
    EXPECT_FALSE(Window->Picture()->isHidden());
    EXPECT_EQ(Window->Picture()->size(), QSize(900, 640));
    // The panel with the marks has the size of the picture, so that a position on one is the same
    // position on the other.
    EXPECT_EQ(Window->CalloutPanel()->size(), QSize(900, 640));
    EXPECT_FALSE(Window->CalloutPanel()->isHidden());
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_print")));
}

TEST_F(MainWindow, TheSelectedRowHighlightsEveryMarkWithItsLabel) {
    ShowAssembly(kBlock);
    EXPECT_EQ(SelectedRowCaption(), QStringLiteral("1")); // the first row, at once
    EXPECT_EQ(HighlightedLabels(), QStringList{"1"});
    TSkListView *list = Window->PartsList();
    list->setCurrentItem(list->topLevelItem(1)); // the same label again
    EXPECT_EQ(HighlightedLabels(), QStringList{"1"});
    const int unmarked = static_cast<int>(RowCaptions().indexOf(QStringLiteral("15")));
    // indexOf gives -1 when no row has the caption, which must not go on as a row index.
    ASSERT_GE(unmarked, 0);
    list->setCurrentItem(list->topLevelItem(unmarked)); // no mark has this label
    EXPECT_TRUE(HighlightedLabels().isEmpty());

    ShowAssembly(kAirFilter); // "11" stands at two places on this picture
    list->setCurrentItem(list->topLevelItem(static_cast<int>(RowCaptions().indexOf("11"))));
    EXPECT_EQ(HighlightedLabels(), (QStringList{"11", "11"}));
}

TEST_F(MainWindow, ClickingAMarkSelectsTheRowOfItsLabel) {
    ShowAssembly(kBlock);
    TSkSpeedButton *mark = Mark(QStringLiteral("5"));
    ASSERT_NE(mark, nullptr);
    QTest::mouseClick(mark, Qt::LeftButton);
    // The selection and the current item are separate states of a tree widget, so both are checked
    // to have moved to the row.
    EXPECT_EQ(SelectedRowCaption(), QStringLiteral("5"));
    EXPECT_EQ(Window->PartsList()->currentItem()->text(0), QStringLiteral("5"));
    EXPECT_EQ(HighlightedLabels(), QStringList{"5"});
    EXPECT_TRUE(Window->SyncEnabled());
}

TEST_F(MainWindow, APictureWithoutPartsShowsItsMarksAndIsNotHistory) {
    ShowAssembly(kFuses);
    EXPECT_TRUE(RowCaptions().isEmpty());
    EXPECT_FALSE(Window->Picture()->isHidden());
    EXPECT_EQ(Window->CalloutButtons().size(), 12);
    EXPECT_NE(Mark(QStringLiteral("F10")), nullptr);
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_print")));
    EXPECT_TRUE(Window->Session().History().isEmpty());
}

// The marks of the assembly shown before serve the next one: each shows
// only its new callout, plain unless the new first row highlights it.
TEST_F(MainWindow, MarksShownBeforeServeTheNextPictureAsNewOnes) {
    ShowAssembly(kBlock);
    ASSERT_EQ(HighlightedLabels(), QStringList{"1"});
    // Counted while the block is still shown, because the list of marks follows the assembly on
    // display.
    const qsizetype blockMarks = Window->CalloutButtons().size();
    ShowAssembly(kFuses);
    QStringList labels;
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        EXPECT_FALSE(mark->isHidden());
        EXPECT_EQ(mark->text(), MarkLabel(mark));
        EXPECT_EQ(mark->accessibleName(), QStringLiteral("Позиция ") + MarkLabel(mark));
        labels.append(MarkLabel(mark));
    }
    EXPECT_EQ(labels.size(), 12);
    EXPECT_TRUE(labels.contains(QStringLiteral("F10")));
    EXPECT_FALSE(labels.contains(QStringLiteral("1")));
    EXPECT_TRUE(HighlightedLabels().isEmpty());
    ShowAssembly(kBlock);
    EXPECT_EQ(HighlightedLabels(), QStringList{"1"});
    // No mark is made twice: the panel holds only as many as one picture wanted.
    const QList<TSkSpeedButton *> made = Window->CalloutPanel()->findChildren<TSkSpeedButton *>();
    // findChildren reports hidden marks as well, so this counts all that were ever made and kept.
    // If the block needed 20, the 12 of the fuses would be taken from those, and the total would
    // stay at 20.
    EXPECT_EQ(made.size(), std::max<qsizetype>(blockMarks, 12));
    int shown = 0;
    for (const TSkSpeedButton *mark : made) {
        shown += mark->isHidden() ? 0 : 1;
    }
    EXPECT_EQ(shown, blockMarks);
}

// An assembly without a picture shows none, not the one shown before it.
TEST_F(MainWindow, PartsWithoutAPictureShowNoPicture) {
    ShowAssembly(kBlock);
    ShowAssembly(kOilFilter);
    EXPECT_EQ(RowCaptions().size(), 13);
    EXPECT_TRUE(Window->Picture()->isHidden());
    EXPECT_TRUE(Window->CalloutButtons().isEmpty());
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_print"))); // the list prints
    // Parts alone are enough for an entry, so the oil filter joins the block; the fuses, with a
    // picture but no parts, leave none.
    EXPECT_EQ(Window->Session().History().size(), 2);
}

TEST_F(MainWindow, AnAssemblyWithChildrenShowsItsPictureWithoutMarks) {
    ShowAssembly(kEngine);
    EXPECT_FALSE(Window->Picture()->isHidden());
    EXPECT_TRUE(Window->CalloutButtons().isEmpty());
    EXPECT_TRUE(RowCaptions().isEmpty());
}

// A held key moves the highlight over several assemblies: only the one it
// rests on opens, and Enter opens the highlighted one at once.
TEST_F(MainWindow, TheKeyboardOpensTheAssemblyItRestsOn) {
    Work().Activate();
    ShowAssembly(kHead);
    TSkTreeEx *tree = Window->AssemblyTree();
    Window->TreeMoveTimer()->setInterval(3600 * 1000); // nothing rests while the keys go
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(TfrmMain::ItemId(tree->currentItem()), kCover);
    EXPECT_EQ(HistoryIds(), QStringList{"4"}); // still the head's content
    FinishTreeMove();
    EXPECT_EQ(HistoryIds(), (QStringList{"4", "6"})); // the valves were passed over
    EXPECT_EQ(RowCaptions().size(), ReadTable(QStringLiteral("parts/cover.csv")).size());
    EXPECT_EQ(SelectedRowCaption(), QStringLiteral("1"));

    // FinishTreeMove left the interval at 0, with which the Up key could open the assembly by
    // itself. The long interval makes sure that it is Enter that opens it.
    Window->TreeMoveTimer()->setInterval(3600 * 1000);
    QTest::keyClick(tree, Qt::Key_Up);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(HistoryIds(), (QStringList{"4", "6", "5"}));
    // Enter has to cancel the pending move too, or the timer could still act on it after the
    // assembly is already open.
    EXPECT_FALSE(Window->TreeMoveTimer()->isActive());
    QTest::keyClick(tree, Qt::Key_Home);
    FinishTreeMove();
    EXPECT_EQ(TfrmMain::ItemId(tree->currentItem()), kEngine);
    EXPECT_TRUE(RowCaptions().isEmpty()); // the engine shows its own picture, no rows
    EXPECT_FALSE(Window->Picture()->isHidden());
}

// A tile of the start page selects a group: the group is what is shown.
TEST_F(MainWindow, AGroupFromTheStartPageShowsItselfNotTheAssemblyBefore) {
    ShowAssembly(kBlock);
    // The number after the star is the assembly id: 17 is the fuel group, which has no picture,
    // and 34 the gearbox, which has one. Together they show that the block's rows, picture and
    // marks go away in either case.
    Window->DoMainAction({QStringLiteral("orvelo*17")});
    EXPECT_TRUE(RowCaptions().isEmpty());
    EXPECT_TRUE(Window->Picture()->isHidden());
    EXPECT_TRUE(Window->CalloutButtons().isEmpty());
    Window->DoMainAction({QStringLiteral("orvelo*34")});
    EXPECT_TRUE(RowCaptions().isEmpty());
    EXPECT_FALSE(Window->Picture()->isHidden()); // the gearbox's own picture
    EXPECT_TRUE(Window->CalloutButtons().isEmpty());
    EXPECT_TRUE(OnWorkPage());
}

TEST_F(MainWindow, TheFirstRowsMarkIsInViewOnceTheAssemblyIsShown) {
    Work().Activate();
    // The smallest window and the unscaled picture force the view to scroll. The assertion on the
    // mark's lower edge below confirms this, since the test would otherwise pass without
    // scrolling.
    Window->resize(Window->minimumSize());
    Window->PictureStage()->ShowActualSize();
    ShowAssembly(kGearShafts);
    TSkSpeedButton *mark = Mark(SelectedRowCaption());
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(IsMarkHighlighted(mark));
    QWidget *viewport = Work().GetScrollBox(QStringLiteral("scroll"))->viewport();
    ASSERT_GT(mark->y() + mark->height(), viewport->height()); // out of view unscrolled
    // mapTo includes the present scroll offset, whereas y() in the line above is relative to the
    // panel and does not change when the view scrolls.
    const QRect inViewport(mark->mapTo(viewport, QPoint(0, 0)), mark->size());
    EXPECT_TRUE(viewport->rect().contains(inViewport));
}

// The mark's click lets events run; a tree click among them opens another
// assembly, whose first row must still light its marks.
TEST_F(MainWindow, ATreeClickWhileAMarkIsHandledShowsTheNewAssemblyWhole) {
    ShowAssembly(kBlock);
    TSkTreeEx *tree = Window->AssemblyTree();
    QTreeWidgetItem *head = Item(kHead);
    ASSERT_NE(head, nullptr);
    // The item must be in view before its rectangle is taken, as a click beyond the visible part
    // of the viewport would miss it.
    tree->scrollToItem(head);
    const QPoint at = tree->visualItemRect(head).center();
    const QPoint global = tree->viewport()->mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // postEvent queues the events and takes ownership of them; they reach the tree only when
        // events run. The release carries no button in its state, because that state describes the
        // buttons still held after the event.
        QCoreApplication::postEvent(
            tree->viewport(),
            new QMouseEvent(type, at, global, Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
    }
    QTest::mouseClick(Mark(QStringLiteral("5")), Qt::LeftButton);
    EXPECT_EQ(HistoryIds(), (QStringList{"2", "4"}));
    // The click was on label 5 of the block, so a selected row 1 can only come from the opening of
    // the head.
    EXPECT_EQ(SelectedRowCaption(), QStringLiteral("1"));
    EXPECT_EQ(HighlightedLabels(), QStringList{"1"});
    EXPECT_TRUE(Window->SyncEnabled());
}

TEST_F(MainWindow, TheStatusLineTellsThePathAndTheFavouritesAnswer) {
    Work().Activate();
    ShowAssembly(kValves);
    EXPECT_EQ(Status(), QStringLiteral("Двигатель › Головка блока цилиндров › Клапаны и пружины"));
    // The four answers build on one another: the list is empty for the first, then the valves are
    // added, refused as already there and removed again. A changed order would change the texts.
    Window->DoMainAction({QStringLiteral("show_favore")});
    EXPECT_EQ(Status(),
              QStringLiteral("В избранном пока нет узлов. Выберите узел и нажмите «В избранное»."));
    Window->DoMainAction({QStringLiteral("add_favore")});
    EXPECT_EQ(Status(), QStringLiteral("Узел «Клапаны и пружины» добавлен в избранное."));
    Window->DoMainAction({QStringLiteral("add_favore")});
    EXPECT_EQ(Status(), QStringLiteral("Узел «Клапаны и пружины» уже есть в избранном."));
    // The action takes the complete entry after the star, so its text is read from the session.
    Window->DoMainAction({QStringLiteral("favore_del*") + Window->Session().Favorites().at(0)});
    EXPECT_EQ(Status(), QStringLiteral("Узел «Клапаны и пружины» убран из избранного."));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The start page has no status line: its buttons say it in a message box.
TEST_F(MainWindow, StartPageButtonsWithNothingToShowSaySo) {
    Window->DoMainAction({QStringLiteral("show_hitory")});
    Window->DoMainAction({QStringLiteral("show_favore")});
    EXPECT_EQ(Messages,
              (QStringList{"История пуста: за этот сеанс не открыт ни один узел с деталями.",
                           "В избранном пока нет узлов. Выберите узел и нажмите «В избранное»."}));
}

TEST_F(MainWindow, TheInfoTickTellsWhatItMeans) {
    ShowAssembly(kBlock);
    TSkListView *list = Window->PartsList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = list->topLevelItem(i);
        const bool ticked = row->checkState(0) == Qt::Checked;
        // The tooltip goes with the tick row by row; a row without the tick must not have one.
        EXPECT_EQ(row->toolTip(0),
                  ticked ? QStringLiteral("По этой детали есть дополнительные сведения")
                         : QString())
            << i;
    }
    EXPECT_TRUE(list->headerItem()->toolTip(0).contains(QStringLiteral("галочка")));
}

// The start page names the model and counts what the catalogue's source
// holds of it.
TEST_F(MainWindow, TheStartPageDescribesTheCataloguesModel) {
    QFile file(QStringLiteral(DEMO_SOURCE_DIR "/models/strizh.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int assemblies = 0;
    qsizetype positions = 0;
    QList<QJsonArray> pending{QJsonDocument::fromJson(file.readAll())["assemblies"].toArray()};
    // Walks the tree with a list of arrays still to do, which copes with any depth. A node without
    // children adds an empty array, which contributes nothing, and the order of the visit does not
    // matter for the two totals.
    while (!pending.isEmpty()) {
        // takeLast hands the array out of the list, so appending to pending inside the loop does
        // not disturb the iteration.
        for (const QJsonValue &node : pending.takeLast()) {
            ++assemblies;
            if (node["parts"].isString()) {
                // Positions are counted for each assembly, so a table named by two nodes would
                // count twice.
                positions += ReadTable(node["parts"].toString()).size();
            }
            pending.append(node["children"].toArray());
        }
    }
    TSkStract &start = *Window->MainStruct();
    EXPECT_EQ(start.GetLabel(QStringLiteral("label_model"))->FullCaption(),
              QStringLiteral("Зареон Стриж 1.6/1.8, седан"));
    EXPECT_EQ(start.GetLabel(QStringLiteral("label_model_years"))->FullCaption(),
              QStringLiteral("Годы выпуска 2014–2021  ·  %1 узла, %2 позиций")
                  .arg(assemblies)
                  .arg(positions));
}

TEST_F(MainWindow, HistoryKeepsFirstVisitsAndSetsTheButtons) {
    ShowAssembly(kBlock);
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_history")));
    ShowAssembly(kHead);
    ShowAssembly(kValves);
    ShowAssembly(kHead);
    EXPECT_EQ(
        Window->Session().History(),
        (QStringList{"2;Блок цилиндров", "4;Головка блока и прокладка", "5;Клапаны и пружины"}));
    EXPECT_EQ(Window->Session().HistoryCurrent(), 1);
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_history")));
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_prev")));
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_next")));
    // Moves the current index from 1 to 2, the last entry, so only the way back remains.
    ShowAssembly(kValves);
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_prev")));
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_next")));
}

TEST_F(MainWindow, TheInfoSwitchTellsEachIdFirst) {
    Window->SetInfoSwitch(true);
    ShowAssembly(kBlock);
    EXPECT_EQ(Messages, QStringList{"2"});
    // Telling the id does not replace opening the assembly: the rows of the block are there as
    // usual.
    EXPECT_EQ(RowCaptions().size(), 23);
}

TEST_F(MainWindow, OrveloOpensTheGroupWithAllItsLevelsOnTheCataloguePage) {
    // Opens the first group beforehand, so that the later check has something to find: the action
    // must close this group while it opens its own.
    Window->AssemblyTree()->topLevelItem(0)->setExpanded(true);
    Window->DoMainAction({QStringLiteral("orvelo*17")});
    EXPECT_TRUE(OnWorkPage());
    QTreeWidgetItem *group = Window->AssemblyTree()->currentItem();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(TfrmMain::ItemId(group), kFuel);
    EXPECT_TRUE(group->isSelected());
    EXPECT_TRUE(group->isExpanded());
    EXPECT_EQ(group->childCount(), 5);
    EXPECT_FALSE(Window->AssemblyTree()->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(RowCaptions().isEmpty());                     // a group without picture or parts
    EXPECT_EQ(Window->focusWidget(), Window->AssemblyTree()); // the keyboard goes on there

    Window->DoMainAction({QStringLiteral("go_main")});
    EXPECT_FALSE(OnWorkPage());
    // An unknown id leaves the page as it is and raises no message, yet the tree is collapsed all
    // the same: the loop finds the fuel group closed, which the action before had opened.
    Window->DoMainAction({QStringLiteral("orvelo*9999")}); // no such assembly
    EXPECT_FALSE(OnWorkPage());
    for (QTreeWidgetItemIterator it(Window->AssemblyTree()); *it != nullptr; ++it) {
        EXPECT_FALSE((*it)->isExpanded());
    }
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(MainWindow, EveryGroupOfTheStartPageOpensItsAssembly) {
    int groups = 0;
    // The cast is not checked at run time and relies on the list for this kind holding TSkButton
    // objects only.
    for (QObject *object : Window->MainStruct()->Objects().Objects(TKind::Button)) {
        auto *button = static_cast<TSkButton *>(object);
        // but_open is left out by name, so that what remains are the tiles whose captions equal
        // those of the 12 top-level items in the tree.
        if (!button->ActionText.startsWith(QStringLiteral("orvelo*")) ||
            button->objectName() == u"but_open") {
            continue;
        }
        Window->DoMainAction({button->ActionText});
        ASSERT_NE(Window->AssemblyTree()->currentItem(), nullptr)
            << button->ActionText.toStdString();
        EXPECT_EQ(Window->AssemblyTree()->currentItem()->text(0), button->text());
        ++groups;
    }
    EXPECT_EQ(groups, 12);
}

TEST_F(MainWindow, AnUnknownActionShowsItsName) {
    // The name is told in lower case and without the argument after the star. The double slash
    // separates actions, and go_main behind it adds no message of its own.
    Window->DoMainAction({QStringLiteral("No_Such_Action*1//go_main")});
    Window->DoMainAction({QStringLiteral("//")}); // nothing to run
    EXPECT_EQ(Messages, QStringList{"no_such_action"});
}

TEST_F(MainWindow, AnExceptionInAnEventIsLoggedAndTheProgramGoesOn) {
    // The queued call runs the action during event delivery, where the exception raised for "abc"
    // has to be caught. Called directly, it would leave through the test itself.
    QMetaObject::invokeMethod(
        Window.get(), [this] { Window->DoMainAction({QStringLiteral("orvelo*abc")}); },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QFile log(
        QDir(ProgramFolder()).filePath(QStringLiteral("log/") + LogFileName(QDate::currentDate())));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // Only the end is compared, so the beginning of the entry stays open. The file is read without
    // text mode, which keeps the closing \r\n as it is stored.
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        " /AppException=[frmMain; TfrmMain; 'abc' is not a valid integer value]\r\n")))
        << text.toStdString();
    EXPECT_TRUE(Messages.isEmpty());
    ShowAssembly(kBlock); // still at work
    EXPECT_EQ(RowCaptions().size(), 23);
}

// Each try to open the catalogue says again why it does not open, and the
// start page does not describe a model it cannot show.
TEST_F(DemoCatalogue, WithoutACatalogueTheWindowStaysUsableAndSaysWhy) {
    Open(false);
    EXPECT_EQ(Window->AssemblyTree()->topLevelItemCount(), 0);
    Window->DoMainAction({QStringLiteral("orvelo*1")});
    Window->ShowAssembly();
    Window->DoMainAction({QStringLiteral("go_main")});
    Window->DoMainAction({QStringLiteral("orvelo*17")});
    Window->DoMainAction({QStringLiteral("favore_go*1.;Двигатель")});
    const QString why = BaseFailureMessage(FromNativePath(ProgramFolder()));
    // Opening and the five calls after it make six steps but only three messages, so some of them
    // do not try the catalogue and have to stay silent.
    EXPECT_EQ(Messages, (QStringList{why, why, why}));
    TSkStract &start = *Window->MainStruct();
    EXPECT_EQ(start.GetLabel(QStringLiteral("label_model"))->FullCaption(),
              QStringLiteral("Каталог не открыт"));
    EXPECT_EQ(start.GetLabel(QStringLiteral("label_model_years"))->FullCaption(),
              QStringLiteral("Файлы данных каталога не найдены или повреждены."));
}

// The parameter is the name of a data folder; the test body runs once for each folder named in the
// instantiation.
class MissingModelFile : public DemoCatalogue, public testing::WithParamInterface<const char *> {};

// A model whose file is gone leaves the tree empty, says which file is
// missing where, and the window goes on working.
TEST_P(MissingModelFile, IsReportedAndTheWindowStaysUsable) {
    const QString folder = QString::fromLatin1(GetParam());
    const QDir program(ProgramFolder());
    const QDir built(QStringLiteral(ORVELO_PROGRAM_DIR "/") + folder);
    // The folder stands here as a link, so remove takes away the link and leaves the built data
    // alone. A real folder replaces it, filled with links to all the built files except that of
    // model 101.
    ASSERT_TRUE(QFile::remove(program.filePath(folder)));
    ASSERT_TRUE(program.mkdir(folder));
    for (const QString &name : built.entryList(QDir::Files)) {
        if (name != u"00000101.bin") {
            ASSERT_TRUE(QFile::link(built.filePath(name), program.filePath(folder + u'/' + name)));
        }
    }
    Open();
    EXPECT_EQ(Window->AssemblyTree()->topLevelItemCount(), 0);
    // One message and no more; the assertion also guards the access to the first element below.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
              ModelFailureMessage(FromNativePath(ProgramFolder()), QStringLiteral("101")));
    EXPECT_TRUE(Messages[0].contains(folder + QStringLiteral("/00000101.bin")));
    // After the failure these actions only have to return, with no catalogue content to work on.
    Window->DoMainAction({QStringLiteral("go_main")});
    Window->DoMainAction({QStringLiteral("orvelo*1")});
}

INSTANTIATE_TEST_SUITE_P(Demo, MissingModelFile, testing::Values("udata", "sdata", "ddata"));

TEST_F(DemoCatalogue, AddOnButtonsFollowTheAddFolder) {
    Open();
    for (TSkStract *stract : {Window->MainStruct(), Window->WorkStruct()}) {
        EXPECT_TRUE(stract->GetSpButton(QStringLiteral("but_add_1"))->isHidden());
    }
    // The old window is destroyed before the folder is made, and Open then builds another one. The
    // check thus covers what a new start finds, not a change noticed by a running window.
    Window.reset();
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("add")));
    Open();
    for (TSkStract *stract : {Window->MainStruct(), Window->WorkStruct()}) {
        EXPECT_FALSE(stract->GetSpButton(QStringLiteral("but_add_1"))->isHidden());
    }
}

} // namespace
