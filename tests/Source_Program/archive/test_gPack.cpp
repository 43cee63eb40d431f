/*
 * Exercises the resource archive through its public functions: a file is written, OpenArchive
 * loads its table into the state behind DatPack(), and FindMember, OpenMember, ReadMember and the
 * LoadArchive functions answer from that state. One archive is open at a time, so a test opens its
 * own before it reads. A name that is not in the archive is looked up on disk under the archive
 * folder, and only if that fails too does a message reach the fixture's Catcher. RawEntry and
 * RawArchive build tables from given numbers, for layouts such as negative offsets or cut entries.
 */
#include "gPack.h"

#include "archive_fixture.h"
#include "cp1251codec.h"
#include "gPackUtils.h"
#include "skUtils.h"
#include "uUtils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <vector>

namespace {

// The text ends in a line break, so the name appended to it stands on a second line of the
// message.
const QString kNotFound = QStringLiteral("Не найден файл \r\n");

// Takes the whole buffer whatever its read position, and returns it by value, so the bytes outlive
// the opened member. A name found nowhere also adds a message to Catcher.
QByteArray Read(const QString &name) {
    return OpenMember(name)->data();
}

// Encodes a 3 x 2 picture in memory. The unequal sides let a size check notice swapped width and
// height, and a size is all that can be compared exactly after JPEG, which does not keep pixel
// values.
QByteArray ImageBytes(const char *format) {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The name asked for is lower-cased, the stored one is compared as it stands. "STRUCT_Main.txt"
// therefore finds entry 0, while "Capital.txt" is searched as "capital.txt" and cannot match its
// own entry, although that entry is counted among the three. The Cyrillic name shows that the
// lower-casing covers more than ASCII.
TEST_F(ArchiveTest, MembersAreFoundByLowerCasedName) {
    ASSERT_TRUE(OpenArchive(WritePack({
        {QStringLiteral("struct_main.txt"), "main", false},
        {QStringLiteral("images\\логотип.jpg"), "logo", false},
        {QStringLiteral("Capital.txt"), "never", false},
    })));
    EXPECT_EQ(DatPack().Members->size(), 3);
    EXPECT_EQ(FindMember(QStringLiteral("STRUCT_Main.txt")), 0);
    EXPECT_EQ(FindMember(QStringLiteral("Images\\ЛОГОТИП.jpg")), 1);
    EXPECT_EQ(FindMember(QStringLiteral("Capital.txt")), -1);
    EXPECT_EQ(FindMember(QStringLiteral("images/логотип.jpg")), -1);
    EXPECT_EQ(Read(QStringLiteral("Struct_Main.TXT")), "main");
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// Both "const" entries stay in the table, at 0 and 2; the look-up must return the higher index,
// and the bytes must come from that same entry.
TEST_F(ArchiveTest, LaterEntryOfTheSameNameWins) {
    ASSERT_TRUE(OpenArchive(WritePack({
        {QStringLiteral("const"), "first", false},
        {QStringLiteral("other"), "x", false},
        {QStringLiteral("const"), "second", false},
    })));
    EXPECT_EQ(FindMember(QStringLiteral("const")), 2);
    EXPECT_EQ(Read(QStringLiteral("const")), "second");
}

TEST_F(ArchiveTest, ScrambledMembersComeBackClear) {
    // The length is passed because the text holds a zero byte, which would otherwise end it after
    // "clear ". It is 14 bytes: 6 + 1 + 1 + 6.
    const QByteArray clear("clear \x00\xff bytes", 14);
    QByteArray stored = clear;
    for (char &b : stored) {
        b = char(std::uint8_t(b) ^ kScrambleKey);
    }
    // Flag 1 unscrambles; any other flag returns the bytes as stored.
    const QByteArray body = clear + stored + stored;
    // Data starts right after the 15-byte header, so three 14-byte blocks lie at 15, 29 and 43,
    // and the table follows at 15 + 42 = 57.
    const QByteArray table =
        RawEntry("plain", 14, 15, 0) + RawEntry("one", 14, 29, 1) + RawEntry("two", 14, 43, 2);
    WriteFile(QStringLiteral("raw.dat"), RawArchive(15 + body.size(), body + table));
    ASSERT_TRUE(OpenArchive(Native(QStringLiteral("raw.dat"))));
    EXPECT_EQ(Read(QStringLiteral("plain")), clear);
    EXPECT_EQ(Read(QStringLiteral("one")), clear);
    EXPECT_EQ(Read(QStringLiteral("two")), stored);

    // The writer scrambles the same way.
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("s"), clear, true}})));
    EXPECT_EQ(Read(QStringLiteral("s")), clear);
}

