/*
 * Pins down the helpers for text, lists, values, fonts and paths, mostly by tables of inputs and
 * expected results. Helpers such as SplitFirst, SplitLast and TakeChars cut the variable they are
 * given, so their tests check both the returned part and what stays behind. Bad values are met in
 * two ways: TextToBool falls back on a given default, while StrToInt, ParseColor and
 * SetFontFromString throw EConvertError. Paths are written with drives and backslashes whatever
 * the platform, and expectations about the program's folder are built from GetExeFolder.
 */
#include "uUtils.h"

#include "uLimits.h"

#include <QFont>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RSplitCase {
    const char *text;
    const char *separator;
    const char *result; // head or tail
    const char *rest;   // what stays in the text
};

// The separator belongs to neither part: "a//b//c" is cut at the first "//" into "a" and "b//c".
// When the separator is empty or missing, the whole text is the head and nothing stays, so "abc"
// and "abc*" give the same result.
TEST(SplitFirst, Cases) {
    const std::vector<RSplitCase> cases = {
        {"a*b*c", "*", "a", "b*c"}, {"abc", "*", "abc", ""},        {"abc*", "*", "abc", ""},
        {"*abc", "*", "", "abc"},   {"a//b//c", "//", "a", "b//c"}, {"", "*", "", ""},
        {"abc", "", "abc", ""},
    };
    for (const RSplitCase &c : cases) {
        // A fresh variable for the row, because SplitFirst takes the head out of it.
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SplitFirst(text, QString::fromUtf8(c.separator)), QString::fromUtf8(c.result))
            << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
    }
}

// Unlike SplitFirst, the tail keeps the separator's last character: "one two three" is cut at its
// last blank into "one two" and " three". Without a usable match the whole text is the tail and
// the variable ends up empty.
TEST(SplitLast, Cases) {
    const std::vector<RSplitCase> cases = {
        {"one two three", " ", " three", "one two"},
        {" word", " ", " word", ""}, // a separator in the first position is not found
        {"word", " ", "word", ""},
        {"a b", " ", " b", "a"},
        {"ab//cd", "//", "/cd", "ab"}, // the tail starts at the match's last character
        {"//cd", "//", "//cd", ""},
        {"", " ", "", ""},
    };
    for (const RSplitCase &c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SplitLast(text, QString::fromUtf8(c.separator)), QString::fromUtf8(c.result))
            << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.rest)) << c.text;
    }
}

TEST(TextHelpers, TextBeforeAndTakeChars) {
    EXPECT_EQ(TextBefore(QStringLiteral("name=value"), QStringLiteral("=")), u"name");
    // Without the separator the whole text counts as what comes before it.
    EXPECT_EQ(TextBefore(QStringLiteral("name"), QStringLiteral("=")), u"name");

    QString text = QStringLiteral("abcdef");
    EXPECT_EQ(TakeChars(2, text), u"ab");
    EXPECT_EQ(text, u"cdef");
    // Asking for more characters than are left takes the four that remain and empties the text.
    EXPECT_EQ(TakeChars(10, text), u"cdef");
    EXPECT_EQ(text, u"");
}

TEST(ShortenText, Cases) {
    struct RCase {
        const char *text;
        int max;
        const char *result;
    };
    // The text is cut to max - 1 characters and then back to its last blank, where the dots go.
    // "abc def ghi" with 10 is cut to "abc def g" and gives "abc def..."; with 8 it is cut to "abc
    // def" and gives "abc...". A max of 0 means no limit.
    const std::vector<RCase> cases = {
        {"0123456789", 10, "012345678"},  // exactly max is shortened, no blank: no "..."
        {"0123456789", 11, "0123456789"}, // longer than the text: unchanged
        {"0123456789", 0, "0123456789"},
        {"abc def ghi", 10, "abc def..."},
        {"abc def ghi", 8, "abc..."},
        {" abcdef", 5, "..."}, // the blank in position 1 counts
        {"abc", 1, ""},
    };
    for (const RCase &c : cases) {
        EXPECT_EQ(ShortenText(QString::fromUtf8(c.text), c.max), QString::fromUtf8(c.result))
            << c.text << " / " << c.max;
    }
}

