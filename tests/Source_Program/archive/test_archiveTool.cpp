/*
 * Checks the archive command-line tool for packing, extracting, listing, checking and printing
 * members. Some tests start the built program and look at its exit code and output; others call
 * its functions directly with text streams that write into strings. The archives come either from
 * the writer or from hand-made bytes when they must be damaged. Across the tests 0 means success,
 * 1 a refused or failed task and 2 a call that was not understood.
 */
#include "archiveTool.h"

#include "archive_fixture.h"
#include "gPack.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <map>

namespace {

// Every file under a folder: relative path -> bytes.
std::map<QString, QByteArray> Contents(const QString &folder) {
    // The map is ordered by path, so two folders compare equal whatever order the directory walk
    // takes. Hidden and empty files count; empty folders do not appear.
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        contents[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return contents;
}

int RunTool(const QStringList &arguments, QByteArray *output = nullptr,
            QByteArray *errors = nullptr) {
    QProcess tool;
    // The arguments go to the program as a list without a shell, so a pattern such as *.txt
    // arrives unexpanded.
    tool.start(QStringLiteral(ARCHIVE_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(30000));
    if (output) {
        *output = tool.readAllStandardOutput();
    }
    if (errors) {
        *errors = tool.readAllStandardError();
    }
    return tool.exitCode();
}

class ArchiveToolTest : public ArchiveTest {
protected:
    // The strings stand before the streams that write into them, so they are constructed first and
    // destroyed last.
    QString Report;
    QString Errors;
    QTextStream Out{&Report};
    QTextStream Err{&Errors};
};

TEST_F(ArchiveToolTest, PackExtractRoundTrip) {
    WriteFile(QStringLiteral("src/struct_main.txt"), "[form]\r\ncaption=x\r\n");
    // The explicit length keeps the leading zero byte; without it the content would end before it
    // began.
    WriteFile(QStringLiteral("src/images/sub/logo.jpg"), QByteArray("\x00\xff\x5c jpeg", 8));
    WriteFile(QStringLiteral("src/html/страница.htm"), "<html></html>");
    WriteFile(QStringLiteral("src/empty"), QByteArray());
    const QString archive = Native(QStringLiteral("interface.dat"));
    ASSERT_EQ(RunTool({QStringLiteral("pack"), Native(QStringLiteral("src")), archive,
                       QStringLiteral("--scramble"), QStringLiteral("*.txt"),
                       QStringLiteral("--scramble"), QStringLiteral("images/*")}),
              0);
    ASSERT_EQ(RunTool({QStringLiteral("extract"), archive, Native(QStringLiteral("out"))}), 0);
    EXPECT_EQ(Contents(Native(QStringLiteral("out"))), Contents(Native(QStringLiteral("src"))));
    EXPECT_EQ(RunTool({QStringLiteral("check"), archive}), 0);

    ASSERT_TRUE(OpenArchive(archive));
    // The four files are the two texts and pictures' members as packed, the empty one included.
    ASSERT_EQ(DatPack().Members->size(), 4);
    const int logo = FindMember(QStringLiteral("images\\sub\\logo.jpg"));
    ASSERT_GE(logo, 0);
    EXPECT_EQ(DatPack().Members->at(logo).Scrambled, 1);
    EXPECT_EQ(DatPack().Members->at(FindMember(QStringLiteral("html\\страница.htm"))).Scrambled, 0);
}

// A folder given relative to the working folder packs the same members.
TEST_F(ArchiveToolTest, PackTakesAFolderRelativeToTheWorkingFolder) {
    WriteFile(QStringLiteral("src/data/const.txt"), "x=1\r\n");
    const QString previous = QDir::currentPath();
    // The working folder belongs to the whole process, so the previous one is restored at the end
    // for the tests that follow.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("./src")}) {
        EXPECT_EQ(PackFolder(folder, QStringLiteral("a.dat"), {}, Out, Err), 0)
            << folder.toStdString() << ": " << Errors.toStdString();
        ASSERT_TRUE(OpenArchive(Native(QStringLiteral("a.dat"))));
        EXPECT_GE(FindMember(QStringLiteral("data\\const.txt")), 0) << folder.toStdString();
    }
    QDir::setCurrent(previous);
}

TEST_F(ArchiveToolTest, PrintUsesTheProgramLookup) {
    WriteFile(QStringLiteral("src/a.txt"), "member");
    WriteFile(QStringLiteral("Loose/B.txt"), "disk");
    const QString archive = Native(QStringLiteral("interface.dat"));
    ASSERT_EQ(RunTool({QStringLiteral("pack"), Native(QStringLiteral("src")), archive}), 0);
    QByteArray output;
    // A.TXT finds the member a.txt, so letter case does not matter. The next call finds no such
    // member and falls back to Loose/B.txt on disk, beside the archive, again whatever the case.
    EXPECT_EQ(RunTool({QStringLiteral("print"), archive, QStringLiteral("A.TXT")}, &output), 0);
    EXPECT_EQ(output, "member");
    EXPECT_EQ(RunTool({QStringLiteral("print"), archive, QStringLiteral("loose\\b.txt")}, &output),
              0);
    EXPECT_EQ(output, "disk");
    EXPECT_EQ(RunTool({QStringLiteral("print"), archive, QStringLiteral("none.txt")}, &output), 1);
    // RunTool assigns the output anew on each call, so this is not left over from the call before.
    EXPECT_EQ(output, "");
    EXPECT_EQ(RunTool({QStringLiteral("bogus")}), 2);
}

TEST_F(ArchiveToolTest, PackRefusesNamesTheArchiveCannotHold) {
    // Two files that differ only in case need a file system that tells them apart. In the archive
    // the names would clash, because its lookup ignores case.
    WriteFile(QStringLiteral("case/Name.txt"), "1");
    WriteFile(QStringLiteral("case/name.TXT"), "2");
    EXPECT_EQ(
        PackFolder(Native(QStringLiteral("case")), Native(QStringLiteral("a.dat")), {}, Out, Err),
        1);
    EXPECT_TRUE(Errors.contains(QStringLiteral("letter case")));

    // The member name would have 130 + 1 + 130 = 261 characters, more than a one-byte length can
    // hold, while each part alone is short enough for usual file systems.
    WriteFile(QStringLiteral("long/") + QString(130, u'n') + u'/' + QString(130, u'n'), "1");
    EXPECT_EQ(
        PackFolder(Native(QStringLiteral("long")), Native(QStringLiteral("a.dat")), {}, Out, Err),
        1);
    // Cyrillic names pass the round trip above, but this character has no place in the archive's
    // names.
    WriteFile(QStringLiteral("wide/\u4E2D.txt"), "1");
    EXPECT_EQ(
        PackFolder(Native(QStringLiteral("wide")), Native(QStringLiteral("a.dat")), {}, Out, Err),
        1);
    // Holds for all three refusals, since they share the target name: none of them may leave an
    // archive behind.
    EXPECT_FALSE(QFile::exists(Native(QStringLiteral("a.dat"))));
}

TEST_F(ArchiveToolTest, ExtractRefusesNamesThatLeaveTheFolder) {
    const QString archive = WritePack({
        {QStringLiteral("..\\evil.txt"), "x", false},
        {QStringLiteral("\\rooted.txt"), "x", false},
        {QStringLiteral("c:\\drive.txt"), "x", false},
        {QStringLiteral("ok\\fine.txt"), "fine", false},
    });
    // One refused name is enough for exit code 1, yet the remaining members are still extracted,
    // as the next check shows.
    EXPECT_EQ(ExtractArchive(archive, Native(QStringLiteral("out")), {}, Out, Err), 1);
    EXPECT_EQ(Contents(Native(QStringLiteral("out"))),
              (std::map<QString, QByteArray>{{QStringLiteral("ok/fine.txt"), "fine"}}));
    // This is where "..\evil.txt" would land, one level above the target folder.
    EXPECT_FALSE(QFile::exists(Native(QStringLiteral("evil.txt"))));
    EXPECT_EQ(ExtractArchive(archive, Native(QStringLiteral("one")), {QStringLiteral("missing")},
                             Out, Err),
              1);
}

// Links already in the target never carry a member out of it: a linked
// folder, a link in place of the file, a link that leads nowhere yet.
TEST_F(ArchiveToolTest, ExtractRefusesLinksInTheTargetThatLeadOutside) {
    const QString archive = WritePack({
        {QStringLiteral("link\\through.txt"), "x", false},
        {QStringLiteral("file.txt"), "x", false},
        {QStringLiteral("dangling\\made.txt"), "x", false},
        {QStringLiteral("inside\\kept.txt"), "kept", false},
    });
    const QString out = Native(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(Native(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/real")));
    ASSERT_TRUE(QFile::link(Native(QStringLiteral("elsewhere")), out + QStringLiteral("/link")));
    // The file behind this link does not exist, so opening the link for writing would create it
    // outside the target.
    ASSERT_TRUE(QFile::link(Native(QStringLiteral("elsewhere/file.txt")),
                            out + QStringLiteral("/file.txt")));
    ASSERT_TRUE(
        QFile::link(Native(QStringLiteral("elsewhere/new")), out + QStringLiteral("/dangling")));
    // A link is not refused merely for being one: this one ends inside the target, so kept.txt is
    // written through it into "real".
    ASSERT_TRUE(QFile::link(out + QStringLiteral("/real"), out + QStringLiteral("/inside")));
    EXPECT_EQ(ExtractArchive(archive, out, {}, Out, Err), 1);
    EXPECT_TRUE(Contents(Native(QStringLiteral("elsewhere"))).empty()) << Errors.toStdString();
    EXPECT_EQ(Contents(out + QStringLiteral("/real")),
              (std::map<QString, QByteArray>{{QStringLiteral("kept.txt"), "kept"}}));
}

TEST_F(ArchiveToolTest, CheckReportsDamage) {
    const QByteArray body("0123");
    struct RCase {
        const char *what;
        QByteArray bytes;
        int result;
    };
    // The sound case has a 15-byte header, 4 bytes of body and the table at 19, and the others
    // each spoil one thing. The truncated table keeps 6 of the entry's 11 bytes. The 2 GiB member
    // ends at 0x7fffffff + 15, beyond a signed 32-bit number, so the range check must not
    // overflow. An empty file counts as sound.
    const std::vector<RCase> cases = {
        {"sound", RawArchive(19, body + RawEntry("a", 4, 15, 0)), 0},
        {"empty file", QByteArray(), 0},
        {"wrong signature", QByteArray("XYZ") + QByteArray(20, '\0'), 1},
        {"10 bytes", QByteArray("BMA\0\0\0\0\0\0\0", 10), 1},
        {"table past the end", RawArchive(500, body + RawEntry("a", 4, 15, 0)), 1},
        {"truncated table", RawArchive(19, body + RawEntry("a", 4, 15, 0).left(6)), 1},
        {"member past the end", RawArchive(19, body + RawEntry("a", 40, 15, 0)), 1},
        {"2 GiB member", RawArchive(19, body + RawEntry("a", 0x7fffffff, 15, 0)), 1},
        {"negative offset", RawArchive(19, body + RawEntry("a", 1, -1, 0)), 1},
        {"capitals warn only", RawArchive(19, body + RawEntry("A", 4, 15, 0)), 0},
    };
    for (const RCase &c : cases) {
        WriteFile(QStringLiteral("check.dat"), c.bytes);
        EXPECT_EQ(CheckArchive(Native(QStringLiteral("check.dat")), Out, Err), c.result) << c.what;
    }
    // Comes from the member named "A": the lookup uses small letters, so such a name is reported
    // as unreachable but is no error.
    EXPECT_TRUE(Report.contains(QStringLiteral("never finds")));
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

TEST_F(ArchiveToolTest, ListShowsSizesAndFlags) {
    const QString archive = WritePack({{QStringLiteral("a.txt"), "abc", true}});
    EXPECT_EQ(ListArchive(archive, Out, Err), 0);
    Out.flush();
    EXPECT_TRUE(Report.contains(QStringLiteral("scrambled  a.txt")));
    // The member is 3 bytes long and starts at 15, right behind the header. simplified() folds the
    // column padding into single spaces.
    EXPECT_TRUE(Report.simplified().startsWith(QStringLiteral("3 15 scrambled a.txt")));
    EXPECT_EQ(ListArchive(Native(QStringLiteral("none.dat")), Out, Err), 1);
}

// Asked for, the usage goes to standard output with success; after a call
// the tool does not understand, to standard error with exit code 2.
TEST(ArchiveToolCommandLine, AnswersHelpAndWrongCallsWithTheUsage) {
    const struct {
        QStringList arguments;
        int exitCode;
        bool usageOut;
    } cases[] = {
        {{"--help"}, 0, true}, {{"-h"}, 0, true},
        {{}, 2, false},        {{"--bogus"}, 2, false},
        {{"list"}, 2, false},  {{"pack", "a", "b", "--level", "9"}, 2, false},
    };
    const QByteArray usage = "usage:\n  orvelo-archive pack ";
    for (const auto &c : cases) {
        QByteArray output;
        QByteArray errors;
        EXPECT_EQ(RunTool(c.arguments, &output, &errors), c.exitCode)
            << c.arguments.join(u' ').toStdString();
        // Both streams are compared with the same flag, so the usage has to appear on exactly one
        // of them.
        EXPECT_EQ(output.startsWith(usage), c.usageOut) << output.toStdString();
        EXPECT_EQ(errors.startsWith(usage), !c.usageOut) << errors.toStdString();
    }
}

TEST(ArchiveToolPatterns, Matches) {
    EXPECT_TRUE(MatchesPattern(QStringLiteral("struct_main.txt"), QStringLiteral("STRUCT_*.txt")));
    // A slash in the pattern also stands for the backslash that member names use.
    EXPECT_TRUE(MatchesPattern(QStringLiteral("images\\a.jpg"), QStringLiteral("images/*")));
    // A star runs across folder separators, so one pattern covers all depths.
    EXPECT_TRUE(MatchesPattern(QStringLiteral("images\\sub\\a.jpg"), QStringLiteral("*.jpg")));
    EXPECT_TRUE(MatchesPattern(QStringLiteral("a1"), QStringLiteral("a?")));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("a12"), QStringLiteral("a?")));
    EXPECT_FALSE(MatchesPattern(QStringLiteral("main.txt"), QStringLiteral("struct_*")));
    EXPECT_TRUE(MatchesPattern(QString(40, u'a'), QStringLiteral("*a*a*a*a*a*a*a*a*a")));
    // Cannot match, as the name has no b. A matcher that tried every placement of the eight a's
    // among 40 would go through about 77 million, so this also guards the running time.
    EXPECT_FALSE(MatchesPattern(QString(40, u'a'), QStringLiteral("*a*a*a*a*a*a*a*a*b")));
    // Stars may match nothing: the second of the pair and the one at the end are both empty here.
    EXPECT_TRUE(MatchesPattern(QStringLiteral("ab"), QStringLiteral("a**b*")));
    // The pattern has to cover the whole name; the c left over after "*b" makes it fail.
    EXPECT_FALSE(MatchesPattern(QStringLiteral("abc"), QStringLiteral("*b")));
}

} // namespace