// A stored member of no bytes counts as found: it must neither fall through to the disk nor be
// reported as missing.
TEST_F(ArchiveTest, EmptyMemberIsEmptyWithoutMessage) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("empty"), QByteArray(), false}})));
    const auto pack = OpenMember(QStringLiteral("empty"));
    EXPECT_EQ(pack->size(), 0);
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// Loading fills the buffer by writing to it, so the position has to be back at 0 before the caller
// gets it; otherwise readAll would return nothing.
TEST_F(ArchiveTest, PackIsReadableFromTheStart) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("a"), "abc", false}})));
    const auto pack = OpenMember(QStringLiteral("a"));
    EXPECT_EQ(pack->pos(), 0);
    EXPECT_EQ(pack->readAll(), "abc");
}

// A file of 0 bytes is a valid archive without members, unlike a file that has a header but an
// empty table, which is refused. Members is then an empty list and not null, and look-ups go on to
// the disk.
TEST_F(ArchiveTest, ZeroLengthArchiveOpensAndFallsThroughToDisk) {
    WriteFile(QStringLiteral("interface.dat"), QByteArray());
    WriteFile(QStringLiteral("page.htm"), "disk");
    ASSERT_TRUE(OpenArchive(Native(QStringLiteral("interface.dat"))));
    EXPECT_TRUE(DatPack().Members->isEmpty());
    EXPECT_EQ(Read(QStringLiteral("page.htm")), "disk");
    // An archive written without members is such a file.
    ASSERT_TRUE(OpenArchive(WritePack({}, QStringLiteral("none.dat"))));
    EXPECT_EQ(QFile(Native(QStringLiteral("none.dat"))).size(), 0);
}

// The archive holds only b.jpg, so both spellings of a.jpg miss there and are read from the folder
// the archive lies in.
TEST_F(ArchiveTest, DiskFallbackUnderTheArchiveFolder) {
    WriteFile(QStringLiteral("images/a.jpg"), "disk a");
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("images\\b.jpg"), "member b", false}})));
    EXPECT_EQ(DatPack().ArchiveFolder, ProgramPath(QString()) + u'\\');
    // "/" is not turned into "\" before the archive look-up, but the disk finds it.
    EXPECT_EQ(Read(QStringLiteral("images\\a.jpg")), "disk a");
    EXPECT_EQ(Read(QStringLiteral("images/a.jpg")), "disk a");
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// The folder and the file name are both stored in mixed case, so the look-up has to ignore case in
// each part of the path, also on file systems that tell case apart.
TEST_F(ArchiveTest, DiskFallbackIgnoresLetterCase) {
    WriteFile(QStringLiteral("Images/Logo.JPG"), "mixed case");
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("x"), "x", false}})));
    EXPECT_EQ(Read(QStringLiteral("images\\logo.jpg")), "mixed case");
    EXPECT_EQ(Read(QStringLiteral("IMAGES\\LOGO.jpg")), "mixed case");
}

// A full path becomes a member name by cutting as many characters as ArchiveFolder has. The folder
// ends in a backslash, so what is left starts with the member's own path.
TEST_F(ArchiveTest, FullPathsLoseTheArchiveFolderLength) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("images\\a.jpg"), "member", false}})));
    const QString folder = DatPack().ArchiveFolder;
    EXPECT_EQ(Read(folder + QStringLiteral("images\\a.jpg")), "member");
    EXPECT_TRUE(ResourceExists(folder + QStringLiteral("Images\\A.jpg")));
    // The dropped characters are not compared with the folder.
    const QString elsewhere = QStringLiteral("Q:") + QString(folder.size() - 2, u'y');
    EXPECT_EQ(Read(elsewhere + QStringLiteral("images\\a.jpg")), "member");

    // Only the folder text is replaced; the archive stays open. Both prefixes below are 8
    // characters long, like "C:\Prog\", so both leave "images\a.jpg".
    DatPack().ArchiveFolder = QStringLiteral("C:\\Prog\\");
    EXPECT_EQ(Read(QStringLiteral("C:\\Prog\\images\\a.jpg")), "member");
    EXPECT_EQ(Read(QStringLiteral("D:\\Othr\\images\\a.jpg")), "member");
}

