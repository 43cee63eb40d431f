/*
 * Checks the error log from its text formats up to the choice of its folder. LogFileName and
 * LogLine fix the name and the line, WriteLog appends such lines to the day's file, and
 * WriteProgramLog picks the folder to write in. In between, ComponentPath, NamedObject and
 * ExceptionMessage are tried on a small tree of QObjects, to see how an exception is described by
 * the object it came from. Tests that read a log back work out today's file name themselves.
 */
#include "uErrorLog.h"

#include "platform.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ErrorLog, FileNamedByTheDayLinesStampedToTheSecond) {
    // Day, month and year stand together, padded with zeros: 5 March 2024 gives 05032024. The line
    // below has the same order with dots, and its CR LF is part of what LogLine returns.
    EXPECT_EQ(LogFileName(QDate(2024, 3, 5)), QStringLiteral("05032024.log"));
    EXPECT_EQ(LogLine(QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9)), QStringLiteral("boom")),
              QStringLiteral("05.03.2024 07:04:09 : boom\r\n"));
}

TEST(ErrorLog, CreatesTheFolderAndAppendsALinePerEvent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("log"));
    // The folder does not exist yet, so the first call has to make it; the second must find it
    // there and add to the same file.
    ASSERT_TRUE(WriteLog(folder, QStringLiteral("first")));
    ASSERT_TRUE(WriteLog(folder, QStringLiteral("second")));
    QFile file(QDir(folder).filePath(LogFileName(QDate::currentDate())));
    // Opened without QIODevice::Text, so the CR LF pairs reach the split below unchanged on any
    // platform.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3); // two lines, each ended by CR LF
    // The moment of writing is not known here, so just the shape of the stamp is checked.
    const QRegularExpression stamp(QStringLiteral(R"(^\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d : )"));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch());
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" : first")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" : second")));
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(ErrorLog, AFolderThatCannotBeMadeIsNotWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("log"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)); // a file where the folder should be
    // The closed file stays on disk, so the folder's path is taken and the folder cannot be made.
    file.close();
    EXPECT_FALSE(WriteLog(blocker, QStringLiteral("lost")));
}

// A described window's objects down to a tree, and what Qt made inside it:
// events on an item view reach its viewport.
class ObjectTree : public ::testing::Test {
protected:
    ObjectTree() {
        Window.setObjectName(QStringLiteral("frmMain"));
        Page.setObjectName(QStringLiteral("p1"));
        Panel.setObjectName(QStringLiteral("panel_left"));
        Tree.setObjectName(QStringLiteral("tree_detal"));
        Viewport.setObjectName(QStringLiteral("qt_scrollarea_viewport"));
    }
    // Parents are declared before their children. Members are destroyed in reverse order, so a
    // child leaves its parent before the parent goes; in another order the parent would delete a
    // member that is not on the heap.
    QObject Window;
    QObject Page{&Window};
    QObject Panel{&Page};
    QObject Tree{&Panel};
    QObject Viewport{&Tree};
    QObject Unnamed{&Viewport};
};

TEST_F(ObjectTree, ExceptionMessageNamesTheObjectPathClassAndText) {
    EXPECT_EQ(ComponentPath(&Tree), QStringLiteral("frmMain.p1.panel_left.tree_detal"));
    EXPECT_EQ(ComponentPath(&Window), QStringLiteral("frmMain"));
    // The members are plain QObjects, which is why the class in the middle reads QObject. Without
    // a sender, as below, the path and the class drop out and the text stands alone.
    EXPECT_EQ(ExceptionMessage(&Tree, QStringLiteral("bad")),
              QStringLiteral(" /AppException=[frmMain.p1.panel_left.tree_detal; QObject; bad]"));
    EXPECT_EQ(ExceptionMessage(nullptr, QStringLiteral("bad")),
              QStringLiteral(" /AppException=[bad]"));
}

