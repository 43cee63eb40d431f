// Preparing pages for the text browser: each row is a small page that the
// browser shows wrongly as written, and what the browser gets instead.
#include "uHtmlPage.h"

#include "cp1251codec.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The texts are plain C strings, so the table below is constant data that exists before the test
// cases are registered from it.
struct RPrepareCase {
    const char *what;
    const char *page;
    const char *prepared;
};

// Rows that need a repair stand beside rows that must come through unchanged, because a repair
// that reaches too far would damage good pages: a "#" must not be doubled, a cell's height must
// not go with the table's, and text outside a tag must not be taken for an attribute.
const RPrepareCase kPrepareCases[] = {
    {"six-digit colours get their #", R"(<td bgcolor="CCCCCC"><font color=FF0000>x</font>)",
     R"(<td bgcolor="#CCCCCC"><font color=#FF0000>x</font>)"},
    {"colours with # and names stay", R"(<td bgcolor="#CCCCCC" bordercolor=red>)",
     R"(<td bgcolor="#CCCCCC" bordercolor=red>)"},
    {"table heights go, cell heights stay",
     R"(<table width=52 HEIGHT="52" border=1><tr><td height=9>)",
     R"(<table width=52 border=1><tr><td height=9>)"},
    {"text outside tags stays", "color=CCCCCC", "color=CCCCCC"},
    {"&nbsp without ; gets it", "15&nbsp000 &nbsp; &nbspx", "15&nbsp;000 &nbsp; &nbsp;x"},
    {"a style sheet link gets its type and is closed", R"(<link rel=stylesheet href="a.css">)",
     R"(<link type="text/css" rel=stylesheet href="a.css"/>)"},
    {"a typed and closed link stays", R"(<link rel="stylesheet" type="text/css" href="a.css"/>)",
     R"(<link rel="stylesheet" type="text/css" href="a.css"/>)"},
};

class PrepareHtml : public ::testing::TestWithParam<RPrepareCase> {};

TEST_P(PrepareHtml, RepairsWhatTheBrowserGetsWrong) {
    // Compared as std::string so that a failure prints readable text.
    EXPECT_EQ(PrepareHtmlPage(QString::fromUtf8(GetParam().page)).Html.toStdString(),
              GetParam().prepared);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrepareHtml, ::testing::ValuesIn(kPrepareCases));

// The attributes mix upper and lower case, and bare, double-quoted and single-quoted values. A
// colour is read red first, with or without its "#": 1F2933 gives red 1F, green 29 and blue 33.
TEST(PrepareHtmlBody, TakesTheBodysColoursAndMarginsItIgnores) {
    const RHtmlPage page = PrepareHtmlPage(
        QStringLiteral("<BODY Text=1F2933 LINK=\"#2B4A6F\" leftMargin=16 topmargin='3'>x"));
    EXPECT_EQ(page.TextColor, QColor(0x1F, 0x29, 0x33));
    EXPECT_EQ(page.LinkColor, QColor(0x2B, 0x4A, 0x6F));
    EXPECT_EQ(page.LeftMargin, 16);
    EXPECT_EQ(page.TopMargin, 3);
    EXPECT_EQ(BodyStyleSheet(page), "body{color:#1f2933}a{color:#2b4a6f}");
}

// A margin that is not given is -1, since 0 is a margin a page can ask for. A colour not given is
// an invalid QColor, and then the style sheet has no rule for it.
TEST(PrepareHtmlBody, WithoutAttributesNothingIsSet) {
    const RHtmlPage page = PrepareHtmlPage(QStringLiteral("<body>x</body>"));
    EXPECT_FALSE(page.TextColor.isValid());
    EXPECT_EQ(page.LeftMargin, -1);
    EXPECT_EQ(page.TopMargin, -1);
    EXPECT_TRUE(BodyStyleSheet(page).isEmpty());
}

TEST(PrepareHtmlPictures, RemembersPercentWidthsOnly) {
    const RHtmlPage page = PrepareHtmlPage(QStringLiteral(
        R"(<img src="a.png" width="50%"><img src=b.png width=120><img width=0% src=c.png>)"));
    // The key is the picture's src as written. The width of 120 has no percent sign and 0% is no
    // usable share, so neither is kept.
    EXPECT_EQ(page.PercentWidths, (QHash<QString, int>{{"a.png", 50}}));
}

// Without a charset the bytes are read as code page 1251. The second page names that charset
// itself, and its meta tag must survive in the decoded text.
TEST(DecodeHtml, CodePage1251WithOrWithoutCharset) {
    const QString text = QStringLiteral("<p>Моменты затяжки</p>");
    EXPECT_EQ(DecodeHtmlPage(ToCp1251(text)), text);
    const QString withMeta =
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=windows-1251\">") +
        text;
    EXPECT_EQ(DecodeHtmlPage(ToCp1251(withMeta)), withMeta);
}

TEST(DecodeHtml, Utf8WhenThePageSaysSo) {
    const QString text = QStringLiteral("<meta charset=utf-8><p>Ремень</p>");
    EXPECT_EQ(DecodeHtmlPage(text.toUtf8()), text);
}

// QUrl takes the "c" before the colon for a scheme and keeps schemes in lower case, so the drive
// letter has to be restored as "C". Backslashes and blanks must come back as themselves and not as
// percent codes.
TEST(LinkText, UndoesWhatTheUrlDoesToBackslashesAndDrives) {
    EXPECT_EQ(LinkTextOfUrl(QUrl(QStringLiteral("c:\\docs\\manual.pdf"))), "C:\\docs\\manual.pdf");
    EXPECT_EQ(LinkTextOfUrl(QUrl(QStringLiteral("pics\\belt.png"))), "pics\\belt.png");
    EXPECT_EQ(LinkTextOfUrl(QUrl(QStringLiteral("page.htm#part 2"))), "page.htm#part 2");
    EXPECT_EQ(LinkTextOfUrl(QUrl(QStringLiteral("http://example.com/a b"))),
              "http://example.com/a b");
}

} // namespace
