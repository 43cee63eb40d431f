// Described menus: the blocks of fixed items around the favourites, the
// favourites kept in the registry, the history menus of trees and the
// window's system menu.

#include "described_fixture.h"

#include "skFavorites.h"
#include "skForm.h"
#include "skPopMenu.h"
#include "skSkinFrame.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "uUtils.h"

#include <QTest>

namespace {

// Must be the same path as reg_dat in the descriptions below, or Stored would look in a different
// place from the one the windows write to.
const QString kRegPath = QStringLiteral("\\Software\\Test\\Favorites");

// Two favourite menus: one that goes to a favourite, with a fixed item above
// and one below the favourites, and one that deletes it.
const QString kFavoriteWindow = QStringLiteral(R"([Main]
type=form
reg_dat=\Software\Test\Favorites
[Go]
type=pop_menu
favorite=1
glob_action=go_fav
caption=Добавить
action=tree_add_favorite*T
key=F7
last_caption=Закрыть
last_action=form_close*1
[Del]
type=pop_menu
favorite=1
glob_action=menu_del_favore
[T]
type=tree
action=show
load=tree.txt
[X]
type=tree_ex
load=treeex.txt
)");

// Closing a window writes its favourites to the registry, and opening the next one closes the one
// before. A second Open therefore stands for a restart, and Stored read after it shows what the
// closed window left behind.
class Menus : public DescribedWindowTest {
protected:
    // Counted from the top, children included, the nodes of tree.txt are e=0, p=1, b=2 and d=3,
    // the numbers the tree favourites below hold. In treeex.txt the value 123 is part of 1234, and
    // the last line has no value at all.
    void SetUp() override {
        DescribedWindowTest::SetUp();
        AddMember(QStringLiteral("tree.txt"),
                  QStringLiteral("Двигатель;e\n\tПоршень;p\nКузов;b\n\tДверь;d\n"));
        AddMember(QStringLiteral("treeex.txt"),
                  QStringLiteral("Масляный фильтр;1234\nФильтр;123\nБез ключа\n"));
        AddMember(QStringLiteral("fav.txt"), kFavoriteWindow);
    }

    // A new window for the description; the window before it closes first.
    TSkStract &Open(const QString &description = QStringLiteral("fav.txt")) {
        TSkStract &stract = Make(description);
        stract.OnAction = [this](const RHelpAction &request) { Handed.append(request.Action); };
        stract.LoadStruct();
        stract.Activate();
        return stract;
    }

    // Caption and action of every item, "caption=action".
    static QStringList Items(const TSkPopMenu *menu) {
        // No "menu_show" is needed for these menus: the favourites are put into them as soon as
        // they are added.
        QStringList items;
        for (const TSkItem *item : menu->MenuItems()) {
            items.append(item->text() + u'=' + item->ItemAction);
        }
        return items;
    }

    // The favourites as they are stored, "caption=value".
    static QStringList Entries(const TSkStract &stract) {
        QStringList entries;
        // Favorites may be unset, which is different from an empty list. Here both give no
        // entries, so tests that care about the difference ask has_value().
        for (const RFavorite &favorite : stract.Favorites.value_or(QList<RFavorite>())) {
            entries.append(favorite.Caption + u'=' + favorite.Value);
        }
        return entries;
    }

    static QStringList Stored() {
        QStringList stored;
        // Runs one number past the last slot, from 0 to kMaxMenuFavorites inclusive, so that a
        // value written beyond the limit shows up. Each result keeps its number, as in "0:Узел
        // 3=n*3", which makes gaps visible.
        for (int n = 0; n <= kMaxMenuFavorites; ++n) {
            const QString name = QStringLiteral("favorite_") + QString::number(n);
            if (RegValueExists(kRegPath, name)) {
                stored.append(QString::number(n) + u':' + RegReadString(kRegPath, name));
            }
        }
        return stored;
    }

    // Adds in rising order, so the highest number ends up newest and first in the list. For n = 3
    // the caption is "Узел 3" and the value "n*3".
    static void AddNumbered(TSkStract &stract, int from, int to) {
        for (int n = from; n <= to; ++n) {
            AddFavorite(stract, QStringLiteral("Узел %1").arg(n), QStringLiteral("n*%1").arg(n));
        }
    }

