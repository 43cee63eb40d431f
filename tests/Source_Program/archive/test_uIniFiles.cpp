/*
 * Checks how TPakIniFile turns a text stored in the archive into sections and lines and answers
 * queries from them. The fixture opens an archive first, because the constructor and LoadFromPack
 * read their text from whichever archive is open; LoadFromBytes takes the bytes directly. Queries
 * ignore letter case, and a repeated section name is answered from its last occurrence. The
 * expected values follow from the one sample text below, so a change to it affects several tests.
 */
#include "uIniFiles.h"

#include "archive_fixture.h"
#include "cp1251codec.h"
#include "gPack.h"

namespace {

// Holds one example of each parsing rule: a key before any header, spaces inside a header and
// around "=", a second "=" and a semicolon within a value, a line without "=", an unclosed
// bracket, an empty value, and a section and a key that occur twice. The literal is UTF-8 and has
// to be converted to the code page before it is stored.
const char kDescription[] = "; comment before everything\n"
                            "lost=before the first header\n"
                            "[ form ]\n"
                            "  Caption  =   Главное окно  \n"
                            "action=menu_show*pop=1 ; not a comment\n"
                            "; a comment line\n"
                            "bare line without equals\n"
                            "[not a header\n"
                            "empty=\n"
                            "[buttons]\n"
                            "b1=first\n"
                            "[FORM]\n"
                            "caption=Later\n"
                            "color=#FFFFFF\n"
                            "color=#000000\n";

class PakIniFileTest : public ArchiveTest {
protected:
    void SetUp() override {
        // If this assertion fails, GoogleTest skips the test body, so no test reads from an
        // archive that did not open.
        ASSERT_TRUE(OpenArchive(WritePack({
            {QStringLiteral("struct_test.txt"), ToCp1251(QString::fromUtf8(kDescription)), false},
            {QStringLiteral("other.txt"), "[only]\nkey=value", false},
            {QStringLiteral("empty.txt"), QByteArray(), false},
        })));
    }
};

// The list is cleared before it is filled, so "stale" disappears. Names lose the spaces inside the
// brackets but keep their case, and "FORM" is listed although it repeats "form".
TEST_F(PakIniFileTest, SectionsInTextOrderWithRepeats) {
    const TPakIniFile ini(QStringLiteral("struct_test.txt"));
    QStringList sections = {QStringLiteral("stale")};
    ini.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{"form", "buttons", "FORM"}));
}

TEST_F(PakIniFileTest, ReadStringTrimsAndIgnoresCase) {
    const TPakIniFile ini(QStringLiteral("struct_test.txt"));
    const QString none = QStringLiteral("default");
    // The later of two sections named alike answers, and within it the later line.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Form"), QStringLiteral("CAPTION"), none), u"Later");
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("color"), none), u"#000000");
    // "action" stands only in the first form section. The later one hides that section entirely;
    // the two are not merged, so the default comes back.
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("action"), none), none);
    EXPECT_EQ(ini.ReadString(QStringLiteral("buttons"), QStringLiteral("B1"), none), u"first");
    EXPECT_EQ(ini.ReadString(QStringLiteral("nowhere"), QStringLiteral("b1"), none), none);
    EXPECT_EQ(ini.ReadString(QStringLiteral("buttons"), QStringLiteral("lost"), none), none);
}

// Names come from the later section alone, and a repeated key is listed as often as it occurs.
TEST_F(PakIniFileTest, EarlierSectionOfTheSameNameIsHidden) {
    const TPakIniFile ini(QStringLiteral("struct_test.txt"));
    QStringList names;
    ini.ReadSection(QStringLiteral("form"), names);
    EXPECT_EQ(names, (QStringList{"caption", "color", "color"}));
}

