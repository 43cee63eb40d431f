/*
 * Checks the where-used window as it is reached from the parts list's menu in the real main
 * window. The fixture selects the first row of an assembly; AskWhereUsed triggers the menu action
 * and runs the test's code while the window is open. That code switches from the shown model to
 * all models, or follows a use into another model, and the main window is examined afterwards. The
 * last test makes a second main window to see that the index is taken from the cache folder.
 */
#include "demo_fixture.h"

#include "platform.h"
#include "skListView.h"
#include "skTreeViewEx.h"
#include "uPartMenu.h"
#include "uUses.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

constexpr int32_t kValves = 5; // in model 101; model 102 has valves with the same numbers

class WhereUsed : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
        ShowAssembly(kValves);
        // The menu action asks about the selected row, so a row has to be current before it is
        // triggered.
        Window->PartsList()->setCurrentItem(Window->PartsList()->topLevelItem(0));
    }
    // Asks where the selected row's part is used; what runs while the window
    // is open, then the window closes.
    void AskWhereUsed(const std::function<void(TfrmUses &)> &inside) {
        TfrmUses &uses = *Window->UsesWindow();
        // Armed before the action is triggered, so it fires once the open window runs the event
        // loop. The tests read their captured results right after AskWhereUsed returns, which
        // relies on the callback having run by then.
        QTimer::singleShot(0, &uses, [&uses, inside] {
            inside(uses);
            // The callback may already have closed the window itself, for instance by going to a
            // use.
            if (uses.isVisible()) {
                uses.close();
            }
        });
        for (QAction *action : Window->PartsList()->findChild<TPartMenu *>()->Menu()->actions()) {
            // The action is found by its visible caption, so this text has to match the menu's
            // exactly; otherwise nothing is triggered.
            if (action->text() == u"Где применяется") {
                action->trigger();
            }
        }
    }
    static void Run(TfrmUses &uses, const char *action) {
        RHelpAction request;
        request.Action = QString::fromLatin1(action);
        uses.DoUsesAction(request);
    }
    QString Number() const { return Window->PartsList()->topLevelItem(0)->text(1); }
    QString CacheFolder() const { return Dir.filePath(QStringLiteral("cache")); }
};

TEST_F(WhereUsed, TheShownModelAtOnceThenEveryModel) {
    QList<RPartUse> here;
    QList<RPartUse> everywhere;
    AskWhereUsed([&](TfrmUses &uses) {
        // Copied before "used_all" runs, because the window's list of uses is replaced by that of
        // all models.
        here = uses.Uses();
        Run(uses, "used_all");
        everywhere = uses.Uses();
        EXPECT_EQ(uses.UseView()->topLevelItemCount(), everywhere.size());
    });
    ASSERT_FALSE(here.isEmpty());
    for (const RPartUse &use : here) {
        EXPECT_EQ(use.Model, 101);
    }
    EXPECT_TRUE(std::any_of(here.begin(), here.end(),
                            [](const RPartUse &use) { return use.Assembly == kValves; }));
    EXPECT_TRUE(std::any_of(everywhere.begin(), everywhere.end(),
                            [](const RPartUse &use) { return use.Model == 102; }));
    EXPECT_GT(everywhere.size(), here.size());
    EXPECT_EQ(Window->Session().Model(), 101); // the shown model is loaded again
    EXPECT_EQ(Window->PartsList()->topLevelItem(0)->text(1), Number());
    EXPECT_FALSE(QDir(CacheFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(WhereUsed, AUseInAnotherModelOpensThereWithTheRowSelected) {
    // Taken before the jump, since afterwards row 0 belongs to the list of the other model.
    const QString number = Number();
    AskWhereUsed([](TfrmUses &uses) {
        Run(uses, "used_all");
        for (int i = 0; i < uses.Uses().size(); ++i) {
            if (uses.Uses().at(i).Model == 102) {
                // Rows of the view and entries of Uses() share one order, so the index found in
                // the list also selects the row.
                uses.UseView()->setCurrentItem(uses.UseView()->topLevelItem(i));
                uses.GoToUse();
                return;
            }
        }
    });
    EXPECT_EQ(Window->Session().Model(), 102);
    ASSERT_FALSE(Window->PartsList()->selectedItems().isEmpty());
    EXPECT_EQ(Window->PartsList()->selectedItems().first()->text(1), number);
}

TEST_F(WhereUsed, TheIndexOfANextRunComesFromTheCache) {
    AskWhereUsed([](TfrmUses &uses) { Run(uses, "used_all"); });
    // The old window goes first. Assigning the new one directly would construct it while the old
    // one still existed, and its index would not stand for that of a next run.
    Window.reset();
    Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
    ShowAssembly(kValves);
    Window->PartsList()->setCurrentItem(Window->PartsList()->topLevelItem(0));
    AskWhereUsed([](TfrmUses &uses) { Run(uses, "used_all"); });
    EXPECT_TRUE(Window->Session().UseIndex().FromCache());
}

} // namespace
