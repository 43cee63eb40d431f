/*
 * Checks TCatalogSession, which answers searches for parts, turns assemblies and stored entries
 * into paths, and keeps the history of visits and the favourites. Searches and paths draw on the
 * current base, here a TFakeBase filled in advance. The history lives in the session's memory and
 * starts afresh with another model. Favourites are also written to a file, so those tests call
 * OpenFavorites before any change and compare the session's list with what LoadFavorites reads
 * from the disk.
 */
#include "fake_base.h"
#include "platform.h"
#include "uBase.h"
#include "uCatalogSession.h"
#include "uFavorites.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

TFakePart Part(const QString &text, const QString &number) {
    // The label and the flag for further information are the same for each part, as the searches
    // tested here go by text and number.
    return {text, number, QStringLiteral("1"), false};
}

// Two lists: 1 (parts 1001..) and 2 (parts 2001..); part numbers repeat
// across the lists, and list 2 lists its numbers out of order.
// A search hands out the record of each part it lists, as reading the part
// gives it.
void ExpectRecordsOfParts(const RPartSearch &found) {
    // Records[i] belongs to Parts[i]. The sizes are compared first because the loop indexes both
    // lists, and a failed ASSERT leaves this helper before it can read past the end.
    ASSERT_EQ(found.Records.size(), found.Parts.size());
    for (qsizetype i = 0; i < found.Parts.size(); ++i) {
        TPartValues values{};
        ASSERT_EQ(Base()->part_values(found.Parts[i], values.data()), 1);
        EXPECT_EQ(found.Records[i], values) << found.Parts[i];
    }
}

class SessionSearch : public ::testing::Test {
protected:
    void SetUp() override {
        Fake.AddAssembly(1, 0, "Двигатель");
        Fake.AddAssembly(2, 1, "Блок", 0, 1);
        Fake.AddAssembly(3, 1, "Головка", 0, 2);
        // A part's id is its list times 1000 plus its place counted from 1, so the second part
        // here is 1002 and the first of list 2 is 2001.
        Fake.Lists[1] = {Part("Болт\tM8", "5158-2"), Part("Гайка\tM8", "5158-1"),
                         Part("Шайба", "700")};
        Fake.Lists[2] = {Part("Болт\tM8", "5158-1"), Part("Болт\tM10", "5158-2")};
    }
    TFakeBase Fake;
    TCatalogSession Session;
    int Steps = 0;
    // Counts the calls a search makes to its progress function; a test without interest in them
    // passes an empty one.
    const TProgress Count = [this] { ++Steps; };
};

TEST_F(SessionSearch, ByNumberListsEachNumberInByteOrderThenTheRecordsInFileOrder) {
    const struct {
        const char *text;
        QList<int32_t> parts;
    } cases[] = {
        {"5158", {1002, 2001, 1001, 2002}}, // "5158-1" before "5158-2"
        {"5158-2", {1001, 2002}},
        {"7", {1003}},
        {"9", {}},
    };
    for (const auto &c : cases) {
        const RPartSearch found = Session.FindByNumber(QString::fromUtf8(c.text), Count);
        EXPECT_TRUE(found.Available);
        EXPECT_FALSE(found.TooMany);
        EXPECT_EQ(found.Parts, c.parts) << c.text;
        ExpectRecordsOfParts(found);
    }
    EXPECT_GT(Steps, 0); // the window gets its chances to let events run
}

TEST_F(SessionSearch, ByNumberListsNothingAboveThirtyNumbers) {
    for (int i = 0; i < TCatalogSession::kMaxNumbers; ++i) {
        // Gives the numbers 800 to 829, each different, because the limit counts numbers and not
        // parts.
        Fake.Lists[3].push_back(Part("Штифт", QStringLiteral("8%1").arg(i, 2, 10, QChar(u'0'))));
    }
    // 5158-1 and 5158-2 also contain an 8 and are still in the base. If they counted, there would
    // be 32 numbers, so a number has to begin with the text.
    const RPartSearch thirty = Session.FindByNumber(QStringLiteral("8"), {});
    EXPECT_FALSE(thirty.TooMany);
    EXPECT_EQ(thirty.ModelNumbers, TCatalogSession::kMaxNumbers);
    EXPECT_EQ(thirty.Parts.size(), TCatalogSession::kMaxNumbers);

    Fake.Lists[3].push_back(Part("Штифт", "899"));
    const RPartSearch more = Session.FindByNumber(QStringLiteral("8"), {});
    // One number above the limit empties the whole list instead of cutting it at thirty, and
    // NumberCount still tells how many were found.
    EXPECT_TRUE(more.TooMany);
    EXPECT_EQ(more.NumberCount, TCatalogSession::kMaxNumbers + 1);
    EXPECT_TRUE(more.Parts.isEmpty());
}