TEST_F(ArchiveTest, MissingResourceShowsOneMessageAndLeavesTheTarget) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("x"), "x", false}})));
    QBuffer target;
    // QBuffer accepts setData only while it is closed, so the contents are set before opening.
    target.setData("kept");
    target.open(QIODevice::ReadWrite);
    ReadMember(target, QStringLiteral("Missing\\File.txt"));
    EXPECT_EQ(target.data(), "kept");
    // The whole list is compared, so a second message would fail here. The name is shown in the
    // case the caller used, not lower-cased.
    EXPECT_EQ(Catcher.Messages, QStringList{kNotFound + QStringLiteral("Missing\\File.txt")});

    Catcher.Messages.clear();
    // The list and the text loader report one message each and then return something empty instead
    // of throwing.
    EXPECT_TRUE(LoadArchiveList(QStringLiteral("gone.txt")).isEmpty());
    EXPECT_EQ(LoadArchiveText(QStringLiteral("gone.txt")), u"");
    EXPECT_EQ(Catcher.Messages.size(), 2);

    Catcher.Messages.clear();
    // An empty name is not a missing resource: nothing is looked up that could be reported.
    ReadMember(target, QString());
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// A failed open still sets ArchiveFolder, here to the program's own folder, so that later look-ups
// have a place on disk to search. FindMember must cope with no table being loaded.
TEST_F(ArchiveTest, MissingArchiveFallsBackSilently) {
    EXPECT_FALSE(OpenArchive(Native(QStringLiteral("absent.dat"))));
    EXPECT_EQ(DatPack().ArchiveFolder, GetExeFolder());
    EXPECT_EQ(FindMember(QStringLiteral("x")), -1);
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

TEST_F(ArchiveTest, OpeningAnotherArchiveClosesTheFirst) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("one"), "1", false}}, "one.dat")));
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("two"), "2", false}}, "two.dat")));
    EXPECT_EQ(FindMember(QStringLiteral("one")), -1);
    EXPECT_EQ(FindMember(QStringLiteral("two")), 0);
    EXPECT_EQ(DatPack().ArchiveName, Native(QStringLiteral("two.dat")));
    // Closing drops the stream, the table and the archive name but keeps ArchiveFolder, so files
    // on disk can still be found afterwards.
    CloseArchive();
    EXPECT_FALSE(DatPack().ArchiveStream);
    EXPECT_FALSE(DatPack().Members);
    EXPECT_EQ(DatPack().ArchiveName, u"");
    EXPECT_EQ(DatPack().ArchiveFolder, ProgramPath(QString()) + u'\\');
    CloseArchive(); // harmless twice
}

TEST_F(ArchiveTest, WrongSignatureIsReportedAndCloses) {
    // With 3 + 40 = 43 bytes the file is longer than the 15-byte header, so the signature alone
    // decides the outcome.
    WriteFile(QStringLiteral("bad.dat"), QByteArray("XMA") + QByteArray(40, '\0'));
    EXPECT_FALSE(OpenArchive(Native(QStringLiteral("bad.dat"))));
    EXPECT_EQ(Catcher.Messages, QStringList{QStringLiteral("Неверная сигнатура архива")});
    EXPECT_FALSE(DatPack().Members);
    EXPECT_EQ(DatPack().ArchiveName, u"");
}

