// The thumbnail strip: its page, exactly as it is written, and every way of
// picking an entry.
#include "html_fixture.h"

#include "cp1251codec.h"
#include "gPack.h"
#include "platform.h"
#include "skButton.h"
#include "skListImg.h"
#include "skThumbList.h"
#include "uUtils.h"

#include <QTest>

namespace {

// Brings a name to the form the strip stores and links by: a full path, lowered in cp1251.
// Expected pages must pass through it because the entries in kThree mix letter case and slashes,
// while the built page carries the normalised names.
QString Full(const QString &name) {
    return Cp1251Lower(ExpandRelativePath(name, QString()));
}

const QString kRed =
    QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" "
                   "cellspacing=\"0\" bordercolor=\"#FF0000\"><tr><td>");
// Two spaces stand before bordercolor here and one in the red frame. The pages are compared
// character for character, so the difference has to stay.
const QString kWhite = QStringLiteral("<table width=\"52\" height=\"52\" border=\"1\" "
                                      "cellpadding=\"0\" cellspacing=\"0\"  "
                                      "bordercolor=\"#FFFFFF\"><tr><td>");

// An entry that can be picked: its link is the target's full name, the same string that
// LinkClicked later receives.
QString LinkedCell(const QString &target, const QString &thumb) {
    return kWhite + "<a href=\"" + Full(target) + "\"><img src=\"" + Full(thumb) +
           "\"></a></td></tr></table>";
}

// The picked entry has the red frame and no link, so a picked cell differs from the others in both
// respects.
QString PickedCell(const QString &thumb) {
    return kRed + "<img src=\"" + Full(thumb) + "\"></td></tr></table>";
}

// Builds the expected page around the given cells. Every line, the last included, ends in CR LF,
// and each cell fragment counts as a line of its own, so "<td>", its content and "</td>" must be
// passed separately for a thumbnail.
QString Page(const QStringList &cells, bool centred = false) {
    QStringList lines = {"<html>", "<head></head>",
                         "<body Link=FFFFFF leftMargin=0 topMargin=1 rigthMargin=0>"};
    if (centred) {
        lines.append("<center>");
    }
    lines.append("<table border=\"0\"><tr>");
    lines += cells;
    lines.append("</tr></table>");
    if (centred) {
        lines.append("</center>");
    }
    lines += QStringList{"</body>", "</html>"};
    return lines.join("\r\n") + "\r\n";
}

// Each line reads thumbnail=target;caption. The capital in the first target and the forward slash
// in the second are not kept: the tests expect both names in lower case with backslashes.
const QStringList kThree = {"t\\a_s.jpg=pics\\A.jpg;Первый", "t\\b_s.jpg=pics/b.jpg;Второй",
                            "t\\c_s.jpg=pics\\c.jpg;Третий"};

TEST(ThumbList, ThreeEntriesWithTheSecondPickedAndBothArrowsLinked) {
    TThumbList list;
    list.SetLines(kThree);
    // An arrow is given as two pictures parted by an asterisk: the first is shown while there is
    // somewhere to go, the second at the end of the row.
    list.SetPrevArrow(QStringLiteral("l.gif*l_off.gif"));
    list.SetNextArrow(QStringLiteral("r.gif*r_off.gif"));
    // Indexes count from 0, so this is the middle entry, with neighbours on both sides and
    // therefore two linked arrows.
    ASSERT_TRUE(list.SelectIndex(1));
    EXPECT_EQ(
        list.BuildHtml().toStdString(),
        Page({"<td><a href=\"$prev\"><img src=\"l.gif\" Active></a></td>", "<td>",
              LinkedCell("pics\\a.jpg", "t\\a_s.jpg"), "</td>", "<td>", PickedCell("t\\b_s.jpg"),
              "</td>", "<td>", LinkedCell("pics\\c.jpg", "t\\c_s.jpg"), "</td>",
              "<td><a href=\"$next\"><img src=\"r.gif\" Active></a></td>"})
            .toStdString());
}