TEST_F(SessionSearch, ByNameListsEachTextFoundThenItsRecords) {
    const struct {
        const char *text;
        QList<int32_t> parts;
    } cases[] = {
        {"Болт", {1001, 2001, 2002}}, // "Болт\tM8" in both lists, then "Болт\tM10"
        {"M8", {1001, 2001, 1002}},
        {"Винт", {}},
    };
    for (const auto &c : cases) {
        const RPartSearch found = Session.FindByName(QString::fromUtf8(c.text), Count);
        EXPECT_TRUE(found.Available);
        EXPECT_EQ(found.Parts, c.parts) << c.text;
        ExpectRecordsOfParts(found);
    }
}

TEST_F(SessionSearch, NeitherSearchIsAvailableWithoutTheEngine) {
    // Only the search by name needs this call. Available being false is not the same as finding
    // nothing: the cases without a hit above have it true with an empty list.
    Fake.SubstringFails = true;
    EXPECT_FALSE(Session.FindByName(QStringLiteral("Болт"), {}).Available);
    UseBase(nullptr, 0);
    EXPECT_FALSE(Session.FindByNumber(QStringLiteral("5158"), {}).Available);
    EXPECT_FALSE(Session.FindByName(QStringLiteral("Болт"), {}).Available);
}

TEST_F(SessionSearch, APartLeadsToTheAssemblyOfItsList) {
    // The way leads from the part to its list and from there to the assembly holding that list:
    // 1002 is in list 1, which belongs to assembly 2.
    EXPECT_EQ(TCatalogSession::PartAssembly(1002), 2);
    EXPECT_EQ(TCatalogSession::PartAssembly(2001), 3);
    EXPECT_EQ(TCatalogSession::PartAssembly(9001), 0); // no such part
}

TEST(SessionPaths, FromTheEngineTopLevelFirstEvenOnADamagedTree) {
    TFakeBase fake;
    fake.AddAssembly(1, 0, "Двигатель");
    fake.AddAssembly(2, 1, "Блок");
    fake.AddAssembly(3, 2, "Вкладыши");
    fake.AddAssembly(7, 8, "Круг"); // parents in a circle
    fake.AddAssembly(8, 7, "Круг");
    const struct {
        int32_t assembly;
        QList<int32_t> path;
    } cases[] = {
        {3, {1, 2, 3}}, {1, {1}},   {7, {8, 7}},
        {0, {}},        {99, {99}}, // an id the engine does not know has no parents
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TCatalogSession::AssemblyPath(c.assembly), c.path) << c.assembly;
    }
}

TEST(SessionPaths, FromAnEntryTopLevelFirst) {
    // An entry lists its ids from the assembly upwards, each closed by a dot, and the path turns
    // them round. In the fourth case the 1 has no dot and is left out. An empty link ends the path
    // without an error, so only 3 remains of the fifth.
    const struct {
        const char *entry;
        QList<int32_t> path;
    } cases[] = {
        {"3.2.1.;Вкладыши", {1, 2, 3}},
        {"5.;История", {5}},
        {" 3 . 2 .;с пробелами", {2, 3}},
        {"3.2.1;последний без точки", {2, 3}},
        {"3..1.;пустое звено", {3}},
        {"без пути", {}},
        {";", {}},
    };
    for (const auto &c : cases) {
        const RPathIds path = TCatalogSession::EntryPath(QString::fromUtf8(c.entry));
        EXPECT_EQ(path.Ids, c.path) << c.entry;
        EXPECT_FALSE(path.Unreadable) << c.entry;
    }
}

// Only the ids from the assembly up to the first that is not a number read;
// that one's error is kept for a look-up that needs it.
TEST(SessionPaths, AnIdThatIsNoNumberEndsThePathWithItsError) {
    // Reading goes from left to right and stops at the bad id. In the first case 3 is kept and the
    // 1 behind the x is not reached; in the last nothing stands before the x, so the path is
    // empty.
    const struct {
        const char *entry;
        QList<int32_t> path;
    } cases[] = {
        {"3.x.1.;", {3}},
        {"1.x.;", {1}},
        {"4.3.2.x;", {2, 3, 4}}, // a last piece without "." is no id
        {"x.1.;", {}},
    };
    for (const auto &c : cases) {
        const RPathIds path = TCatalogSession::EntryPath(QString::fromUtf8(c.entry));
        EXPECT_EQ(path.Ids, c.path) << c.entry;
        // An x counts as an id only with its dot, which is why the third case is readable.
        const bool unreadable = QString::fromUtf8(c.entry).contains(QStringLiteral("x."));
        ASSERT_EQ(static_cast<bool>(path.Unreadable), unreadable) << c.entry;
        if (unreadable) {
            // The error is carried along as an exception pointer, so EntryPath itself returns
            // normally and the error is thrown only where somebody needs the rest of the path.
            EXPECT_THROW(std::rethrow_exception(path.Unreadable), EConvertError) << c.entry;
        }
    }
}

TEST(SessionHistory, StepsAndButtonsFollowTheVisits) {
    TCatalogSession session;
    EXPECT_FALSE(session.HistoryButtons().History);
    session.RecordVisit(2, QStringLiteral("Блок"));
    EXPECT_FALSE(session.HistoryButtons().History); // one visit: nothing to step to
    session.RecordVisit(4, QStringLiteral("Головка"));
    session.RecordVisit(6, QStringLiteral("Вал"));
    // The entry keeps its old place and becomes the current one, so the list stays at three and
    // position 1 is current.
    session.RecordVisit(4, QStringLiteral("Головка")); // a visit again: no new entry
    EXPECT_EQ(session.History(), (QStringList{"2;Блок", "4;Головка", "6;Вал"}));

    const struct {
        int step;
        int32_t assembly; // 0: outside the history, nothing changes
        int current;
        bool prev;
        bool next;
    } steps[] = {
        {1, 4, 1, true, true},  {0, 2, 0, false, true}, {-1, 0, 0, false, true},
        {2, 6, 2, true, false}, {3, 0, 2, true, false},
    };
    for (const auto &s : steps) {
        EXPECT_EQ(session.StepHistory(s.step), s.assembly) << s.step;
        EXPECT_EQ(session.HistoryCurrent(), s.current) << s.step;
        const RHistoryButtons buttons = session.HistoryButtons();
        EXPECT_TRUE(buttons.History);
        EXPECT_EQ(buttons.Prev, s.prev) << s.step;
        EXPECT_EQ(buttons.Next, s.next) << s.step;
    }
    session.RecordVisit(2, QStringLiteral("Блок"));
    EXPECT_EQ(session.HistoryCurrent(), 0); // a visit makes its entry the current one
}

TEST(SessionHistory, AnotherModelStartsItAfresh) {
    TFakeBase fake;
    TCatalogSession session;
    session.OpenModel(101);
    session.RecordVisit(2, QStringLiteral("Блок"));
    session.RecordVisit(4, QStringLiteral("Головка"));
    // The position must differ from 0 here, or the 0 expected after the change of model would
    // prove nothing.
    ASSERT_EQ(session.HistoryCurrent(), 1);
    EXPECT_TRUE(session.OpenModel(102));
    EXPECT_EQ(fake.LoadedModel, 102);
    // The entries hold an id without its model, so 2 from model 101 could name quite another
    // assembly in 102.
    EXPECT_TRUE(session.History().isEmpty());
    EXPECT_EQ(session.HistoryCurrent(), 0);
    EXPECT_FALSE(session.HistoryButtons().History);
}

class SessionFavorites : public ::testing::Test {
protected:
    QString File() const { return FromNativePath(Dir.filePath(QStringLiteral("favore.txt"))); }
    void Open() {
        // Each file that could not be written is noted in Failed. Opening is left to the tests and
        // not done in a SetUp, because some of them store a file first.
        Session.OpenFavorites(File(), [this](const QString &file) { Failed.append(file); });
    }
    QTemporaryDir Dir;
    TCatalogSession Session;
    QStringList Failed;
};

TEST_F(SessionFavorites, AddAndDeleteAreStoredAtOnce) {
    Open();
    EXPECT_TRUE(Session.Favorites().isEmpty());
    EXPECT_EQ(Session.AddFavorite({3, 2, 1}, QStringLiteral("Вкладыши")), EFavoriteChange::Done);
    EXPECT_EQ(Session.AddFavorite({2, 1}, QStringLiteral("Блок")), EFavoriteChange::Done);
    // Adding an entry again does not move it to the top: the list expected below still begins with
    // the one added second.
    EXPECT_EQ(Session.AddFavorite({3, 2, 1}, QStringLiteral("Вкладыши")),
              EFavoriteChange::Unchanged); // held already
    const QStringList expected{"2.1.;Блок", "3.2.1.;Вкладыши"};
    EXPECT_EQ(Session.Favorites(), expected);
    // Read from the disk and not from the session, to show that the change was written with the
    // call itself.
    EXPECT_EQ(LoadFavorites(File()), expected);

    EXPECT_EQ(Session.DeleteFavorite(QStringLiteral("2.1.;Блок")), EFavoriteChange::Done);
    EXPECT_EQ(Session.DeleteFavorite(QStringLiteral("9.;не было")), EFavoriteChange::Unchanged);
    EXPECT_EQ(LoadFavorites(File()), QStringList{"3.2.1.;Вкладыши"});

    TCatalogSession next; // the next run reads them back
    next.OpenFavorites(File(), {});
    EXPECT_EQ(next.Favorites(), QStringList{"3.2.1.;Вкладыши"});
    EXPECT_TRUE(Failed.isEmpty());
}

TEST_F(SessionFavorites, TheNewestThirtyAreKept) {
    Open();
    // The loop adds 1 to 32 with the newest on top, so 1 and 2 fall off the end and 3 is the last
    // one left.
    for (int32_t id = 1; id <= kMaxFavorites + 2; ++id) {
        Session.AddFavorite({id}, QString::number(id));
    }
    ASSERT_EQ(Session.Favorites().size(), kMaxFavorites);
    EXPECT_EQ(Session.Favorites().first(), QStringLiteral("32.;32"));
    EXPECT_EQ(Session.Favorites().last(), QStringLiteral("3.;3"));
    EXPECT_EQ(LoadFavorites(File()), Session.Favorites());
}

// Ways a write fails; each is made after the list was read.
struct RWriteFailureCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char *title;
    // Gets the folder of the favourites and makes writing there impossible.
    std::function<void(const QString &folder)> block;
};

class SessionWriteFailure : public SessionFavorites,
                            public testing::WithParamInterface<RWriteFailureCase> {};

// The list shown stays what the file holds, and the failure is reported.
TEST_P(SessionWriteFailure, IsReportedAndTheListStaysAsStored) {
    // The file has to exist before it is blocked, so that there is a stored list to compare with
    // afterwards.
    ASSERT_TRUE(StoreFavorites(File(), {QStringLiteral("2.;Блок")}));
    Open();
    GetParam().block(Dir.path());
    // A skip or a failed ASSERT inside block leaves only that function, so the test has to look
    // for the skip itself and return.
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(Session.AddFavorite({1}, QStringLiteral("Двигатель")), EFavoriteChange::NotSaved);
    // The new entry must not stay in memory either, or the window would show a favourite that is
    // gone at the next start.
    EXPECT_EQ(Session.Favorites(), QStringList{"2.;Блок"});
    EXPECT_EQ(Failed, QStringList{File()});
    // The folder gets its write permission back, because the temporary folder could not be removed
    // with its contents otherwise.
    QFile(Dir.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(
    Favorites, SessionWriteFailure,
    testing::Values(
        RWriteFailureCase{"TemporaryFileBlocked",
                          [](const QString &folder) {
                              // A folder of this name stands where the temporary file would be
                              // written, so that file cannot be opened.
                              ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("favore.txt.tmp")));
                          }},
        RWriteFailureCase{"LockFileBlocked",
                          [](const QString &folder) {
                              // The same with the lock: no file can be made under a name that a
                              // folder has taken.
                              ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("favore.txt.lock")));
                          }},
        RWriteFailureCase{"FolderReadOnly",
                          [](const QString &folder) {
                              // Execution stays allowed, as without it the files inside could not
                              // even be reached for reading.
                              QFile(folder).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
                              QFile probe(folder + QStringLiteral("/probe"));
                              // Permissions do not hold back every user, an administrator for one.
                              // Where the probe can be opened the write would succeed, so the case
                              // is skipped and not failed.
                              if (probe.open(QIODevice::WriteOnly)) {
                                  GTEST_SKIP() << "this user writes into read-only folders";
                              }
                          }}),
    [](const testing::TestParamInfo<RWriteFailureCase> &info) { return info.param.title; });

// Two running copies each read the file at start; each change is made to
// what the file holds at that moment, so neither loses the other's entries.
TEST_F(SessionFavorites, TwoRunningCopiesKeepEachOthersEntries) {
    Open();
    TCatalogSession other;
    other.OpenFavorites(File(), [this](const QString &file) { Failed.append(file); });
    EXPECT_EQ(Session.AddFavorite({1}, QStringLiteral("Двигатель")), EFavoriteChange::Done);
    // The second copy read the file before entry 1 was in it. Its change starts from the file as
    // it is now, so 1 is kept and appears in its own list too.
    EXPECT_EQ(other.AddFavorite({2}, QStringLiteral("Блок")), EFavoriteChange::Done);
    const QStringList both{"2.;Блок", "1.;Двигатель"};
    EXPECT_EQ(LoadFavorites(File()), both);
    EXPECT_EQ(other.Favorites(), both);

    // The first copy has not shown entry 2 yet and can still delete it, since the file is what
    // counts.
    EXPECT_EQ(Session.DeleteFavorite(QStringLiteral("2.;Блок")), EFavoriteChange::Done);
    // The second copy still lists entry 2 at this moment. It must not write it back, so the file
    // ends with 3 and 1 only.
    EXPECT_EQ(other.AddFavorite({3}, QStringLiteral("Поршень")), EFavoriteChange::Done);
    EXPECT_EQ(LoadFavorites(File()), QStringList({"3.;Поршень", "1.;Двигатель"}));
    // A copy learns of the other's changes when it changes something itself or is told to read
    // again; without this call the first one would lack entry 3.
    Session.RereadFavorites();
    EXPECT_EQ(Session.Favorites(), LoadFavorites(File()));
    EXPECT_TRUE(Failed.isEmpty());
    // The lock lasts only as long as a change, so none may be left lying beside the file.
    EXPECT_FALSE(QFile::exists(ToNativePath(File()) + QStringLiteral(".lock")));
}

TEST_F(SessionFavorites, AnotherModelsAssemblyCarriesItsModel) {
    TFakeBase fake;
    Open();
    // Entries of the default model are written without a model. Those of another one get it after
    // an @, so that the two assemblies with id 1 stay apart.
    Session.SetDefaultModel(101);
    Session.OpenModel(101);
    EXPECT_EQ(Session.AddFavorite({1}, QStringLiteral("Двигатель")), EFavoriteChange::Done);
    Session.OpenModel(102);
    EXPECT_EQ(Session.AddFavorite({1}, QStringLiteral("Двигатель")),
              EFavoriteChange::Done); // another model's 1
    const QStringList expected{"1.@102;Двигатель", "1.;Двигатель"};
    EXPECT_EQ(Session.Favorites(), expected);
    EXPECT_EQ(LoadFavorites(File()), expected);
    EXPECT_EQ(Session.EntryModel(expected.at(0)), 102);
    // An entry without an @ is read as the default model's, even though 102 is the model open at
    // this moment.
    EXPECT_EQ(Session.EntryModel(expected.at(1)), 101); // an old entry: the default model
}

TEST(SessionFavoritesWithoutFile, AreKeptInMemoryOnly) {
    TCatalogSession session;
    QStringList failed;
    // An empty file name means there is nowhere to store. Adding then succeeds in memory, and no
    // failure is reported.
    session.OpenFavorites({}, [&failed](const QString &file) { failed.append(file); });
    EXPECT_EQ(session.AddFavorite({1}, QStringLiteral("Двигатель")), EFavoriteChange::Done);
    EXPECT_EQ(session.Favorites(), QStringList{"1.;Двигатель"});
    EXPECT_TRUE(failed.isEmpty());
}

} // namespace
