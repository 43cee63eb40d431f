/*
 * Checks favourites at three levels: the text of an entry, the file that keeps the list, and the
 * actions of the main window. An entry is an id path from the assembly up to its top-level
 * ancestor, then a semicolon and the caption. The window tests send action texts through
 * RunAction, then compare the session's list with the stored file, which have to stay in step.
 * Following a favourite depends on how much of the assembly tree has been read, so several tests
 * reopen the window to start from an unread one.
 */
#include "demo_fixture.h"

#include "skListView.h"
#include "skPopMenu.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uBase.h"
#include "uErrorLog.h"
#include "uFavorites.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// A top-level assembly, so its path is the single id "1.".
constexpr int32_t kEngine = 1;
constexpr int32_t kValves = 5; // below "Головка блока цилиндров" below "Двигатель"

// Gives an empty array for a missing file as well as for an empty one.
QByteArray ReadBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FavoriteEntries, HoldTheIdPathAndTheCaption) {
    // Each id is followed by a dot, the last one too. The first semicolon ends the path, so a
    // caption may hold more of them, as the next entry shows.
    EXPECT_EQ(FavoriteEntry({3}, QStringLiteral("Двигатель")), QStringLiteral("3.;Двигатель"));
    const QString entry = FavoriteEntry({57, 12, 3}, QStringLiteral("Клапан; впускной"));
    EXPECT_EQ(entry, QStringLiteral("57.12.3.;Клапан; впускной"));
    EXPECT_EQ(FavoritePath(entry), QStringLiteral("57.12.3."));
    EXPECT_EQ(FavoriteCaption(entry), QStringLiteral("Клапан; впускной"));
    // Spaces around an id are dropped, but an id counts only with its dot: "57.12" yields 57
    // alone. An empty piece ends the reading, so "57..3." also stops after 57.
    EXPECT_EQ(FavoritePathIds(QStringLiteral("57. 12 .3.")).Ids, (QList<int32_t>{57, 12, 3}));
    EXPECT_EQ(FavoritePathIds(QStringLiteral("57.12")).Ids, (QList<int32_t>{57}));
    EXPECT_EQ(FavoritePathIds(QStringLiteral("57..3.")).Ids, (QList<int32_t>{57}));
    EXPECT_TRUE(FavoritePathIds(QString()).Ids.isEmpty());
    const RPathIds damaged = FavoritePathIds(QStringLiteral("57.x.3."));
    EXPECT_EQ(damaged.Ids, (QList<int32_t>{57}));
    // The conversion error is kept beside the ids instead of being thrown, so the ids before the
    // damage stay usable and the caller decides whether the error matters.
    EXPECT_THROW(std::rethrow_exception(damaged.Unreadable), EConvertError);
}

TEST(FavoriteEntries, CarryAModelThatIdReadersPassOver) {
    const QString entry = FavoriteEntry({57, 12, 3}, QStringLiteral("Клапан"), 102);
    // The model follows the last dot and has no dot of its own, so reading the ids still gives 57,
    // 12 and 3.
    EXPECT_EQ(entry, QStringLiteral("57.12.3.@102;Клапан"));
    EXPECT_EQ(FavoritePathIds(FavoritePath(entry)).Ids, (QList<int32_t>{57, 12, 3}));
    EXPECT_EQ(FavoriteCaption(entry), QStringLiteral("Клапан"));
    // A model is taken only from a positive number after the @ in the path. An empty, non-numeric
    // or negative one counts as none, and so does an @ in a text without a semicolon.
    const struct {
        const char *entry;
        int32_t model; // 0: none carried
    } cases[] = {
        {"57.12.3.@102;Клапан", 102},
        {"3.;Двигатель", 0},
        {"3.@;Двигатель", 0},
        {"3.@x1;Двигатель", 0},
        {"3.@-5;Двигатель", 0},
        {"Двигатель @7", 0},
        {"3.;@102", 0}, // in the caption, not the path
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FavoriteModel(QString::fromUtf8(c.entry)), c.model) << c.entry;
    }
}