TEST(ThumbList, AtTheEndsTheArrowsAreUnlinked) {
    TThumbList list;
    list.SetLines(kThree);
    list.Centered = true;
    list.SetPrevArrow(QStringLiteral("l.gif*l_off.gif"));
    list.SetNextArrow(QStringLiteral("r.gif*r_off.gif"));
    // Nothing has been picked yet, so all three cells are white and linked, although the strip
    // already counts as standing at the first entry and shows the previous arrow unlinked.
    EXPECT_EQ(
        list.BuildHtml().toStdString(),
        Page({"<td><img src=\"l_off.gif\"></td>", "<td>", LinkedCell("pics\\a.jpg", "t\\a_s.jpg"),
              "</td>", "<td>", LinkedCell("pics\\b.jpg", "t\\b_s.jpg"), "</td>", "<td>",
              LinkedCell("pics\\c.jpg", "t\\c_s.jpg"), "</td>",
              "<td><a href=\"$next\"><img src=\"r.gif\" Active></a></td>"},
             true)
            .toStdString());
    ASSERT_TRUE(list.SelectIndex(2));
    EXPECT_TRUE(list.BuildHtml().contains("<td><img src=\"r_off.gif\"></td>"));
    EXPECT_TRUE(list.BuildHtml().contains("<td><a href=\"$prev\"><img src=\"l.gif\" Active>"));
}

TEST(ThumbList, NamesAndCaptions) {
    TThumbList list;
    // The added target equals the second one once that is normalised, so entries 1 and 3 share a
    // name and the lookup below has two to choose from.
    list.SetLines(kThree + QStringList{"t\\d_s.jpg=pics\\b.jpg;Ещё второй"});
    EXPECT_EQ(list.TargetName(0), Full("pics\\a.jpg"));
    EXPECT_EQ(list.IndexOfName(Full("pics\\b.jpg")), 3); // the last of equal names
    EXPECT_EQ(list.IndexOfName(QStringLiteral("nothing")), -1);
    EXPECT_EQ(list.Caption(Full("pics\\c.jpg")), "Третий");
    EXPECT_EQ(list.Caption(QStringLiteral("$next")), "");
    // Four entries make 3 the last index. A refused pick, by index or by name, must leave the
    // state as it was: index 0 with an empty current name, which is how "nothing picked" looks.
    EXPECT_FALSE(list.SelectIndex(4));
    EXPECT_FALSE(list.SelectName(QStringLiteral("nothing")));
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_TRUE(list.CurrentName().isEmpty());
    // An empty list gives no text at all, not a page with an empty table.
    TThumbList empty;
    EXPECT_TRUE(empty.BuildHtml().isEmpty());
}

// ---- the strip control ----

class ListImg : public HtmlPaneTest {
protected:
    void SetUp() override {
        HtmlPaneTest::SetUp();
        QStringList lines = kThree;
        AddPage(QStringLiteral("strip.txt"), lines.join('\n'));
        // The list must be in the pack before it is opened, since LoadList below reads it by its
        // name.
        ASSERT_TRUE(OpenArchive(FromNativePath(WritePack(Members))));
        Strip = std::make_unique<TListImg>(nullptr);
        // Prefixes every fired action: picking an entry reports "pic*" followed by the name that
        // was clicked.
        Strip->ActionText = QStringLiteral("pic");
        Strip->OnControlAction = [this](const QString &action) { Fired.append(action); };
        Strip->resize(120, 70);
        Strip->show();
        Strip->LoadList(QStringLiteral("strip.txt"));
    }
    void TearDown() override {
        // The strip goes first, while the fixture it was loaded from is still set up.
        Strip.reset();
        HtmlPaneTest::TearDown();
    }
    QString Target(int index) const { return Strip->Entries().TargetName(index); }

    std::unique_ptr<TListImg> Strip;
    QStringList Fired;
};

TEST_F(ListImg, PicksByTheLinksOfThePage) {
    Strip->LinkClicked(Target(2));
    EXPECT_EQ(Fired, QStringList({"pic*" + Target(2)}));
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 2);
    // Here the arrows are named without the dollar sign that their links carry in the page.
    Strip->LinkClicked(QStringLiteral("prev"));
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 1);
    Strip->LinkClicked(QStringLiteral("next"));
    Strip->LinkClicked(QStringLiteral("next")); // past the end: the same name again
    EXPECT_EQ(Fired, QStringList({"pic*" + Target(2), "pic*" + Target(1), "pic*" + Target(2),
                                  "pic*" + Target(2)}));
    Strip->LinkClicked(QStringLiteral("elsewhere")); // not an entry: fired, nothing picked
    EXPECT_EQ(Fired.last(), "pic*elsewhere");
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 2);
}

