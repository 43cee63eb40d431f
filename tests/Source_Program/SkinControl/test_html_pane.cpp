// HTML panes: reading through the archive, the browser's traps each shown by
// a small page, the history, the scroll bars and the keys.
#include "html_fixture.h"

#include "uHTMLEx.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace {

// The format of the first picture of the document.
QTextImageFormat FirstPicture(const QTextDocument &document) {
    // Goes through the blocks in document order and looks at their fragments, as a picture is a
    // fragment with an image format. Without a picture the result is a default format with an
    // empty name, which then fails the caller's comparison.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                return it.fragment().charFormat().toImageFormat();
            }
        }
    }
    return {};
}

// Looks at direct children of the root frame only, so a table nested in another is not found.
// Returns null when there is none, which callers have to check before use.
QTextTable *FirstTable(const QTextDocument &document) {
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            return table;
        }
    }
    return nullptr;
}

// The colour the text of a fragment that begins with the text is drawn in.
QColor TextColour(const QTextDocument &document, const QString &text) {
    const QTextCursor found = document.find(text);
    QTextCursor inside(found);
    // A cursor reports the format of the character before it. At the start of the match that would
    // be the preceding text's format, so the cursor moves one character in.
    inside.setPosition(found.selectionStart() + 1);
    return inside.charFormat().foreground().color();
}

using HtmlPane = HtmlPaneTest;

// ---- reading through the archive ----

TEST_F(HtmlPane, PagesAndPicturesComeFromTheArchiveRelativeToThePage) {
    AddPage(QStringLiteral("add\\a.htm"),
            QStringLiteral("<p>Страница</p><img src=\"..\\pics\\p.png\"><a href=\"b.htm\">b</a>"));
    AddPage(QStringLiteral("add\\b.htm"), QStringLiteral("<p>Вторая</p>"));
    // 30 x 20 differs from the default 8 x 8, so the size alone shows that this picture was found
    // and decoded.
    AddBytes(QStringLiteral("pics\\p.png"), PngOf(Qt::red, 30, 20));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("add\\a.htm"));
    EXPECT_EQ(Pane->CurrentFile(), "add\\a.htm");
    EXPECT_TRUE(Pane->toPlainText().contains("Страница"));
    const QImage shown =
        Pane->document()
            ->resource(QTextDocument::ImageResource, QUrl(FirstPicture(*Pane->document()).name()))
            .value<QImage>();
    EXPECT_EQ(shown.size(), QSize(30, 20));
    // Names are resolved from the page's folder: ..\pics\p.png in add\a.htm becomes pics\p.png,
    // and b.htm becomes add\b.htm. The link's letter is the only Latin one on the page, so the
    // search cannot find another.
    ClickLink(QStringLiteral("b"));
    EXPECT_EQ(Pane->CurrentFile(), "add\\b.htm");
    EXPECT_TRUE(Catcher.Messages.isEmpty()) << Catcher.Messages.join('|').toStdString();
}

// A provider set on the document is asked only after the browser's own disk
// look-up: a file of the same name in the working folder would win.
TEST_F(HtmlPane, TheArchiveWinsOverAFileOfTheSameNameInTheWorkingFolder) {
    AddPage(QStringLiteral("page.htm"), QStringLiteral("<img src=\"same.png\">"));
    // Red lies in the archive and blue on disk under the same name, so one pixel tells which
    // source was used.
    AddBytes(QStringLiteral("same.png"), PngOf(Qt::red));
    WriteFile(QStringLiteral("work/same.png"), PngOf(Qt::blue));
    const QString before = QDir::currentPath();
    QDir::setCurrent(Native(QStringLiteral("work")));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("page.htm"));
    const QImage shown =
        Pane->document()->resource(QTextDocument::ImageResource, QUrl("same.png")).value<QImage>();
    // The working folder belongs to the whole process. It is put back only after the picture has
    // been fetched, because the document may load it as late as that call.
    QDir::setCurrent(before);
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(HtmlPane, PagesInCodePage1251ShowRightWithAndWithoutCharset) {
    // Both pages are stored as the same kind of bytes. The second also names its code page, so the
    // text must be decoded once and not a second time because of the declaration.
    AddPage(QStringLiteral("plain.htm"), QStringLiteral("<p>Тормозные накладки</p>"));
    AddPage(QStringLiteral("meta.htm"),
            QStringLiteral("<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                           "charset=windows-1251\"></head><p>Тормозные накладки</p>"));
    OpenPane();
    for (const char *page : {"plain.htm", "meta.htm"}) {
        Pane->LoadHtmlFile(QString::fromLatin1(page));
        EXPECT_TRUE(Pane->toPlainText().contains("Тормозные накладки")) << page;
    }
}