TEST(FindInList, FindsIgnoringCodePageCase) {
    const QStringList list = {QStringLiteral("Фильтр масляный"), QStringLiteral("МАСЛО"),
                              QStringLiteral("Масло моторное")};
    // The third argument is the index to start from. Upper and lower case are equal for Cyrillic
    // letters too, so from index 1 the search stops at the capitals of the second entry.
    EXPECT_EQ(FindInList(list, QStringLiteral("масл"), 0), 0);
    EXPECT_EQ(FindInList(list, QStringLiteral("масл"), 1), 1);
    // The last argument asks for a match at the start of the entry. The first entry has the text
    // in its second word, so the hit moves from 0 to 1; the next search fails because its text
    // stands inside the third entry.
    EXPECT_EQ(FindInList(list, QStringLiteral("масл"), 0, {}, true), 1);
    EXPECT_EQ(FindInList(list, QStringLiteral("мотор"), 0, {}, true), -1);
    // An empty search text finds nothing rather than matching the first entry, and a start index
    // at the list's end is accepted.
    EXPECT_EQ(FindInList(list, QString(), 0), -1);
    EXPECT_EQ(FindInList(list, QStringLiteral("масл"), 3), -1);
    EXPECT_EQ(FindInList({}, QStringLiteral("масл"), 0), -1);
}

TEST(FindInList, ReportsProgressUpToTheHit) {
    const QStringList list = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    std::vector<int> progress;
    EXPECT_EQ(FindInList(list, QStringLiteral("c"), 1, [&](int i) { progress.push_back(i); }), 2);
    // The callback gets the index plus one, the hit included: the search starts at index 1, so "b"
    // reports 2 and "c" reports 3.
    EXPECT_EQ(progress, (std::vector<int>{2, 3}));
}

