/*
 * Exercises the history of visited assemblies through the session's list, the toolbar buttons and
 * the history window. The fixture redirects the user data, opens the demo catalogue and turns to
 * the catalogue page before each test. A test then opens assemblies by id, steps through them with
 * Run or picks a row in the history window, and compares the session's entries and current index
 * with the item selected in the tree. These views describe one state, so each step has to leave
 * them in agreement.
 */
#include "demo_fixture.h"

#include "skEditBox.h"
#include "skListView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uHistory.h"

#include <QTest>

namespace {

// Assemblies of the demo model with parts lists.
constexpr int32_t kBlock = 2;
constexpr int32_t kHead = 4;
constexpr int32_t kValves = 5;

class History : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        // Comes before Open, so that whatever the window looks up in the user data folder at its
        // start is found under Dir and not in the account running the tests.
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("userdata")).toLocal8Bit());
        Open();
        Window->WorkStruct()->Activate();
    }
    QStringList Ids() const {
        QStringList ids;
        for (const QString &entry : Window->Session().History()) {
            // An entry reads id, semicolon, caption; for "5;Клапаны и пружины" the section before
            // the first semicolon is "5".
            ids.append(entry.section(u';', 0, 0));
        }
        return ids;
    }
    int32_t SelectedId() const {
        return TfrmMain::ItemId(Window->AssemblyTree()->selectedItems().value(0));
    }
    void Run(const QString &action) { Window->WorkStruct()->RunAction(action); }
};

TEST_F(History, KeepsFirstVisitsInOrderAndFollowsTheCurrentEntry) {
    ShowAssembly(kBlock);
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_history"))); // one entry only
    ShowAssembly(kHead);
    ShowAssembly(kValves);
    // The second visit to the head adds no entry but moves the current index back from 2 to 1.
    // With a neighbour on each side, both arrows must then be enabled.
    ShowAssembly(kHead);
    EXPECT_EQ(Ids(), (QStringList{"2", "4", "5"}));
    EXPECT_EQ(Window->Session().HistoryCurrent(), 1);
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_prev")));
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_next")));
    EXPECT_TRUE(WorkButtonEnabled(QStringLiteral("but_history")));

    Run(QStringLiteral("hitory_prev"));
    EXPECT_EQ(SelectedId(), kBlock);
    EXPECT_EQ(Window->Session().HistoryCurrent(), 0);
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_prev")));
    Run(QStringLiteral("hitory_prev")); // nothing before the first
    EXPECT_EQ(SelectedId(), kBlock);
    EXPECT_EQ(Window->Session().HistoryCurrent(), 0);
    // Two steps lead from index 0 over 1 to 2, the last entry, which switches the forward button
    // off. Stepping moves the index only and leaves the list as it was.
    Run(QStringLiteral("hitory_next"));
    Run(QStringLiteral("hitory_next"));
    EXPECT_EQ(SelectedId(), kValves);
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_next")));
    EXPECT_EQ(Ids(), (QStringList{"2", "4", "5"}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(History, TheWindowFindsByCaptionAndGoesToACollapsedEntry) {
    ShowAssembly(kBlock);
    ShowAssembly(kValves);
    // With all branches closed the item of the entry is out of sight, so going to it has to work
    // without the tree being open at that place.
    Window->AssemblyTree()->collapseAll();
    TfrmHistory &history = *Window->HistoryWindow();
    history.FillHistory();
    history.show();
    TSkListView *view = history.HistoryView();
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(1)->text(0), QStringLiteral("Клапаны и пружины"));
    EXPECT_EQ(view->GetRowKey(1), QStringLiteral("5"));
    EXPECT_EQ(view->headerItem()->text(0), QStringLiteral("Узел"));

    history.FastFindEdit()->setText(QStringLiteral("кла"));
    QTest::keyClick(history.FastFindEdit(), Qt::Key_End); // every key runs the search
    EXPECT_EQ(view->currentItem(), view->topLevelItem(1));

    // The rectangle is in viewport coordinates, hence both clicks go to the viewport and not to
    // the view. A plain click comes first, as it does with a real mouse.
    const QRect rect = view->visualItemRect(view->topLevelItem(1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_FALSE(history.isVisible());
    EXPECT_EQ(SelectedId(), kValves);
    EXPECT_EQ(Window->Session().HistoryCurrent(), 1);
    EXPECT_GT(Window->PartsList()->topLevelItemCount(), 0);
}

// The fast-find box moves the focus mark only; Enter then opens the row
// under it, as a double click would.
TEST_F(History, FastFindMovesTheFocusMarkAndEnterOpensTheRow) {
    ShowAssembly(kValves);
    ShowAssembly(kBlock);
    ShowAssembly(kHead);
    TfrmHistory &history = *Window->HistoryWindow();
    history.FillHistory();
    history.show();
    TSkListView *view = history.HistoryView();
    // Selects row 1 beforehand, so that the search for a caption in row 0 pulls the current item
    // and the selection apart: current becomes row 0, selected stays row 1.
    view->setCurrentItem(view->topLevelItem(1));
    history.FastFindEdit()->setText(QStringLiteral("кла"));
    QTest::keyClick(history.FastFindEdit(), Qt::Key_End);
    EXPECT_EQ(view->currentItem(), view->topLevelItem(0));
    EXPECT_EQ(view->selectedItems(), QList<QTreeWidgetItem *>{view->topLevelItem(1)});

    // Return is now sent to the list itself. It must open the current row 0, the valves, and not
    // the selected row 1, the block.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_FALSE(history.isVisible());
    EXPECT_EQ(SelectedId(), kValves);
    EXPECT_EQ(Window->Session().HistoryCurrent(), 0);
}

TEST_F(History, AnEmptyHistoryShowsNoWindow) {
    Run(QStringLiteral("show_hitory")); // would block in a modal loop otherwise
    EXPECT_FALSE(Window->HistoryWindow()->isVisible());
}

} // namespace