TEST_F(PakIniFileTest, LinesAreStoredTrimmedAndWhole) {
    TPakIniFile ini(QStringLiteral("struct_test.txt"));
    // Make the first "form" section the only one of its name.
    ini.LoadFromBytes(
        ToCp1251(QString::fromUtf8(kDescription).section(QStringLiteral("[FORM]"), 0, 0)));
    QStringList values;
    ini.ReadSectionValues(QStringLiteral("FORM"), values);
    // Spaces around the first "=" are gone, the comment line is dropped, and a semicolon inside a
    // value stays. The unclosed "[not a header" is kept as an ordinary line of the section.
    EXPECT_EQ(values, (QStringList{QStringLiteral("Caption=Главное окно"),
                                   QStringLiteral("action=menu_show*pop=1 ; not a comment"),
                                   QStringLiteral("bare line without equals"),
                                   QStringLiteral("[not a header"), QStringLiteral("empty=")}));
    QStringList names;
    ini.ReadSection(QStringLiteral("form"), names);
    // A line without "=" contributes an empty name, so the names stay index for index in step with
    // the values above.
    EXPECT_EQ(names, (QStringList{"Caption", "action", "", "", "empty"}));
    const QString none = QStringLiteral("default");
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("caption"), none),
              QStringLiteral("Главное окно"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("action"), none),
              u"menu_show*pop=1 ; not a comment");
    // A key present with nothing after "=" gives the empty string, not the default; a line without
    // "=" counts as no key and does give the default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("empty"), none), u"");
    EXPECT_EQ(
        ini.ReadString(QStringLiteral("form"), QStringLiteral("bare line without equals"), none),
        none);
}

// The caller's list is emptied even if the section does not exist, so results of an earlier call
// cannot be mistaken for this one's.
TEST_F(PakIniFileTest, AbsentSectionsLeaveListsEmpty) {
    const TPakIniFile ini(QStringLiteral("struct_test.txt"));
    QStringList list = {QStringLiteral("stale")};
    ini.ReadSection(QStringLiteral("nowhere"), list);
    EXPECT_TRUE(list.isEmpty());
    list = QStringList{QStringLiteral("stale")};
    ini.ReadSectionValues(QStringLiteral("nowhere"), list);
    EXPECT_TRUE(list.isEmpty());
}

// Loading again discards the earlier sections instead of adding to them: "form" from the first
// text no longer answers.
TEST_F(PakIniFileTest, ReloadReplacesEverything) {
    TPakIniFile ini(QStringLiteral("struct_test.txt"));
    ini.LoadFromPack(QStringLiteral("other.txt"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList{QStringLiteral("only")});
    EXPECT_EQ(ini.ReadString(QStringLiteral("form"), QStringLiteral("caption"), "d"), u"d");
}

TEST_F(PakIniFileTest, EmptyOrMissingResourceGivesDefaults) {
    const TPakIniFile empty(QStringLiteral("empty.txt"));
    QStringList sections;
    empty.ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_TRUE(Catcher.Messages.isEmpty());

    // A missing resource does not make the constructor fail. It shows one message, and the object
    // then behaves like an empty one.
    const TPakIniFile missing(QStringLiteral("struct_missing.txt"));
    missing.ReadSections(sections);
    EXPECT_TRUE(sections.isEmpty());
    EXPECT_EQ(missing.ReadString(QStringLiteral("form"), QStringLiteral("x"), "d"), u"d");
    EXPECT_EQ(Catcher.Messages,
              QStringList{QStringLiteral("Не найден файл \r\nstruct_missing.txt")});
}

// No time is measured; a loader or look-up that slows down sharply with size would show only as a
// slow run. The second text puts 1 << 20 = 1048576 characters on one line, which must come back
// uncut.
TEST_F(PakIniFileTest, LargeTextsStayManageable) {
    QByteArray many;
    for (int i = 0; i < 100000; ++i) {
        many += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + "\n";
    }
    // The constructor needs a resource name, so the empty member serves as a start without a
    // message.
    TPakIniFile ini(QStringLiteral("empty.txt"));
    ini.LoadFromBytes(many);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S99999"), QStringLiteral("K"), "d"), u"99999");

    const QByteArray longValue(1 << 20, 'v');
    ini.LoadFromBytes("[a]\nk=" + longValue);
    EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("k"), "d").size(), 1 << 20);
}

} // namespace