TEST(TextHelpers, CopyNamesTrimBlanksSplitLines) {
    QStringList names = {QStringLiteral("first")};
    CopyNames({QStringLiteral("a=1"), QStringLiteral("bare"), QStringLiteral("b==2")}, names);
    // The names are added behind those already in the list. An entry without "=" still takes a
    // place, with an empty name, and "b==2" is cut at its first "=".
    EXPECT_EQ(names, (QStringList{"first", "a", "", "b"}));

    // Control characters count as blanks at both ends, but the no-break space does not and stays.
    EXPECT_EQ(TrimBlanks(QStringLiteral("\t\x01 text \r\n")), u"text");
    EXPECT_EQ(TrimBlanks(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));

    EXPECT_EQ(SplitLines(QStringLiteral("a\nb")), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\nb\r\n")), (QStringList{"a", "b"}));
    // A lone CR ends a line just as LF and CR LF do, so two of them in a row enclose an empty
    // line. The last line end adds no further line: "b\n\n" gives "b" and one empty line.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\rb\n\n")), (QStringList{"a", "", "b", ""}));
    // No text gives no lines, not one empty line.
    EXPECT_EQ(SplitLines(QString()), QStringList());
}

// Each match is replaced in order, the text around the matches kept.
TEST(TextHelpers, ReplaceMatches) {
    // The first digit is captured apart from the rest of its run. "12" is thus a single match
    // whose replacement "<1>" shows that the callback's captures are used and that the whole run
    // is replaced.
    const QRegularExpression digits(QStringLiteral("(\\d)(\\d*)"));
    const struct {
        const char *text;
        const char *replaced;
    } cases[] = {
        {"", ""},
        {"none", "none"},
        {"7", "<7>"},
        {"a12b3", "a<1>b<3>"},
        {"12 34 ", "<1> <3> "},
        {"x9y", "x<9>y"},
    };
    for (const auto &c : cases) {
        int calls = 0;
        const QString replaced =
            ReplaceMatches(QString::fromUtf8(c.text), digits, [&calls](const auto &match) {
                ++calls;
                return u'<' + match.captured(1) + u'>';
            });
        EXPECT_EQ(replaced, QString::fromUtf8(c.replaced)) << c.text;
        // None of the inputs contains "<", so the number of "<" in the expected text is the number
        // of matches, and the callback must run once for each.
        EXPECT_EQ(calls, QString::fromUtf8(c.replaced).count(u'<')) << c.text;
    }
}

TEST(Values, TextToBool) {
    EXPECT_TRUE(TextToBool(QStringLiteral("  TRUE "), false));
    EXPECT_TRUE(TextToBool(QStringLiteral("1"), false));
    EXPECT_FALSE(TextToBool(QStringLiteral("False"), true));
    EXPECT_FALSE(TextToBool(QStringLiteral("0"), true));
    // The second argument is the answer for text that is neither a true nor a false word, so "yes"
    // gives back whatever was passed.
    EXPECT_TRUE(TextToBool(QStringLiteral("yes"), true));
    EXPECT_FALSE(TextToBool(QStringLiteral("yes"), false));
    EXPECT_FALSE(TextToBool(QString(), false));
    EXPECT_EQ(BoolToText(true), u"1");
    EXPECT_EQ(BoolToText(false), u"0");
    // In C++ the remainder of a negative odd number is -1, not 1, so negative numbers are worth
    // their own check.
    EXPECT_TRUE(IsEven(-4));
    EXPECT_FALSE(IsEven(-3));
}

TEST(Values, StrToInt) {
    EXPECT_EQ(StrToInt(QStringLiteral("42")), 42);
    EXPECT_EQ(StrToInt(QStringLiteral(" -7")), -7);
    EXPECT_EQ(StrToInt(QStringLiteral("+7")), 7);
    EXPECT_EQ(StrToInt(QStringLiteral("$1F")), 31);
    // Hexadecimal digits fill the 32 bits of an int, so eight F's are -1. A ninth digit, as in
    // "$100000000" below, is an error.
    EXPECT_EQ(StrToInt(QStringLiteral("$FFFFFFFF")), -1);
    // Written as a subtraction because 2147483648 by itself does not fit an int.
    EXPECT_EQ(StrToInt(QStringLiteral("-2147483648")), -2147483647 - 1);
    // A leading blank is accepted above, but a trailing one is not. Numbers beyond the int range
    // are refused rather than wrapped or cut.
    for (const char *bad :
         {"", " ", "12a", "7 ", "$", "$G", "2147483648", "99999999999", "0x10", "$100000000"}) {
        EXPECT_THROW(StrToInt(QString::fromUtf8(bad)), EConvertError) << bad;
    }
}

TEST(Values, ParseColor) {
    EXPECT_EQ(ParseColor(QStringLiteral("#FF0000")), QColor(255, 0, 0));
    // Without "#" the text is a hexadecimal number with red in its lowest byte, so FF0000 is blue.
    // After "#" the six digits are read red first, so the same digits are red.
    EXPECT_EQ(ParseColor(QStringLiteral("FF0000")), QColor(0, 0, 255));
    EXPECT_EQ(ParseColor(QStringLiteral("$FF0000")), QColor(0, 0, 255));
    EXPECT_EQ(ParseColor(QStringLiteral("#102030")), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(ParseColor(QStringLiteral("$302010")), QColor(0x10, 0x20, 0x30));
    // The short form after "#" is the number its digits spell.
    EXPECT_EQ(ParseColor(QStringLiteral("#fff")), QColor(0xFF, 0x0F, 0x00));
    for (const char *bad : {"", "#", "$", "clRed", "#GG0000", "red"}) {
        EXPECT_THROW(ParseColor(QString::fromUtf8(bad)), EConvertError) << bad;
    }
}

TEST(Values, SwapColorBytes) {
    EXPECT_EQ(SwapColorBytes(QStringLiteral("112233")), u"332211");
    // Six digits are used and further ones dropped; a text shorter than six comes back unchanged.
    EXPECT_EQ(SwapColorBytes(QStringLiteral("11223344")), u"332211");
    EXPECT_EQ(SwapColorBytes(QStringLiteral("12345")), u"12345");
}

TEST(Values, SetFontFromStringSetsEveryGivenField) {
    QFont font(QStringLiteral("Old"), 8);
    font.setUnderline(true);
    QColor color(Qt::black);
    // The fields are family, size, colour and style, parted by "*". The style letters count in
    // either case. A style that is given replaces the old one as a whole, which is why the
    // underline set above must be gone.
    SetFontFromString(font, color, QStringLiteral("Arial*12*#FF0000*bI"));
    EXPECT_EQ(font.family(), u"Arial");
    EXPECT_EQ(font.pointSize(), 12);
    EXPECT_EQ(color, QColor(255, 0, 0));
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
}

TEST(Values, SetFontFromStringLeavesEmptyFieldsAlone) {
    QFont font(QStringLiteral("Old"), 8);
    font.setBold(true);
    QColor color(Qt::green);
    // A text that stops after the family leaves size, colour and style as they were.
    SetFontFromString(font, color, QStringLiteral("Tahoma"));
    EXPECT_EQ(font.family(), u"Tahoma");
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_EQ(color, QColor(Qt::green));
    EXPECT_TRUE(font.bold());

    EXPECT_THROW(SetFontFromString(font, color, QStringLiteral("A*big")), EConvertError);
    EXPECT_THROW(SetFontFromString(font, color, QStringLiteral("A*10*blue")), EConvertError);
}

struct RFontSizeCase {
    const char *text;
    int points; // -1 when the size is in pixels
    int pixels; // -1 when the size is in points
};

// Sizes at the int limits are cut; negating the lowest one would overflow.
TEST(Values, SetFontFromStringClampsSizes) {
    // A negative size is in pixels and a positive one in points. The first two rows end at
    // kMaxFontSize in their own unit, and the other two pass unchanged.
    const RFontSizeCase cases[] = {
        {"A*-2147483648", -1, kMaxFontSize},
        {"A*2147483647", kMaxFontSize, -1},
        {"A*-12", -1, 12},
        {"A*9", 9, -1},
    };
    for (const RFontSizeCase &row : cases) {
        QFont font(QStringLiteral("Old"), 8);
        QColor color;
        SetFontFromString(font, color, QString::fromLatin1(row.text));
        EXPECT_EQ(font.pointSize(), row.points) << row.text;
        EXPECT_EQ(font.pixelSize(), row.pixels) << row.text;
    }
}

TEST(Paths, TrailingBackslashAndParts) {
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("C:\\a")), u"C:\\a\\");
    EXPECT_EQ(AddTrailingBackslash(QStringLiteral("C:\\a\\")), u"C:\\a\\");
    // An empty path stays empty, because a lone backslash would name the root folder.
    EXPECT_EQ(AddTrailingBackslash(QString()), u"");
    EXPECT_EQ(RemoveTrailingBackslash(QStringLiteral("C:\\a\\")), u"C:\\a");
    EXPECT_EQ(RemoveTrailingBackslash(QStringLiteral("C:\\a")), u"C:\\a");
    EXPECT_EQ(ExtractFilePath(QStringLiteral("C:\\a\\b.txt")), u"C:\\a\\");
    EXPECT_EQ(ExtractFilePath(QStringLiteral("b.txt")), u"");
    EXPECT_EQ(ExtractFileName(QStringLiteral("C:\\a\\b.txt")), u"b.txt");
    // The drive's colon ends the folder part too when no backslash follows it.
    EXPECT_EQ(ExtractFileName(QStringLiteral("C:b.txt")), u"b.txt");
}