TEST(FavoriteEntries, KeepThirtyNewestFirstWithoutDoubles) {
    QStringList list;
    // The 31st entry pushes out the first, which leaves 31 down to 2.
    for (int i = 1; i <= 31; ++i) {
        EXPECT_TRUE(AddFavoriteEntry(list, QString::number(i) + QStringLiteral(".;n")));
    }
    ASSERT_EQ(list.size(), kMaxFavorites);
    EXPECT_EQ(list.first(), QStringLiteral("31.;n"));
    EXPECT_EQ(list.last(), QStringLiteral("2.;n")); // the oldest went
    // Entry 20 is still in the list, so it is refused and nothing is pushed out for it.
    EXPECT_FALSE(AddFavoriteEntry(list, QStringLiteral("20.;n")));
    EXPECT_EQ(list.size(), kMaxFavorites);
}

class FavoritesFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // The path in the form the favourites functions take; the Qt calls in these tests use
    // Dir.filePath directly.
    QString File() const { return FromNativePath(Dir.filePath(QStringLiteral("fav.txt"))); }
};

TEST_F(FavoritesFileTest, StoresCp1251LinesAndReadsThemBack) {
    const QStringList list{QStringLiteral("5.3.1.;Клапаны"), QStringLiteral("1.;Двигатель")};
    ASSERT_TRUE(StoreFavorites(File(), list));
    // The raw bytes are compared because a round trip alone would pass with any encoding used both
    // ways. In CP1251 each Cyrillic letter is one byte, so "Клапаны" takes seven.
    EXPECT_EQ(
        ReadBytes(Dir.filePath(QStringLiteral("fav.txt"))),
        QByteArray(
            "5.3.1.;\xCA\xEB\xE0\xEF\xE0\xED\xFB\r\n1.;\xC4\xE2\xE8\xE3\xE0\xF2\xE5\xEB\xFC\r\n"));
    EXPECT_EQ(LoadFavorites(File()), list);
    // The new list is written to a temporary file first, and none may be left behind after a
    // success.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("fav.txt.tmp"))));
    EXPECT_TRUE(LoadFavorites(File() + QStringLiteral("x")).isEmpty()); // missing
}

TEST_F(FavoritesFileTest, AFailedWriteLeavesTheStoredFileAsItWas) {
    ASSERT_TRUE(StoreFavorites(File(), {QStringLiteral("1.;a")}));
    const QByteArray before = ReadBytes(Dir.filePath(QStringLiteral("fav.txt")));
    // The temporary file cannot be made where a folder of its name stands.
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("fav.txt.tmp")));
    EXPECT_FALSE(StoreFavorites(File(), {QStringLiteral("2.;b"), QStringLiteral("1.;a")}));
    EXPECT_EQ(ReadBytes(Dir.filePath(QStringLiteral("fav.txt"))), before);
}

TEST_F(FavoritesFileTest, ReadsNoMoreThanThirtyEntries) {
    QFile file(Dir.filePath(QStringLiteral("fav.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 100; ++i) {
        file.write(QByteArray::number(i) + ".;n\r\n\r\n");
    }
    file.close();
    const QStringList list = LoadFavorites(File());
    // The limit holds for reading as well: a file of 100 entries fills the list up to
    // kMaxFavorites, starting with its first line.
    ASSERT_EQ(list.size(), kMaxFavorites);
    EXPECT_EQ(list.first(), QStringLiteral("0.;n"));
}

class Favorites : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
    }
    // The file's name is a constant of the interface description, so this can be called only while
    // a Window exists.
    QString StoredFile() const {
        return Dir.filePath(QStringLiteral("userdata/") +
                            Window->Constant(QStringLiteral("listfavorefile")));
    }
    // An action text is a command, followed by a star and its parameter where it takes one, as in
    // "favore_go*" and an entry.
    void Run(const QString &action) { Window->WorkStruct()->RunAction(action); }
    // 0 when nothing is selected.
    int32_t SelectedId() const {
        // value(0) gives a null pointer for an empty selection, where first() would not be
        // allowed.
        const QTreeWidgetItem *item = Window->AssemblyTree()->selectedItems().value(0);
        return item != nullptr ? TfrmMain::ItemId(item) : 0;
    }
};