    QStringList Handed; // actions that reached the application
};

TEST_F(Menus, FavouritesSitBetweenTheFixedBlocksAndRunTheMenusAction) {
    TSkStract &stract = Open();
    AddNumbered(stract, 1, 2);
    TSkPopMenu *go = stract.GetPopMenu(QStringLiteral("Go"));
    // The caption and action keys make the item above the favourites, last_caption and last_action
    // the one below. Newer favourites stand first between them.
    EXPECT_EQ(Items(go), QStringList({"Добавить=tree_add_favorite*T", "Узел 2=go_fav*n*2",
                                      "Узел 1=go_fav*n*1", "Закрыть=form_close*1"}));
    // Index 0 is the fixed item, so index 1 is the newest favourite. Its data is the bare value,
    // without the menu's glob_action.
    EXPECT_EQ(go->GetItem(1)->ItemData, "n*2");
    EXPECT_EQ(Items(stract.GetPopMenu(QStringLiteral("Del"))),
              QStringList({"Узел 2=menu_del_favore*n*2", "Узел 1=menu_del_favore*n*1"}));

    // Index 2 is "Узел 1". Triggering it runs glob_action and the value joined by "*", and that
    // text reaches the application unchanged.
    go->GetItem(2)->trigger();
    EXPECT_EQ(Handed, QStringList({"go_fav*n*1"}));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(Menus, TwentyOneAddsKeepTheTwentyNewestAcrossARestart) {
    // The 21st add pushes out the oldest favourite, "Узел 1". The window is opened inside the
    // call, so it has to be fetched from the end of Stracts afterwards.
    AddNumbered(Open(), 1, 21);
    TSkStract &first = *Stracts.back();
    ASSERT_TRUE(first.Favorites.has_value());
    EXPECT_EQ(first.Favorites->size(), kMaxMenuFavorites);
    EXPECT_EQ(Entries(first).first(), "Узел 21=n*21");
    EXPECT_EQ(Entries(first).last(), "Узел 2=n*2");
    // Kept as plain text because the menu itself goes away when the next window opens.
    const QStringList before = Items(first.GetPopMenu(QStringLiteral("Go")));
    ASSERT_EQ(before.size(), 1 + kMaxMenuFavorites + 1);
    // With one fixed item in front, the favourites take indexes 1 to 20, so this is the oldest one
    // kept and the closing item follows it.
    EXPECT_EQ(before[kMaxMenuFavorites], "Узел 2=go_fav*n*2");
    EXPECT_EQ(first.GetPopMenu(QStringLiteral("Del"))->GetCount(), kMaxMenuFavorites);

    TSkStract &second = Open(); // the first window closes and stores them
    QStringList expected;
    for (int n = 0; n < kMaxMenuFavorites; ++n) {
        // The second arg fills both %2. For n = 0 this gives "0:Узел 21=n*21" and for n = 19
        // "19:Узел 2=n*2", so the newest favourite has the lowest number.
        expected.append(QStringLiteral("%1:Узел %2=n*%2").arg(n).arg(21 - n));
    }
    EXPECT_EQ(Stored(), expected); // "favorite_20" is never written
    EXPECT_EQ(Items(second.GetPopMenu(QStringLiteral("Go"))), before);
}

TEST_F(Menus, DeletedFavouritesLeaveNoStaleValues) {
    AddNumbered(Open(), 1, 20);
    // The first window has now stored twenty values. This one reads them back, so its deletions
    // also have to clear slots that are already written.
    TSkStract &stract = Open();
    TSkPopMenu *del = stract.GetPopMenu(QStringLiteral("Del"));
    // Sixteen deletions here and one through the menu leave 20 - 17 = 3 favourites.
    for (int n = 4; n <= 19; ++n) {
        stract.RunAction(QStringLiteral("menu_del_favore*N*%1").arg(n)); // any case
    }
    del->GetItem(0)->trigger(); // "Узел 20", through the menu's own action
    EXPECT_EQ(Items(del), QStringList({"Узел 3=menu_del_favore*n*3", "Узел 2=menu_del_favore*n*2",
                                       "Узел 1=menu_del_favore*n*1"}));
    // One fixed item, three favourites and one fixed item: deleting through one menu also updates
    // the other.
    EXPECT_EQ(stract.GetPopMenu(QStringLiteral("Go"))->GetCount(), 1 + 3 + 1);

    Open();
    // The three that remain move up to numbers 0 to 2, and the higher numbers written earlier must
    // be gone.
    EXPECT_EQ(Stored(), QStringList({"0:Узел 3=n*3", "1:Узел 2=n*2", "2:Узел 1=n*1"}));
}

TEST_F(Menus, DeletingEveryFavouriteClearsTheStore) {
    AddNumbered(Open(), 1, 2);
    TSkStract &stract = Open();
    // Two deletions in one action empty the list. An emptied list must still be written on
    // closing, otherwise both old values would come back at the next start.
    stract.RunAction(QStringLiteral("menu_del_favore*n*1//menu_del_favore*n*2"));
    stract.RunAction(QStringLiteral("menu_del_favore*n*7")); // none: nothing changes
    Open();
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(Menus, ALoadThatStopsEarlyLeavesTheStoredFavouritesAlone) {
    AddNumbered(Open(), 1, 2);
    QString broken = kFavoriteWindow;
    // The bad width comes after the tree's load key, behind the two menus in the description, so
    // the load ends with only part of the window described.
    broken.replace(QStringLiteral("load=tree.txt"), QStringLiteral("load=tree.txt\nwidth=abc"));
    AddMember(QStringLiteral("broken.txt"), broken);
    TSkStract &stract = Make(QStringLiteral("broken.txt"));
    EXPECT_ANY_THROW(stract.LoadStruct()); // the bad width ends the load
    // Adds a favourite to the half-loaded window to show that its list does not replace the stored
    // one: after the next Open, "Узел 9" is absent and the earlier two are still there.
    AddFavorite(stract, QStringLiteral("Узел 9"), QStringLiteral("n*9"));
    Open();
    EXPECT_EQ(Stored(), QStringList({"0:Узел 2=n*2", "1:Узел 1=n*1"}));
}

TEST_F(Menus, TreeFavouritesStandForTheTreesActionAndTheNodesPlace) {
    TSkStract &stract = Open();
    TSkTree *tree = stract.GetTree(QStringLiteral("T"));
    stract.RunAction(QStringLiteral("tree_add_favorite*T")); // no selection: nothing
    // Without a selection the command does not even create the list.
    EXPECT_FALSE(stract.Favorites.has_value());

    tree->SelectNode(tree->FindNodeByData(QStringLiteral("d")));
    stract.RunAction(QStringLiteral("tree_add_favorite*T"));
    tree->SelectNode(tree->FindNodeByData(QStringLiteral("p")));
    // Adding the same node twice keeps one entry. The value joins the tree's action and the node's
    // place: "p" is node 1, so it is "show*1".
    stract.RunAction(QStringLiteral("tree_add_favorite*T//tree_add_favorite*T")); // once
    EXPECT_EQ(Entries(stract), QStringList({"Поршень=show*1", "Дверь=show*3"}));

    tree->SelectNode(tree->FindNodeByData(QStringLiteral("d")));
    // Deletion works on the selected node: "d" is node 3, so "show*3" goes and the other favourite
    // stays, in the menus as well.
    stract.RunAction(QStringLiteral("tree_del_favorite*T"));
    EXPECT_EQ(Entries(stract), QStringList({"Поршень=show*1"}));
    EXPECT_EQ(Items(stract.GetPopMenu(QStringLiteral("Del"))),
              QStringList({"Поршень=menu_del_favore*show*1"}));
}

TEST_F(Menus, CaptionHoldingAnEqualsSignKeepsItsValue) {
    // Replaces the fixture's tree.txt and must come before Open, which loads it. The caption
    // itself now contains "=".
    AddMember(QStringLiteral("tree.txt"), QStringLiteral("Болт M8=1,25;b\n"));
    TSkStract &stract = Open();
    TSkTree *tree = stract.GetTree(QStringLiteral("T"));
    tree->SelectNode(tree->FindNodeByData(QStringLiteral("b")));
    stract.RunAction(QStringLiteral("tree_add_favorite*T"));
    EXPECT_EQ(Items(stract.GetPopMenu(QStringLiteral("Go")))[1], "Болт M8=1,25=go_fav*show*0");

    TSkStract &again = Open(); // stored and read back
    // The stored text is "Болт M8=1,25=show*0", so caption and value have to be parted at the last
    // "=". Parting at the first would give the caption "Болт M8" and the wrong value.
    EXPECT_EQ(Items(again.GetPopMenu(QStringLiteral("Go")))[1], "Болт M8=1,25=go_fav*show*0");
    TSkTree *shown = again.GetTree(QStringLiteral("T"));
    shown->SelectNode(shown->FindNodeByData(QStringLiteral("b")));
    // Finding the favourite again needs the value read back to be exactly "show*0", so this also
    // checks the stored form.
    again.RunAction(QStringLiteral("tree_del_favorite*T"));
    EXPECT_TRUE(Entries(again).isEmpty());
}

TEST_F(Menus, ExtendedTreeFavouritesStandForTheItemsValue) {
    TSkStract &stract = Open();
    TSkTreeEx *tree = stract.GetTreeEx(QStringLiteral("X"));
    // The third item is "Без ключа", which has no value to remember, so the list stays unset.
    tree->SelectItem(tree->topLevelItem(2)); // no value: nothing
    stract.RunAction(QStringLiteral("treeex_add_favorite*X"));
    EXPECT_FALSE(stract.Favorites.has_value());

    // An entry that is part of another one is a favourite of its own.
    tree->SelectItem(tree->FindItemByData(QStringLiteral("1234")));
    stract.RunAction(QStringLiteral("treeex_add_favorite*X"));
    tree->SelectItem(tree->FindItemByData(QStringLiteral("123")));
    stract.RunAction(QStringLiteral("treeex_add_favorite*X"));
    // Here the value is the item's own, with no tree action in front. Values are compared whole:
    // 123 is not taken for the 1234 already in the list.
    EXPECT_EQ(Entries(stract), QStringList({"Фильтр=123", "Масляный фильтр=1234"}));

    // The same value under another caption replaces the old favourite.
    AddFavorite(stract, QStringLiteral("Фильтр тонкой очистки"), QStringLiteral("1234"));
    EXPECT_EQ(Entries(stract), QStringList({"Фильтр тонкой очистки=1234", "Фильтр=123"}));
    EXPECT_EQ(Items(stract.GetPopMenu(QStringLiteral("Go"))),
              QStringList({"Добавить=tree_add_favorite*T", "Фильтр тонкой очистки=go_fav*1234",
                           "Фильтр=go_fav*123", "Закрыть=form_close*1"}));

    // Deleting a value that is part of another one deletes only its own.
    stract.RunAction(QStringLiteral("menu_del_favore*123"));
    // Comparing by part of the text would have removed 1234 as well.
    EXPECT_EQ(Entries(stract), QStringList({"Фильтр тонкой очистки=1234"}));
    EXPECT_EQ(stract.GetPopMenu(QStringLiteral("Del"))->GetCount(), 1);
}

TEST_F(Menus, NilMenuItemsRunTheFavouritesOwnValue) {
    AddMember(QStringLiteral("nil.txt"), QStringLiteral(R"([Main]
type=form
reg_dat=\Software\Test\Favorites
[Go]
type=pop_menu
favorite=1
glob_action=nil
caption=Домой
action=go*home
)"));
    // With glob_action=nil nothing is put before the value: "go*7" runs as it is and not as
    // "nil*go*7".
    TSkStract &stract = Open(QStringLiteral("nil.txt"));
    AddFavorite(stract, QStringLiteral("Узел"), QStringLiteral("go*7"));
    AddFavorite(stract, QStringLiteral("Тоже домой"),
                QStringLiteral("go*home")); // a fixed item runs it
    TSkPopMenu *go = stract.GetPopMenu(QStringLiteral("Go"));
    // The second favourite has the same action as the fixed item "Домой", so the menu does not
    // list it a second time.
    EXPECT_EQ(Items(go), QStringList({"Домой=go*home", "Узел=go*7"}));
    go->GetItem(1)->trigger();
    EXPECT_EQ(Handed, QStringList({"go*7"}));
}

TEST_F(Menus, FixedItemKeysFireLikeTheirClicks) {
    TSkStract &stract = Open();
    Window->show();
    // The window has to be on screen before the key press is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    TSkTree *tree = stract.GetTree(QStringLiteral("T"));
    tree->SelectNode(tree->FindNodeByData(QStringLiteral("e")));
    // F7 is the key of the fixed item "Добавить", which adds the selected node. The key adds "e"
    // and the trigger below adds "b", so both entries appear only if both ways work.
    QTest::keyClick(Window.get(), Qt::Key_F7);
    tree->SelectNode(tree->FindNodeByData(QStringLiteral("b")));
    stract.GetPopMenu(QStringLiteral("Go"))->GetItem(0)->trigger();
    EXPECT_EQ(Entries(stract), QStringList({"Кузов=show*2", "Двигатель=show*0"}));
}

TEST_F(Menus, FavouritesNeedAMenuAGlobalActionAndARegistryPath) {
    AddMember(QStringLiteral("none.txt"), QStringLiteral("[Main]\ntype=form\n"));
    // No menu in this description has the favorite key, so there is nowhere to show the entry and
    // adding reports that. Messages start with the description's name and a line break.
    AddFavorite(Open(QStringLiteral("none.txt")), QStringLiteral("a"), QStringLiteral("1"));
    EXPECT_EQ(Messages,
              QStringList({"none.txt\r\nAddFavorite. Укажите меню которое хранит избранное "
                           "(favorite)"}));

    Messages.clear();
    // This menu does keep favourites, but has no glob_action, and the form has no reg_dat.
    AddMember(QStringLiteral("bare.txt"), QStringLiteral(R"([Main]
type=form
[Bare]
type=pop_menu
favorite=1
caption=a
action=b
)"));
    TSkStract &bare = Open(QStringLiteral("bare.txt"));
    AddFavorite(bare, QStringLiteral("a"), QStringLiteral("1"));
    AddFavorite(bare, QStringLiteral("b"), QStringLiteral("2"));
    Stracts.clear(); // stored nowhere; the missing path is reported once, when reading
    // Three messages in all: one for the missing path and one for the missing glob_action at each
    // of the two adds.
    EXPECT_EQ(Messages,
              QStringList({"bare.txt\r\nReadFavorite. Укажите путь в реестре (reg_dat для form)",
                           "bare.txt\r\nBare.AddFavorite. Пропишите в меню glob_action для "
                           "работы избранного",
                           "bare.txt\r\nBare.AddFavorite. Пропишите в меню glob_action для "
                           "работы избранного"}));
}

// ---- history menus ----

const QString kHistoryWindow = QStringLiteral(R"([Main]
type=form
[Back]
type=pop_menu
glob_action=nil
history_back=T
[Prev]
type=pop_menu
glob_action=nil
caption=Убрать
action=nil
history_prev=T
[Full]
type=pop_menu
glob_action=nil
history_full=T
[Lost]
type=pop_menu
glob_action=nil
caption=Убрать
history_back=Nowhere
[T]
type=tree
action=show
load=tree.txt
)");

class HistoryMenus : public Menus {
protected:
    // The selections leave "d" at position 0, "p" at 1, "b" at 2 and "e" at 3. Going to position 2
    // puts one older and two newer entries around the current one, so the menus for the two
    // directions differ.
    void SetUp() override {
        Menus::SetUp();
        AddMember(QStringLiteral("history.txt"), kHistoryWindow);
        stract = &Open(QStringLiteral("history.txt"));
        tree = stract->GetTree(QStringLiteral("T"));
        for (const char *data : {"e", "b", "p", "d"}) { // newest: "d" at position 0
            tree->SelectNode(tree->FindNodeByData(QString::fromLatin1(data)));
        }
        tree->GoHistory(2); // "Кузов"
        // Drops whatever the selections handed over, so that a test sees only the actions it
        // causes.
        Handed.clear();
    }

    // The menu as "menu_show" opens it.
    TSkPopMenu *Show(const char *name) {
        // Opening is what fills a history menu, so each call lists the history as it stands now.
        // The menu is hidden again so that it does not stay open during the test.
        const QString menuName = QString::fromLatin1(name);
        stract->RunAction(QStringLiteral("menu_show*") + menuName);
        TSkPopMenu *menu = stract->GetPopMenu(menuName);
        menu->hide();
        return menu;
    }

    // Captions of the ticked items. The full history menu ticks the entry the tree is at.
    static QStringList Checked(const TSkPopMenu *menu) {
        QStringList checked;
        for (const TSkItem *item : menu->MenuItems()) {
            if (item->isChecked()) {
                checked.append(item->text());
            }
        }
        return checked;
    }

    TSkStract *stract = nullptr;
    TSkTree *tree = nullptr;
};

TEST_F(HistoryMenus, ListTheEntriesAroundTheCurrentOne) {
    // The current position is 2, so "Back" holds only the older entry at 3, and "Prev" the newer
    // ones at 0 and 1. The fixed item "Убрать" described for "Prev" does not appear once the
    // history has filled the menu.
    EXPECT_EQ(Items(Show("Back")), QStringList({"Двигатель=tree_go_history*T*3"}));
    EXPECT_EQ(Items(Show("Prev")),
              QStringList({"Дверь=tree_go_history*T*0", "Поршень=tree_go_history*T*1"}));
    TSkPopMenu *full = Show("Full");
    EXPECT_EQ(Items(full),
              QStringList({"Дверь=tree_go_history*T*0", "Поршень=tree_go_history*T*1",
                           "Кузов=tree_go_history*T*2", "Двигатель=tree_go_history*T*3"}));
    EXPECT_EQ(Checked(full), QStringList({"Кузов"}));
    // opened again, the menu is built anew rather than added to
    EXPECT_EQ(Show("Full")->GetCount(), 4);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(HistoryMenus, PickingAnEntryGoesThere) {
    // Item 1 of "Prev" is position 1, "Поршень". Picking it selects the node and hands over the
    // tree's action "show*p".
    Show("Prev")->GetItem(1)->trigger();
    EXPECT_EQ(tree->SelectedNode()->text(0), "Поршень");
    EXPECT_EQ(tree->HistoryPos(), 1);
    EXPECT_EQ(Handed, QStringList({"show*p"}));
    // Picking moves within the history and adds nothing to it: the old position 2 is now simply
    // the first older entry.
    EXPECT_EQ(Items(Show("Back")),
              QStringList({"Кузов=tree_go_history*T*2", "Двигатель=tree_go_history*T*3"}));
}

TEST_F(HistoryMenus, EntriesWhoseNodeIsGoneAreLeftOut) {
    // Deleting the item takes it out of the tree while its history entry was at position 1. The
    // menus skip that entry, so the full one falls from four to three.
    delete tree->FindNodeByData(QStringLiteral("p"));
    EXPECT_EQ(Items(Show("Prev")), QStringList({"Дверь=tree_go_history*T*0"}));
    EXPECT_EQ(Show("Full")->GetCount(), 3);
}

TEST_F(HistoryMenus, ASourceThatIsNoTreeLeavesTheMenuEmpty) {
    // Before the first opening the menu still has its described item. Opening clears it, and since
    // no tree is called "Nowhere" nothing takes its place and nothing is reported.
    EXPECT_EQ(stract->GetPopMenu(QStringLiteral("Lost"))->GetCount(), 1);
    EXPECT_EQ(Show("Lost")->GetCount(), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

// ---- the system menu ----

TEST_F(Menus, AltSpaceOpensTheDescribedSystemMenu) {
    AddMember(QStringLiteral("sys.txt"), QStringLiteral(R"([Main]
type=form
[Sys]
type=pop_menu
menu_system=1
caption=О программе
action=about
)"));
    AddMember(QStringLiteral("plain.txt"), QStringLiteral("[Plain]\ntype=form\n"));
    TSkStract &stract = Open(QStringLiteral("sys.txt"));
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    TSkPopMenu *menu = stract.GetPopMenu(QStringLiteral("Sys"));
    // The key goes to the window and not to the menu, so the window has to find the described menu
    // itself.
    QTest::keyClick(Window.get(), Qt::Key_Space, Qt::AltModifier);
    EXPECT_TRUE(menu->isVisible());
    menu->GetItem(0)->trigger();
    EXPECT_EQ(Handed, QStringList({"about"}));
    menu->hide();

    // A later description keeps it; once its menu goes the window's own is back.
    LoadMore(QStringLiteral("plain.txt"));
    EXPECT_EQ(Window->SkinFrame->SystemMenu, menu);
    // Destroys the first interpreter and its menus with it, so "menu" must not be used from here
    // on. The skin frame has to return to the window's own menu, or it would keep a pointer to a
    // deleted one.
    Stracts.erase(Stracts.begin());
    EXPECT_EQ(Window->SkinFrame->SystemMenu, Window->SystemMenu);
}

} // namespace