TEST(Paths, ExeFolder) {
    const QString folder = GetExeFolder();
    // Asserted because the expectations below append names directly to the folder.
    ASSERT_TRUE(folder.endsWith(u'\\'));
    EXPECT_TRUE(IsFullPath(folder));
    // A leading backslash does not mean the drive's root here: the name is still taken from the
    // program's folder, with one backslash between the parts. A name with a drive is kept, and an
    // empty one stays empty.
    EXPECT_EQ(ExpandExePath(QStringLiteral("\\img\\a.jpg")), folder + QStringLiteral("img\\a.jpg"));
    EXPECT_EQ(ExpandExePath(QStringLiteral("img\\a.jpg")), folder + QStringLiteral("img\\a.jpg"));
    EXPECT_EQ(ExpandExePath(QStringLiteral("D:\\x.jpg")), u"D:\\x.jpg");
    EXPECT_EQ(ExpandExePath(QString()), u"");
}

TEST(Paths, ExpandRelativePath) {
    const QString base = QStringLiteral("C:\\a\\b\\c\\");
    struct RCase {
        const char *name;
        const char *result;
    };
    const std::vector<RCase> cases = {
        {"x.htm", "C:\\a\\b\\c\\x.htm"},
        {"..\\..\\x.htm", "C:\\a\\x.htm"},
        {"../img/x.gif", "C:\\a\\b\\img\\x.gif"},
        {"sub/x.htm", "C:\\a\\b\\c\\sub\\x.htm"},
        {"dropped\\..\\x.htm", "C:\\a\\b\\x.htm"}, // what comes before "..\" is dropped
        {"..\\..\\..\\..\\..\\x", "C:\\x"},        // never above the drive's root
        {"D:\\y.htm", "D:\\y.htm"},
        {"", ""},
    };
    for (const RCase &c : cases) {
        EXPECT_EQ(ExpandRelativePath(QString::fromUtf8(c.name), base), QString::fromUtf8(c.result))
            << c.name;
    }
    // A full name ignores the base. The next two show that a base works without its closing
    // backslash and that an empty base stands for the program's folder.
    EXPECT_EQ(ExpandRelativePath(QStringLiteral("C:\\a\\b"), QStringLiteral("C:\\a")), u"C:\\a\\b");
    EXPECT_EQ(ExpandRelativePath(QStringLiteral("x"), QStringLiteral("C:\\a")), u"C:\\a\\x");
    EXPECT_EQ(ExpandRelativePath(QStringLiteral("x"), QString()),
              GetExeFolder() + QStringLiteral("x"));
}

} // namespace