// Damage behind a correct signature makes OpenArchive return false without a message, in contrast
// to a wrong signature. The table is taken whole or not at all: in the last case the first entry
// is intact, yet Members must end up null.
TEST_F(ArchiveTest, DamagedArchivesFailToOpenWithoutMessage) {
    const QByteArray body("data");
    const QByteArray entry = RawEntry("a", 4, 15, 0);
    struct RCase {
        const char *what;
        QByteArray bytes;
    };
    // The intact layout is 15 header bytes, 4 data bytes and the table at 19; each case breaks one
    // part of it. 0x80000000 is the smallest negative number when read as a signed 32-bit value.
    // In the long-name case the length byte claims 255 characters and 3 follow; its literal is
    // split because "abc" are hex digits and would otherwise belong to the \xff escape.
    const std::vector<RCase> cases = {
        {"10-byte file", QByteArray("BMA\0\0\0\0\x0f\0\0", 10)},
        {"header only, empty table", RawArchive(15, QByteArray())},
        {"empty table after data", RawArchive(19, body)},
        {"table offset past the end", RawArchive(1000, body + entry)},
        {"table offset negative in 32 bits", RawArchive(0x80000000u, body + entry)},
        {"truncated entry", RawArchive(19, body + entry.left(entry.size() - 1))},
        {"name longer than the table", RawArchive(19, body + QByteArray("\xff"
                                                                        "abc"))},
        {"second entry truncated", RawArchive(19, body + entry + entry.left(5))},
    };
    for (const RCase &c : cases) {
        WriteFile(QStringLiteral("damaged.dat"), c.bytes);
        EXPECT_FALSE(OpenArchive(Native(QStringLiteral("damaged.dat")))) << c.what;
        EXPECT_FALSE(DatPack().Members) << c.what;
    }
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// The low 32 bits hold 19 = 15 + 4, the true place of the table, and the high half holds 7.
// Reading goes by the low half, while DatPack().TableOffset keeps the full 64-bit value.
TEST_F(ArchiveTest, OnlyTheLowTableOffsetBitsCount) {
    const QByteArray body("data");
    WriteFile(QStringLiteral("high.dat"),
              RawArchive((std::uint64_t(7) << 32) | 19, body + RawEntry("a", 4, 15, 0)));
    ASSERT_TRUE(OpenArchive(Native(QStringLiteral("high.dat"))));
    EXPECT_EQ(Read(QStringLiteral("a")), "data");
    EXPECT_EQ(DatPack().TableOffset, (std::uint64_t(7) << 32) | 19);
}

// The sizes and offsets in the table are not checked when the archive opens, only when a member is
// read, and reading stops at the end of the file. A negative offset or size yields no bytes. For
// "huge", offset plus size exceeds the signed 32-bit range, so an end computed in 32 bits would
// wrap; its flag 1 also takes the empty result through unscrambling.
TEST_F(ArchiveTest, MembersOutsideTheFileGiveOnlyTheBytesThatExist) {
    const QByteArray body("0123456789");
    const QByteArray table = RawEntry("tail", 0x7fffffff, 20, 0) + RawEntry("past", 5, 100000, 0) +
                             RawEntry("negoff", 5, -4, 0) + RawEntry("negsize", -5, 15, 0) +
                             RawEntry("huge", 0x7fffffff, 0x7ffffff0, 1);
    const QByteArray bytes = RawArchive(15 + body.size(), body + table);
    WriteFile(QStringLiteral("outside.dat"), bytes);
    ASSERT_TRUE(OpenArchive(Native(QStringLiteral("outside.dat"))));
    // From offset 20 to the end of the file: five data bytes and the table.
    EXPECT_EQ(Read(QStringLiteral("tail")), bytes.mid(20));
    EXPECT_EQ(Read(QStringLiteral("past")), QByteArray());
    EXPECT_EQ(Read(QStringLiteral("negoff")), QByteArray());
    EXPECT_EQ(Read(QStringLiteral("negsize")), QByteArray());
    EXPECT_EQ(Read(QStringLiteral("huge")), QByteArray());
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

TEST_F(ArchiveTest, TextAndListsEndEveryLineWithCrLf) {
    ASSERT_TRUE(OpenArchive(WritePack({
        {QStringLiteral("two.txt"), "first\nsecond", false},
        {QStringLiteral("cp.txt"), ToCp1251(QStringLiteral("Фильтр\r\nМасло\r\n")), false},
    })));
    // A lone line feed becomes CR LF and the last line gains one too. In the list below, the final
    // line break of cp.txt must not produce a third, empty string.
    EXPECT_EQ(LoadArchiveText(QStringLiteral("two.txt")), u"first\r\nsecond\r\n");
    EXPECT_EQ(LoadArchiveList(QStringLiteral("cp.txt")),
              (QStringList{QStringLiteral("Фильтр"), QStringLiteral("Масло")}));
}

// The extension, in any case, selects the decoder. An unsupported extension or undecodable bytes
// throw EPictureError without a message, because the member itself was found. The JPEG is stored
// scrambled, so it decodes only if unscrambling comes first.
TEST_F(ArchiveTest, PicturesByExtension) {
    ASSERT_TRUE(OpenArchive(WritePack({
        {QStringLiteral("logo.bmp"), ImageBytes("BMP"), false},
        {QStringLiteral("photo.jpg"), ImageBytes("JPG"), true},
        {QStringLiteral("logo.gif"), QByteArray("GIF89a\x03\0\x02\0", 10), false},
        {QStringLiteral("broken.bmp"), QByteArray("BM garbage"), false},
    })));
    EXPECT_EQ(LoadArchivePicture(QStringLiteral("logo.BMP")).size(), QSize(3, 2));
    EXPECT_EQ(LoadArchivePicture(QStringLiteral("photo.jpg")).size(), QSize(3, 2));
    EXPECT_THROW(LoadArchivePicture(QStringLiteral("logo.gif")), EPictureError);
    EXPECT_THROW(LoadArchivePicture(QStringLiteral("broken.bmp")), EPictureError);
    EXPECT_TRUE(Catcher.Messages.isEmpty());

    // Missing pictures differ by format: a bitmap gives a null image, a JPEG throws. Both show the
    // message first, hence two in total.
    EXPECT_TRUE(LoadArchivePicture(QStringLiteral("missing.bmp")).isNull());
    EXPECT_THROW(LoadArchivePicture(QStringLiteral("missing.jpg")), EPictureError);
    EXPECT_EQ(Catcher.Messages.size(), 2);
}

TEST_F(ArchiveTest, ResourceExists) {
    ASSERT_TRUE(OpenArchive(WritePack({{QStringLiteral("member.txt"), "m", false}})));
    WriteFile(QStringLiteral("loose.txt"), "l");
    EXPECT_TRUE(ResourceExists(QStringLiteral("MEMBER.txt")));
    EXPECT_FALSE(ResourceExists(QString()));
    EXPECT_FALSE(ResourceExists(QStringLiteral("nothing.txt")));
    // A full path to a file on disk counts as existing even though the archive has no such member.
    EXPECT_TRUE(ResourceExists(ProgramPath(QStringLiteral("loose.txt"))));
    // Relative names go to the program folder, not the archive folder.
    EXPECT_FALSE(ResourceExists(QStringLiteral("loose.txt")));

    // The process id in the folder name keeps test programs running at the same time out of each
    // other's way, since this folder lies beside the executable and not in the fixture's own
    // folder.
    const QString sub = QStringLiteral("archive_test_%1").arg(QCoreApplication::applicationPid());
    const QString exeFolder = ToNativePath(GetExeFolder());
    ASSERT_TRUE(QDir(exeFolder).mkpath(sub));
    QFile file(exeFolder + sub + QStringLiteral("/Exe.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A leading backslash is accepted, and letter case is ignored here as well.
    EXPECT_TRUE(ResourceExists(u'\\' + sub + QStringLiteral("\\exe.txt")));
    EXPECT_TRUE(ResourceExists(sub + QStringLiteral("\\Exe.txt")));
    QDir(exeFolder + sub).removeRecursively();
    EXPECT_TRUE(Catcher.Messages.isEmpty());
}

// The folder is 8 characters long. Longer names lose their first 8 characters whatever these are;
// "a.txt" with 5 and "C:\a" with 4 stay whole. An empty folder cuts nothing.
TEST(PackUtils, StripFolderPrefix) {
    const QString folder = QStringLiteral("C:\\Prog\\");
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("C:\\Prog\\a.txt"), folder), u"a.txt");
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("D:\\Xxxx\\a.txt"), folder), u"a.txt");
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("a.txt"), folder), u"a.txt");
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("C:\\a"), folder), u"C:\\a"); // shorter
    EXPECT_EQ(StripFolderPrefix(QStringLiteral("C:\\a"), QString()), u"C:\\a");
}