TEST_F(ListImg, PicksByTheKeysAndTheLinkedButtons) {
    TSkButton next(nullptr);
    TSkButton prev(nullptr);
    // Collects clicks that reach a handler of the button's own. It has to stay empty: once the
    // button is linked to the strip, a click moves the strip and does not reach that handler.
    QStringList ownActions;
    QObject::connect(&next, &QPushButton::clicked, [&ownActions] { ownActions.append("own"); });
    Strip->SetNextButton(&next);
    Strip->SetPrevButton(&prev);
    QTest::keyClick(Strip->Pane(), Qt::Key_Right);
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 1);
    EXPECT_TRUE(prev.isEnabled());
    next.click();
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 2);
    // The buttons follow the position: next is disabled at the last entry, and prev at the first.
    EXPECT_FALSE(next.isEnabled());
    QTest::keyClick(Strip->Pane(), Qt::Key_Right); // at the last: fired again
    prev.click();
    QTest::keyClick(Strip->Pane(), Qt::Key_Left);
    EXPECT_EQ(Strip->Entries().CurrentIndex(), 0);
    EXPECT_FALSE(prev.isEnabled());
    // The positions run 0, 1, 2, 2, 1, 0: the key, the next button, the key at the end, the prev
    // button, the key back. Each of the five moves fires once, whichever way it was made.
    EXPECT_EQ(Fired, QStringList({"pic*" + Target(1), "pic*" + Target(2), "pic*" + Target(2),
                                  "pic*" + Target(1), "pic*" + Target(0)}));
    EXPECT_TRUE(ownActions.isEmpty());
}

TEST_F(ListImg, APickKeepsTheRowScrolled) {
    // Three frames of 52 pixels cannot fit in 60, so the row has something to scroll.
    Strip->resize(60, 70);
    Strip->Pane()->SetHorzPos(40);
    const int scrolled = Strip->Pane()->GetHorzPos();
    // The position is read back because the pane may limit it. At 0 the final comparison would
    // hold even if a pick reset the scrolling.
    ASSERT_GT(scrolled, 0);
    Strip->LinkClicked(Target(1));
    EXPECT_EQ(Strip->Pane()->GetHorzPos(), scrolled);
}

TEST_F(ListImg, AClickOnAThumbnailPicksIt) {
    // A text document holds each picture as one object replacement character. No arrows are set in
    // this fixture, so the first one found is the first thumbnail.
    const QTextCursor found =
        Strip->Pane()->document()->find(QString(QChar::ObjectReplacementCharacter));
    ASSERT_FALSE(found.isNull());
    QTextCursor first(Strip->Pane()->document());
    first.setPosition(found.selectionStart());
    // The cursor rectangle is a thin bar at the picture's left edge, so the point is moved 8
    // pixels right to land on the picture. It is in viewport coordinates, which is why the click
    // goes to the viewport.
    const QPoint at = Strip->Pane()->cursorRect(first).center() + QPoint(8, 0);
    QTest::mouseClick(Strip->Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Fired, QStringList({"pic*" + Target(0)}));
    // Qt writes colours in lower case, so the red frame of the picked cell is looked for as
    // "#ff0000".
    EXPECT_TRUE(Strip->Pane()->document()->toHtml().contains("#ff0000"));
}

TEST_F(ListImg, HoveringAThumbnailShowsItsCaptionAndAnArrowNone) {
    // The signal is emitted directly, so no mouse movement is needed. An empty link means that the
    // pointer has left a link, and the tip must then be empty too.
    emit Strip->Pane()->LinkHovered(Target(1));
    EXPECT_EQ(Strip->Pane()->toolTip(), "Второй");
    emit Strip->Pane()->LinkHovered(QStringLiteral("$next"));
    EXPECT_EQ(Strip->Pane()->toolTip(), "");
    emit Strip->Pane()->LinkHovered(QString());
    EXPECT_EQ(Strip->Pane()->toolTip(), "");
}

} // namespace