// ---- the browser's traps ----

// With a fixed height only the row colours showed: the text was clipped.
TEST_F(HtmlPane, TableHeightsAreDroppedSoThatRowsKeepTheirText) {
    QString rows;
    // Forty rows cannot be shown legibly within 300 pixels, so the document's height below proves
    // that the rows kept their own. The height of 1 in the page would otherwise squeeze them
    // together.
    for (int i = 0; i < 40; ++i) {
        rows += QStringLiteral("<tr><td>Деталь %1</td></tr>").arg(i);
    }
    AddPage(QStringLiteral("t.htm"),
            QStringLiteral("<table height=\"1\">") + rows + QStringLiteral("</table>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("t.htm"));
    const QTextTable *table = FirstTable(*Pane->document());
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->format().height().type(), QTextLength::FixedLength);
    EXPECT_GT(Pane->document()->documentLayout()->documentSize().height(), 300);
}

TEST_F(HtmlPane, ColoursWithoutHashAreNotBlack) {
    AddPage(QStringLiteral("c.htm"),
            QStringLiteral("<table><tr><td bgcolor=\"CCCCCC\">x</td></tr></table>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("c.htm"));
    const QTextTable *table = FirstTable(*Pane->document());
    ASSERT_NE(table, nullptr);
    // Six hexadecimal digits without the hash have to be read as a colour: CC is 204 for each
    // part, a light grey.
    EXPECT_EQ(table->cellAt(0, 0).format().background().color(), QColor(0xCC, 0xCC, 0xCC));
}

TEST_F(HtmlPane, StyleSheetLinksWithoutTypeAreReadFromTheArchive) {
    // The link has no type attribute, and its name is relative, so p.css must be looked up as
    // s\p.css. The green heading shows that the sheet was both read and applied.
    AddPage(QStringLiteral("s\\p.htm"),
            QStringLiteral("<head><link rel=stylesheet href=\"p.css\"></head><h1>Заголовок</h1>"));
    AddPage(QStringLiteral("s\\p.css"), QStringLiteral("h1 { color: #00FF00; }"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("s\\p.htm"));
    EXPECT_EQ(TextColour(*Pane->document(), QStringLiteral("Заголовок")), QColor(0, 255, 0));
}

// An unclosed link outside the head blanked the whole page.
TEST_F(HtmlPane, AnUnclosedLinkInTheBodyKeepsThePage) {
    // The sheet is not in the archive either, so the text has to survive a failed look-up as well
    // as the open tag.
    AddPage(QStringLiteral("u.htm"),
            QStringLiteral("<body><link rel=stylesheet href=\"none.css\"><p>Текст</p></body>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("u.htm"));
    EXPECT_TRUE(Pane->toPlainText().contains("Текст"));
}

TEST_F(HtmlPane, NbspWithoutSemicolonIsABlank) {
    AddPage(QStringLiteral("n.htm"), QStringLiteral("<p>15&nbsp000</p>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("n.htm"));
    // The raw text is compared because toPlainText turns a no-break space into an ordinary blank,
    // which would hide the difference checked here.
    EXPECT_EQ(Pane->document()->toRawText().trimmed(), QStringLiteral("15") + QChar(0xA0) + "000");
}

TEST_F(HtmlPane, PercentPictureWidthsFollowThePaneWithTheirProportions) {
    AddPage(QStringLiteral("w.htm"), QStringLiteral("<img src=\"w.png\" width=\"50%\">"));
    // Twice as wide as high, so a width of 200 calls for a height of 100.
    AddBytes(QStringLiteral("w.png"), PngOf(Qt::green, 100, 50));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("w.htm"));
    // Whole-number division, as for the expected width, while the height may end in a half. The
    // viewport is measured instead of the pane because a frame can make it smaller.
    const int half = Pane->viewport()->width() / 2;
    EXPECT_EQ(FirstPicture(*Pane->document()).width(), half);
    EXPECT_EQ(FirstPicture(*Pane->document()).height(), half / 2.0);
    // Only the pane changes and the page is not loaded again, so the width has to be worked out
    // anew from the percentage and not from the pixels set before.
    Pane->resize(300, 300);
    EXPECT_EQ(FirstPicture(*Pane->document()).width(), Pane->viewport()->width() / 2);
}

TEST_F(HtmlPane, BodyColoursAndMarginsApply) {
    // Mixes quoted and unquoted values and a colour with and without its hash. The margins 0 and 1
    // are unlike each other, so a swap of left and top would show.
    AddPage(QStringLiteral("b.htm"),
            QStringLiteral("<body text=\"#112233\" link=445566 leftmargin=0 topmargin=1>"
                           "<p>Текст <a href=\"x.htm\">ссылка</a></p></body>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("b.htm"));
    EXPECT_EQ(TextColour(*Pane->document(), QStringLiteral("Текст")), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(TextColour(*Pane->document(), QStringLiteral("ссылка")), QColor(0x44, 0x55, 0x66));
    const QTextFrameFormat root = Pane->document()->rootFrame()->frameFormat();
    EXPECT_EQ(root.leftMargin(), 0);
    EXPECT_EQ(root.topMargin(), 1);
}

// Asked again at every layout and paint, a missing picture would bring the
// archive's message each time.
TEST_F(HtmlPane, AMissingPictureIsAskedForOnceAndShowsNoMessage) {
    AddPage(QStringLiteral("m.htm"), QStringLiteral("<p>x</p><img src=\"gone.png\">"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("m.htm"));
    // Five widths, each with a new layout and a repaint, give the document ample occasion to ask
    // again. A count of 1 means that the failed look-up is remembered from the first time.
    for (int width = 200; width <= 400; width += 50) {
        Pane->resize(width, 200);
        Pane->repaint();
    }
    EXPECT_EQ(Pane->Asked.count(QStringLiteral("gone.png")), 1);
    EXPECT_TRUE(Catcher.Messages.isEmpty()) << Catcher.Messages.join('|').toStdString();
}

// The URL the browser hands on turns "\" into %5C and a drive into a scheme.
TEST_F(HtmlPane, LinksReachTheShellExactlyAsWritten) {
    // Has a drive, backslashes and Cyrillic letters, each of which changes when a link passes
    // through a URL. The shell must get the text of the attribute itself.
    AddPage(QStringLiteral("l.htm"),
            QStringLiteral("<a href=\"c:\\Docs\\Руководство.pdf\">документ</a>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("l.htm"));
    ClickLink(QStringLiteral("документ"));
    EXPECT_EQ(ShellCalls, QStringList({"open|c:\\Docs\\Руководство.pdf|"}));
}

TEST_F(HtmlPane, ACentredFragmentStaysCentred) {
    OpenPane();
    Pane->LoadCentered(QStringLiteral("<p>Нет рисунка</p>"), QString());
    // Reads the format anew on each call, because frameFormat returns a copy that would not follow
    // the resize.
    const auto margin = [this] { return Pane->document()->rootFrame()->frameFormat().topMargin(); };
    // The document's height includes the top margin, so that is taken off to get the fragment's
    // own height.
    const double contentHeight =
        Pane->document()->documentLayout()->documentSize().height() - margin();
    EXPECT_NEAR(margin(), (Pane->viewport()->height() - contentHeight) / 2, 1);
    // The width stays at 400, so the text wraps as before and contentHeight still holds. Just the
    // margin has to shrink, by half of the lost height. The tolerance of 1 allows for rounding.
    Pane->resize(400, 200);
    EXPECT_NEAR(margin(), (Pane->viewport()->height() - contentHeight) / 2, 1);
}

// One press matches on the key going down and again on it coming up.
TEST_F(HtmlPane, AltEOpensTheEditorOncePerPressAndCtrlAltEDoesNot) {
    AddPage(QStringLiteral("e.htm"), QStringLiteral("<p>x</p>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("e.htm"));
    QTest::keyClick(Pane.get(), Qt::Key_E, Qt::AltModifier);
    ASSERT_EQ(ShellCalls.size(), 1);
    // Only the verb and the end of the name are compared, since the folder in front of the file
    // depends on the machine.
    EXPECT_TRUE(ShellCalls[0].startsWith("edit|")) << ShellCalls[0].toStdString();
    EXPECT_TRUE(ShellCalls[0].endsWith("e.htm|")) << ShellCalls[0].toStdString();
    // Neither Alt with Ctrl nor the plain letter may add a call, so the modifiers have to match
    // exactly. On many keyboards Ctrl+Alt is the same as AltGr, which types characters.
    QTest::keyClick(Pane.get(), Qt::Key_E, Qt::AltModifier | Qt::ControlModifier);
    QTest::keyClick(Pane.get(), Qt::Key_E);
    EXPECT_EQ(ShellCalls.size(), 1);
}

// ---- links and history ----

TEST_F(HtmlPane, AnchorsAfterPageNamesScrollThere) {
    QString lines;
    for (int i = 0; i < 80; ++i) {
        lines += QStringLiteral("<p>строка %1</p>").arg(i);
    }
    AddPage(QStringLiteral("long.htm"), lines + QStringLiteral("<p><a name=\"end\">Конец</a></p>"));
    OpenPane();
    // The anchor is split off before the member is looked up, so the current file carries no
    // "#end". The pane's own bar must show the same position as the page after the jump.
    Pane->LoadHtmlFile(QStringLiteral("long.htm#end"));
    EXPECT_EQ(Pane->CurrentFile(), "long.htm");
    EXPECT_GT(Pane->GetVertPos(), 0);
    EXPECT_EQ(Pane->VertBar()->value(), Pane->GetVertPos());
}

TEST_F(HtmlPane, AMissingPageGoesToTheShellOnceAndThePageStays) {
    AddPage(QStringLiteral("here.htm"), QStringLiteral("<a href=\"gone.htm\">нет</a>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("here.htm"));
    ClickLink(QStringLiteral("нет"));
    // The link does not replace the page: the file, the single history entry and the empty message
    // list all stay as they were before the click.
    EXPECT_EQ(ShellCalls, QStringList({"open|gone.htm|"}));
    EXPECT_EQ(Pane->CurrentFile(), "here.htm");
    EXPECT_EQ(Pane->HistoryCount(), 1);
    EXPECT_TRUE(Catcher.Messages.isEmpty()) << Catcher.Messages.join('|').toStdString();
}

TEST_F(HtmlPane, APageLinkingToItselfKeepsOneEntry) {
    AddPage(QStringLiteral("self.htm"), QStringLiteral("<a href=\"self.htm\">снова</a>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("self.htm"));
    // Each click loads the page afresh, and the next round looks the link up again in the new
    // document. Three loads must not add three entries.
    for (int i = 0; i < 3; ++i) {
        ClickLink(QStringLiteral("снова"));
    }
    EXPECT_EQ(Pane->HistoryCount(), 1);
    EXPECT_EQ(Pane->CurrentFile(), "self.htm");
}

// Entry 0 is the newest. After p0 to p20 the limit of 20 has pushed out p0, so entry n holds p(20
// - n): entry 2 is p18 and entry 19 is p1.
TEST_F(HtmlPane, TheHistoryKeepsTheNewestTwentyPagesWithTitles) {
    for (int i = 0; i < 21; ++i) {
        AddPage(QStringLiteral("p%1.htm").arg(i),
                QStringLiteral("<title>Страница %1</title><p>%1</p>").arg(i));
    }
    OpenPane();
    // Attached before the first load, so the count is one for each of the 21 pages, and moving
    // within the history adds one more.
    QSignalSpy changes(Pane.get(), &THtmlEx::HistoryChanged);
    for (int i = 0; i < 21; ++i) {
        Pane->LoadHtmlFile(QStringLiteral("p%1.htm").arg(i));
    }
    EXPECT_EQ(changes.count(), 21);
    ASSERT_EQ(Pane->HistoryCount(), THtmlEx::kMaxHistory);
    EXPECT_EQ(Pane->HistoryName(0), "p20.htm");
    EXPECT_EQ(Pane->HistoryTitle(0), "Страница 20");
    EXPECT_EQ(Pane->HistoryName(19), "p1.htm");
    Pane->SetHistoryIndex(2);
    EXPECT_EQ(Pane->CurrentFile(), "p18.htm");
    EXPECT_EQ(changes.count(), 22);
    Pane->SetHistoryIndex(20); // outside
    EXPECT_EQ(Pane->CurrentFile(), "p18.htm");
    // Loaded from entry 2, the page replaces p20 and p19, which lay ahead of it. p18 moves to
    // entry 1, as in any browser's history.
    Pane->LoadHtmlFile(QStringLiteral("p0.htm")); // the newer entries give way
    EXPECT_EQ(Pane->HistoryName(0), "p0.htm");
    EXPECT_EQ(Pane->HistoryName(1), "p18.htm");
}

// ---- scroll bars ----

TEST_F(HtmlPane, TheOwnBarsShowOnlyWhileThePageIsLargerThanThePane) {
    AddPage(QStringLiteral("narrow.htm"), QStringLiteral("<p>x</p>"));
    AddPage(QStringLiteral("wide.htm"),
            QStringLiteral("<table width=\"600\"><tr><td>x</td></tr></table>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("narrow.htm"));
    EXPECT_FALSE(Pane->HorzBar()->isVisible());
    EXPECT_FALSE(Pane->VertBar()->isVisible());
    Pane->LoadHtmlFile(QStringLiteral("wide.htm"));
    EXPECT_TRUE(Pane->HorzBar()->isVisible());
    // Moving the pane's own bar has to move the page, which is the opposite direction to a page
    // that scrolls and updates the bar.
    Pane->HorzBar()->setValue(50);
    EXPECT_EQ(Pane->GetHorzPos(), 50);
    // At 800 the table of 600 fits and the bar goes. At 300 it would be needed again, but
    // SetHorzAllowed(false) takes precedence over the page's size.
    Pane->resize(800, 300);
    EXPECT_FALSE(Pane->HorzBar()->isVisible());
    Pane->SetHorzAllowed(false);
    Pane->resize(300, 300);
    EXPECT_FALSE(Pane->HorzBar()->isVisible());
}

// ---- damaged input ----

struct RDamagedPage {
    const char *what;
    // Kept as bytes and not as text, so that a page may contain zeros and need not be valid in any
    // encoding.
    QByteArray bytes;
};

class DamagedHtml : public HtmlPaneTest, public ::testing::WithParamInterface<RDamagedPage> {};

TEST_P(DamagedHtml, ShowsWhatItCanWithoutMessages) {
    AddBytes(QStringLiteral("d.htm"), GetParam().bytes);
    // A correct PNG signature of 8 bytes followed by 13 characters of text, 21 in all. The picture
    // is recognised by its start and fails only while it is being decoded.
    AddBytes(QStringLiteral("bad.png"), QByteArray("\x89PNG\r\n\x1a\nnot a picture", 21));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("d.htm"));
    // A new size forces another layout, and the repaint draws it, so damage that shows up after
    // loading is met as well.
    Pane->resize(250, 200);
    Pane->repaint();
    EXPECT_EQ(Pane->CurrentFile(), "d.htm");
    EXPECT_TRUE(Catcher.Messages.isEmpty()) << Catcher.Messages.join('|').toStdString();
}

// Repeats one line until the page reaches 5 MiB, passing it by less than a line. Every line has a
// colour without its hash and an nbsp without its semicolon, so the repairs made on loading run
// thousands of times. The body is left unclosed.
QByteArray LargePage() {
    QByteArray page = "<body>";
    while (page.size() < 5 * 1024 * 1024) {
        page += "<p>0123456789 <b>abcdefghij</b> <font color=CC0000>klmnopqrst</font>&nbsp</p>\n";
    }
    return page;
}

// The script would loop for ever if it were run, and the frame names its own page, which would
// nest without end if it were loaded. The page with zeros gives its length, 3 + 3 + 4 = 10,
// because a plain C string would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Pages, DamagedHtml,
    ::testing::Values(RDamagedPage{"unclosed", "<table><tr><td><b>bold <i>both <table><tr><td>x"},
                      RDamagedPage{"unsupported",
                                   "<script>while(1);</script><form><input></form>"
                                   "<iframe src=\"d.htm\"></iframe><map><area></map>"},
                      RDamagedPage{"undecodable picture", "<img src=\"bad.png\" width=\"40%\">"},
                      RDamagedPage{"zero bytes", QByteArray("<p>\0\0\0</p>", 10)},
                      RDamagedPage{"empty", ""}, RDamagedPage{"five megabytes", LargePage()}),
    [](const auto &info) {
        std::string name = info.param.what;
        for (char &c : name) {
            // Test names may hold only letters, digits and underscores, so "zero bytes" becomes
            // "zero_bytes". The cast is needed because isalnum is undefined for negative char
            // values.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace
