// The link policy of described panes, the linked tree and title label, and
// drag-to-scroll.
#include "html_fixture.h"

#include "skLabel.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"
#include "uUtils.h"

#include <QMouseEvent>
#include <QTest>

namespace {

// One link, the pane's settings when it is clicked, and the single destination expected.
struct RLinkCase {
    const char *link;
    // Put before the action with an asterisk between them, so "t" and "$next" give "t*next". When
    // it is empty, the asterisk is left out too.
    const char *actionText;
    bool viewPictures;
    // What became of the click, as "action:...", "picture:folder|name",
    // "shell:verb|file|params" or "page:name".
    std::string outcome;
};

class LinkPolicy : public HtmlPaneTest, public ::testing::WithParamInterface<RLinkCase> {};

TEST_P(LinkPolicy, SendsEachLinkWhereItBelongs) {
    const RLinkCase &row = GetParam();
    AddPage(QStringLiteral("h\\links.htm"),
            QStringLiteral("<p><a href=\"%1\">ссылка</a></p>").arg(QString::fromUtf8(row.link)));
    AddPage(QStringLiteral("h\\other.htm"), QStringLiteral("<p>другая</p>"));
    OpenPane();
    // Both settings are in place before the page is loaded and clicked, since they decide where
    // the link goes.
    Pane->ActionText = QString::fromUtf8(row.actionText);
    Pane->ViewPictures = row.viewPictures;
    Pane->LoadHtmlFile(QStringLiteral("h\\links.htm"));
    ClickLink(QStringLiteral("ссылка"));
    // All four destinations are gathered into one string. A link that reached two of them, say the
    // shell and a new page, would give two entries joined by a comma and fail the comparison.
    QStringList outcome;
    for (const QString &action : Actions) {
        outcome.append(QStringLiteral("action:") + action);
    }
    for (const QString &picture : Pictures) {
        outcome.append(QStringLiteral("picture:") + picture);
    }
    for (const QString &call : ShellCalls) {
        outcome.append(QStringLiteral("shell:") + call);
    }
    if (Pane->CurrentFile() != u"h\\links.htm") {
        outcome.append(QStringLiteral("page:") + Pane->CurrentFile());
    }
    std::string expected = row.outcome;
    // The full path of the movie depends on where the test runs, so the row holds a mark that is
    // replaced here with the path worked out from the page's folder.
    const std::string swf = "{swf}";
    if (const size_t at = expected.find(swf); at != std::string::npos) {
        expected.replace(
            at, swf.size(),
            ExpandRelativePath(QStringLiteral("m.swf"), QStringLiteral("h\\")).toStdString());
    }
    EXPECT_EQ(outcome.join(u',').toStdString(), expected);
}

// A dollar sign marks an action and is removed. Pictures go to the picture window with the page's
// folder, or become actions when ViewPictures is off; the extension's case does not matter. The
// shell gets an empty parameter text, hence the closing bar, and other.HTML reaches it without its
// anchor.
INSTANTIATE_TEST_SUITE_P(
    Links, LinkPolicy,
    ::testing::Values(
        RLinkCase{"$next", "", true, "action:next"}, RLinkCase{"$next", "t", true, "action:t*next"},
        RLinkCase{"pics\\a.jpg", "", true, "picture:h\\|pics\\a.jpg"},
        RLinkCase{"pics\\a.JPG", "", false, "action:pics\\a.JPG"},
        RLinkCase{"b.png", "strip", false, "action:strip*b.png"},
        RLinkCase{"m.swf", "", true, "action:swf*{swf}"},
        RLinkCase{"http://example.com/a", "", true, "shell:open|http://example.com/a|"},
        RLinkCase{"mailto:parts@example.com", "", true, "shell:open|mailto:parts@example.com|"},
        RLinkCase{"other.htm", "", true, "page:h\\other.htm"},
        RLinkCase{"other.HTML#x", "", true, "shell:open|other.HTML|"}));

TEST_F(HtmlPaneTest, ALinkedTreeFollowsThePageWithoutItsAnchor) {
    QString lines;
    // Sixty paragraphs make the page taller than the 300 pixel pane, so reaching the anchor at its
    // end needs scrolling.
    for (int i = 0; i < 60; ++i) {
        lines += QStringLiteral("<p>строка %1</p>").arg(i);
    }
    AddPage(QStringLiteral("a.htm"), QStringLiteral("<a href=\"b.htm#part\">дальше</a>"));
    AddPage(QStringLiteral("b.htm"), lines + QStringLiteral("<a name=\"part\">Часть</a>"));
    OpenPane();
    TSkTree tree(nullptr);
    tree.FillFromLines({QStringLiteral("Первая;a.htm"), QStringLiteral("Вторая;b.htm")});
    Pane->SetLinkTree(&tree);
    QStringList fired;
    // Selecting the item from the pane must not count as a click in the tree, since a click
    // handler could load the page again and lose the position of the anchor.
    QObject::connect(&tree, &TSkTree::Clicked, [&fired] { fired.append(QStringLiteral("click")); });
    Pane->LoadHtmlFile(QStringLiteral("a.htm"));
    ClickLink(QStringLiteral("дальше"));
    EXPECT_EQ(tree.GetSelectedData(), "b.htm");
    EXPECT_EQ(Pane->CurrentFile(), "b.htm");
    EXPECT_GT(Pane->GetVertPos(), 0);
    EXPECT_TRUE(fired.isEmpty());
    EXPECT_EQ(tree.HistoryCount(), 1);
}

// The item is found although the name differs in case and in its slash, add/b.htm against
// add\B.htm. A page without an item clears the current one, so the tree does not go on pointing at
// the page before.
TEST_F(HtmlPaneTest, ALinkedExtendedTreeFocusesThePagesItem) {
    OpenPane();
    TSkTreeEx tree(nullptr);
    tree.AddItem(nullptr, QStringLiteral("Первая"), QStringLiteral("add\\a.htm"));
    QTreeWidgetItem *second =
        tree.AddItem(nullptr, QStringLiteral("Вторая"), QStringLiteral("add\\B.htm"));
    Pane->SetLinkTreeEx(&tree);
    Pane->SyncTree(QStringLiteral("add/b.htm"));
    EXPECT_EQ(tree.currentItem(), second);
    Pane->SyncTree(QStringLiteral("add\\none.htm"));
    EXPECT_EQ(tree.currentItem(), nullptr);
}

TEST_F(HtmlPaneTest, TheTitleLabelShowsTheCurrentPagesTitle) {
    AddPage(QStringLiteral("one.htm"), QStringLiteral("<title>Первая</title>1"));
    AddPage(QStringLiteral("two.htm"), QStringLiteral("<title>Вторая</title>2"));
    OpenPane();
    TSkLabel label(nullptr);
    Pane->SetTitleLabel(&label);
    Pane->LoadHtmlFile(QStringLiteral("one.htm"));
    EXPECT_EQ(label.FullCaption(), "Первая");
    Pane->LoadHtmlFile(QStringLiteral("two.htm"));
    EXPECT_EQ(label.FullCaption(), "Вторая");
    // Index 0 is the page on show, so 1 goes back to the first page, and the label has to follow
    // there as it does after a load.
    Pane->SetHistoryIndex(1);
    EXPECT_EQ(label.FullCaption(), "Первая");
}

TEST_F(HtmlPaneTest, ShowImageTagResolvesAgainstTheBasesFolder) {
    AddBytes(QStringLiteral("pics\\a.png"), PngOf(Qt::red));
    OpenPane();
    EXPECT_EQ(Pane->ShowImageTag(QStringLiteral("pics\\page.htm"), QStringLiteral("a.png")),
              "pics\\a.png");
    // The document may hold the backslash as it is or percent-encoded, and either form counts.
    EXPECT_EQ(Pane->toHtml().contains("pics\\a.png") || Pane->toHtml().contains("pics%5Ca.png"),
              true);
}

// Each movement 35 pixels left of the down point moves the page by 3.
TEST_F(HtmlPaneTest, DraggingMovesByATenthOfTheDistanceFromTheDownPoint) {
    AddPage(QStringLiteral("big.htm"),
            QStringLiteral("<table width=\"2000\"><tr><td height=\"2000\">x</td></tr></table>"));
    OpenPane();
    Pane->LoadHtmlFile(QStringLiteral("big.htm"));
    // Starts away from the left edge and, in a table of 2000 pixels, far from the right one, so
    // that the movement is not cut short.
    Pane->SetHorzPos(100);
    Pane->SetMoveCursor(true);
    // Selecting text by mouse is switched off, as it would compete with the drag for the same
    // events.
    EXPECT_EQ(Pane->textInteractionFlags() & Qt::TextSelectableByMouse, 0);
    QTest::mousePress(Pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    const QPoint to(165, 150);
    // Both events carry the same point. The distance is taken from the down point and not from the
    // last event, so each moves the page by 35 / 10 = 3 and the position goes from 100 to 106.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent move(QEvent::MouseMove, to, Pane->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Pane->viewport(), &move);
    }
    EXPECT_EQ(Pane->GetHorzPos(), 106);
    QTest::mouseRelease(Pane->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    // No button is held in this event, so it has to leave the position at 106.
    QMouseEvent after(QEvent::MouseMove, to, Pane->viewport()->mapToGlobal(to), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Pane->viewport(), &after);
    EXPECT_EQ(Pane->GetHorzPos(), 106);
}

} // namespace