TEST_F(ObjectTree, ExceptionMessageNamesTheControlAroundQtsOwnParts) {
    QObject orphan;
    orphan.setObjectName(QStringLiteral("qt_alone"));
    // From a part with no name or a qt_ name the search climbs to the nearest parent named
    // otherwise: Unnamed passes Viewport and ends at Tree. The orphan has no parent to climb to,
    // so it is returned itself.
    const struct {
        const QObject *sender;
        const QObject *named;
    } cases[] = {
        {&Viewport, &Tree}, {&Unnamed, &Tree},  {&Tree, &Tree},
        {&orphan, &orphan}, {nullptr, nullptr},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NamedObject(c.sender), c.named);
    }
    EXPECT_EQ(ExceptionMessage(&Unnamed, QStringLiteral("bad")),
              QStringLiteral(" /AppException=[frmMain.p1.panel_left.tree_detal; QObject; bad]"));
}

TEST(ErrorLog, ExceptionTextOfAnyException) {
    EXPECT_EQ(ExceptionText(std::make_exception_ptr(std::runtime_error("no file"))),
              QStringLiteral("no file"));
    // An int carries no what(), so a fixed text takes its place.
    EXPECT_EQ(ExceptionText(std::make_exception_ptr(42)), QStringLiteral("unknown exception"));
}

// Where the program folder's log goes: beside the program when it can be
// written there, otherwise to the per-user data folder.
enum class EProgramFolder { Writable, LogIsAFile, ReadOnly };

struct RProgramLogCase {
    EProgramFolder Folder;
    // Also decides the other folder: the entry must be in one of the two and absent from the
    // other.
    bool InUserFolder;
};

void PrintTo(const RProgramLogCase &c, std::ostream *out) {
    *out << "program folder kind " << static_cast<int>(c.Folder);
}

class ProgramLog : public ::testing::TestWithParam<RProgramLogCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(program.isValid() && userData.isValid());
        savedDataHome = qgetenv("XDG_DATA_HOME");
        // On Linux the per-user data folder is taken from this variable. Pointing it at a
        // temporary folder before anything is logged keeps the tests out of the real one.
        qputenv("XDG_DATA_HOME", userData.path().toLocal8Bit());
    }
    void TearDown() override {
        // Runs after a skipped or failed test too. The owner needs the write permission back, or
        // the temporary folder could not be emptied when it is destroyed afterwards.
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A variable that was unset comes back empty, which the XDG rules treat the same way.
        qputenv("XDG_DATA_HOME", savedDataHome);
    }
    // Today's log file in the folder, empty when there is none.
    static QString TodaysLog(const QString &folder) {
        QFile file(QDir(folder).filePath(LogFileName(QDate::currentDate())));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir program;
    QTemporaryDir userData;
    QByteArray savedDataHome;
};

TEST_P(ProgramLog, GoesBesideTheProgramOrToTheUserFolder) {
    const RProgramLogCase &c = GetParam();
    const QString besideProgram = QDir(program.path()).filePath(QStringLiteral("log"));
    if (c.Folder == EProgramFolder::LogIsAFile) {
        QFile file(besideProgram);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (c.Folder == EProgramFolder::ReadOnly) {
        ASSERT_TRUE(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        // Permission bits do not bind a privileged user. If a folder can still be made here, the
        // read-only case cannot be set up, so it is skipped rather than failed.
        if (QDir(program.path()).mkdir(QStringLiteral("probe"))) {
            GTEST_SKIP() << "this user writes into read-only folders";
        }
    }
    ASSERT_TRUE(WriteProgramLog(program.path(), QStringLiteral("boom")));

    const QString inUserFolder = QDir(userData.path()).filePath(QStringLiteral("orvelo/log"));
    EXPECT_EQ(TodaysLog(inUserFolder).contains(QStringLiteral("boom")), c.InUserFolder);
    // With a file in the folder's place the log path below it cannot be opened, so TodaysLog gives
    // an empty text and the entry counts as absent.
    EXPECT_EQ(TodaysLog(besideProgram).contains(QStringLiteral("boom")), !c.InUserFolder);
    EXPECT_EQ(ToNativePath(UserLogFolder()), inUserFolder);
}

INSTANTIATE_TEST_SUITE_P(Folders, ProgramLog,
                         ::testing::Values(RProgramLogCase{EProgramFolder::Writable, false},
                                           RProgramLogCase{EProgramFolder::LogIsAFile, true},
                                           RProgramLogCase{EProgramFolder::ReadOnly, true}));

} // namespace