// Copying starts at the source's current position and replaces the target's contents, leaving the
// target at 0. From 4, three bytes give "456"; the next call goes on at 7 and gets the remaining
// "789".
TEST(PackUtils, CopyStreamBytesNeverReadsPastTheEnd) {
    QBuffer source;
    source.setData("0123456789");
    source.open(QIODevice::ReadOnly);
    QBuffer target;
    source.seek(4);
    CopyStreamBytes(source, target, 3);
    EXPECT_EQ(target.data(), "456");
    EXPECT_EQ(target.pos(), 0);
    // The low 32 bits of this count are all zero, so a count cut to 32 bits would copy nothing
    // instead of the rest. The negative count further down empties the target.
    CopyStreamBytes(source, target, std::int64_t(1) << 40);
    EXPECT_EQ(target.data(), "789");
    CopyStreamBytes(source, target, -1);
    EXPECT_EQ(target.data(), "");
}

// A name is limited to 255 bytes in the code page. 256 letters are refused, as is a character the
// code page lacks, while 255 Cyrillic letters fit because each takes one byte. A refused call must
// leave no file behind.
TEST_F(ArchiveTest, WriterRefusesNamesItCannotStore) {
    QString error;
    EXPECT_FALSE(
        WriteArchive(Native(QStringLiteral("x.dat")), {{QString(256, u'a'), "x", false}}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteArchive(Native(QStringLiteral("x.dat")),
                              {{QStringLiteral("\u4E2D.txt"), "x", false}}, &error));
    EXPECT_FALSE(QFile::exists(Native(QStringLiteral("x.dat"))));
    EXPECT_TRUE(
        WriteArchive(Native(QStringLiteral("x.dat")), {{QString(255, u'я'), "x", false}}, &error));
}

} // namespace