TEST_F(Favorites, AddingStoresTheIdPathOnce) {
    ShowAssembly(kValves);
    Run(QStringLiteral("add_favore"));
    // The second run meets the entry already in the list; it must neither double it nor show a
    // message.
    Run(QStringLiteral("add_favore"));
    ASSERT_EQ(Window->Session().Favorites().size(), 1);
    const QString entry = Window->Session().Favorites().first();
    // The middle id is looked up in the catalogue, so the expected path reads 5, its parent's id,
    // then 1.
    EXPECT_EQ(entry, QString::number(kValves) + u'.' +
                         QString::number(Base()->assembly_parent(kValves)) +
                         QStringLiteral(".1.;Клапаны и пружины"));
    EXPECT_EQ(LoadFavorites(FromNativePath(StoredFile())), Window->Session().Favorites());

    // A text that matches no entry removes nothing; deletion needs the whole entry, path and
    // caption.
    Run(QStringLiteral("favore_del*not an entry"));
    EXPECT_EQ(Window->Session().Favorites().size(), 1);
    Run(QStringLiteral("favore_del*") + entry);
    EXPECT_TRUE(Window->Session().Favorites().isEmpty());
    EXPECT_EQ(ReadBytes(StoredFile()), QByteArray());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// A favourite that cannot be written is not shown as kept: the user is told,
// and the menu lists only what the file holds.
TEST_F(Favorites, OneThatCannotBeStoredIsReportedAndNotListed) {
    // A folder under the temporary file's name makes the write fail, and mkpath also creates the
    // folders above it if need be.
    ASSERT_TRUE(QDir().mkpath(StoredFile() + QStringLiteral(".tmp")));
    ShowAssembly(kValves);
    Run(QStringLiteral("add_favore"));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("Избранное не сохранено")))
        << Messages[0].toStdString();
    // The entry must not stay in the session when storing fails, or the menu would offer something
    // the next start does not know.
    EXPECT_TRUE(Window->Session().Favorites().isEmpty());
    EXPECT_FALSE(QFile::exists(StoredFile()));
}

TEST_F(Favorites, AfterARestartAFavouriteOpensItsUnreadBranch) {
    const QString entry = QString::number(kValves) + u'.' +
                          QString::number(Base()->assembly_parent(kValves)) +
                          QStringLiteral(".1.;Клапаны и пружины");
    // Written while the old window still exists, since StoredFile needs it; the new window then
    // loads the entry as it opens.
    ASSERT_TRUE(StoreFavorites(FromNativePath(StoredFile()), {entry}));
    Window.reset();
    Open(false); // the catalogue stays open
    ASSERT_EQ(Window->Session().Favorites(), QStringList{entry});
    ASSERT_EQ(Window->AssemblyTree()->topLevelItem(0)->child(0)->childCount(), 0); // placeholder
    // The valves are not in the tree yet, so the action below has to read the branch from the ids
    // in the path before it can select them.
    EXPECT_EQ(Window->FindItem(kValves), nullptr);

    Run(QStringLiteral("favore_go*") + entry);
    EXPECT_EQ(SelectedId(), kValves);
    EXPECT_GT(Window->PartsList()->topLevelItemCount(), 0);
    EXPECT_EQ(Window->PageBook()->currentIndex(), Window->WorkStruct()->PageIndex);
    EXPECT_TRUE(Window->FindItem(kEngine)->isExpanded());
}

TEST_F(Favorites, TheMenuListsEveryFavouriteAndSendsItsEntry) {
    Run(QStringLiteral("show_favore"));
    EXPECT_FALSE(Window->FavoritesMenu()->isVisible()); // no favourites, no menu
    ShowAssembly(kValves);
    Run(QStringLiteral("add_favore"));
    ShowAssembly(kEngine);
    Run(QStringLiteral("add_favore"));
    Run(QStringLiteral("show_favore_del"));
    TSkPopMenu *menu = Window->FavoritesMenu();
    ASSERT_EQ(menu->GetCount(), 2);
    // The newest comes first: the engine was added last and is item 0, the valves are item 1.
    EXPECT_EQ(menu->GetItem(0)->text(), QStringLiteral("Двигатель"));
    EXPECT_EQ(menu->GetItem(1)->ItemAction, QStringLiteral("favore_del"));
    // The entry travels in ItemData, apart from the command in ItemAction.
    EXPECT_EQ(menu->GetItem(1)->ItemData, Window->Session().Favorites().at(1));
    menu->GetItem(1)->trigger();
    // trigger() runs the item without a click, so the menu is closed by hand.
    menu->close();
    EXPECT_EQ(Window->Session().Favorites(), QStringList{QStringLiteral("1.;Двигатель")});
}

// An action text is cut into commands at "//": the menu's items must not
// carry their entries in it.
TEST_F(Favorites, ACaptionWithCommandSeparatorsGoesAndIsDeletedFromTheMenu) {
    // The caption holds a star as well, the sign that parts a command from its parameter.
    const QString entry = QString::number(kEngine) + QStringLiteral(".;Двигатель // 1.6*1.8");
    ASSERT_TRUE(StoreFavorites(FromNativePath(StoredFile()), {entry}));
    Window.reset();
    Open(false);
    // Fetched after the reopening, because the menu of the former window went with it.
    TSkPopMenu *menu = Window->FavoritesMenu();
    Run(QStringLiteral("show_favore"));
    ASSERT_EQ(menu->GetCount(), 1);
    EXPECT_EQ(menu->GetItem(0)->text(), QStringLiteral("Двигатель // 1.6*1.8"));
    menu->GetItem(0)->trigger();
    menu->close();
    EXPECT_EQ(SelectedId(), kEngine);
    Run(QStringLiteral("show_favore_del"));
    menu->GetItem(0)->trigger();
    menu->close();
    EXPECT_TRUE(Window->Session().Favorites().isEmpty());
    EXPECT_EQ(ReadBytes(StoredFile()), QByteArray());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(Favorites, AFavouriteWhoseAssemblyIsGoneDoesNothing) {
    // An id the catalogue does not have, then a text with no path at all: both leave the selection
    // empty and show no message.
    Run(QStringLiteral("favore_go*99999.1.;Нет такого"));
    EXPECT_TRUE(Window->AssemblyTree()->selectedItems().isEmpty());
    Run(QStringLiteral("favore_go*без пути"));
    EXPECT_TRUE(Window->AssemblyTree()->selectedItems().isEmpty());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(Favorites, ADamagedPathOpensOnlyWhatItsKnownIdsReach) {
    const QString head = QString::number(Base()->assembly_parent(kValves));
    // What counts is which ids are already in the tree. With the branch unread, "5.99999.1."
    // selects nothing although 1 is known, because the id between leads nowhere. Once the branch
    // is read, 5 is found at once and a wrong or unreadable ancestor no longer matters.
    const struct {
        QString entry;
        int32_t selected; // 0: none
        bool branchRead;  // the valves' branch read into the tree before
    } cases[] = {
        {QStringLiteral("5.99999.1.;чужой предок"), 0, false},
        {QStringLiteral("5.") + head + QStringLiteral(".99999.;чужой верх"), 0, false},
        {QStringLiteral("99999.") + head + QStringLiteral(".1.;нет узла"), 0, true},
        {QStringLiteral("5.99999.;чужой предок"), kValves, true}, // the item is known itself
        // The nearest known ancestor opens with all its descendants.
        {QStringLiteral("5.1.1.;предок дважды"), kValves, false},
        // Ids beyond the first known one are never read.
        {QStringLiteral("1.x.;Двигатель"), kEngine, false},
        {QStringLiteral("5.") + head + QStringLiteral(".x.;битый верх"), kValves, true},
    };
    for (const auto &c : cases) {
        // Each case gets a new window: a branch read by an earlier case would make the valves
        // known and change the result.
        Window.reset();
        Open();
        if (c.branchRead) {
            // Called for its effect on the tree, which then holds the valves; the returned item is
            // not needed.
            Item(kValves);
        }
        Run(QStringLiteral("favore_go*") + c.entry);
        EXPECT_EQ(SelectedId(), c.selected) << c.entry.toStdString();
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

// The walk up to a known item needs the id that is not a number: its
// conversion error ends the action, for the error log.
TEST_F(Favorites, ADamagedIdTheLookUpNeedsEndsTheAction) {
    // 99999 is not in the tree, so the walk moves on to x and fails there; in the next call the
    // first id is already unreadable. In "1.x." above, 1 is known and x is never reached.
    EXPECT_THROW(Window->GoFavorite(QStringLiteral("99999.x.1.;нужен битый")), EConvertError);
    EXPECT_THROW(Window->GoFavorite(QStringLiteral("x.1.;битый первый")), EConvertError);
    EXPECT_TRUE(Window->AssemblyTree()->selectedItems().isEmpty());
}

} // namespace
