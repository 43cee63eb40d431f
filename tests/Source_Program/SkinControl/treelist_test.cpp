// The tree, list view, list box and combo box controls: their file formats,
// item records, the tree history and stepping, check boxes, the accordion and
// lazy filling, column fitting and the combo box's key rules.

#include "skComboBox.h"
#include "skItemView.h"
#include "skListBox.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"

#include "../archive/archive_fixture.h"
#include "cp1251codec.h"
#include "gPack.h"
#include "uUtils.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>

#include <stdexcept>
#include <vector>

namespace {

// Start of the message for a file the archive lacks; the name follows on its own line, spelled as
// the caller gave it.
const QString kNotFound = QStringLiteral("Не найден файл \r\n");

// Decodes the literals as UTF-8, so that test tables can hold Cyrillic text as plain strings.
QStringList Lines(std::initializer_list<const char *> lines) {
    QStringList list;
    for (const char *line : lines) {
        list.append(QString::fromUtf8(line));
    }
    return list;
}

// "caption(child,child),caption" for a node and its descendants.
QString Shape(const QTreeWidgetItem *node) {
    QString text = node->text(0);
    // A leaf gets no parentheses, so "a(b)" and "a,b" tell a child from a sibling.
    if (node->childCount() > 0) {
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i) {
            children.append(Shape(node->child(i)));
        }
        text += u'(' + children.join(u',') + u')';
    }
    return text;
}

// Joins the top-level nodes with commas; a node with an empty caption shows up as nothing between
// two commas, as in "a(b),,c".
QString Shape(const QTreeWidget &tree) {
    QStringList nodes;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        nodes.append(Shape(tree.topLevelItem(i)));
    }
    return nodes.join(u',');
}

// Number of ancestors: 0 for a top-level node, 1 for its children.
int Depth(const QTreeWidgetItem *node) {
    int depth = 0;
    for (; node->parent() != nullptr; node = node->parent()) {
        ++depth;
    }
    return depth;
}

// A small red picture encoded as BMP in memory, ready to be a pack member.
QByteArray Bitmap() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The point is in viewport coordinates, so mouse events made with it must be sent to the viewport.
// The row must be on show, since a node inside a closed branch has an empty rectangle.
QPoint RowPoint(const QTreeWidget &view, const QTreeWidgetItem *row) {
    return view.visualItemRect(row).center();
}

// Controls live in a shown window; resources come from a temporary archive.
class TreeListTest : public ArchiveTest {
protected:
    void SetUp() override {
        Host.resize(400, 300);
        Host.show();
        // Painting, focus and mouse events need a window that is really on screen; without one the
        // test ends here.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Host));
    }

    // Writes the members to a pack and opens it. A failed ASSERT marks the test as failed but
    // returns from this helper only, not from its caller.
    void OpenPack(const QList<RPackMember> &members) {
        ASSERT_TRUE(OpenArchive(WritePack(members)));
    }

    // Makes a control owned by Host, so tests do not delete it. The explicit show is needed
    // because Host is already visible, and a child added later stays hidden otherwise. Controls
    // share one position, so a newer one covers those made before it.
    template <class T> T *Make() {
        auto *control = new T(&Host);
        control->setGeometry(0, 0, 300, 250);
        control->show();
        return control;
    }

    QWidget Host;
};

// ---- tree files ----

TEST_F(TreeListTest, IndentationPlacesEachLineRelativeToTheLineBefore) {
    // A line belongs under the nearest earlier line with less indentation. In the longest case "e"
    // has two tabs, fewer than the three of "b" and "c" but more than the none of "a", so it joins
    // them as a child of "a", although no line before it had two.
    const struct {
        QStringList lines;
        QString shape;
    } cases[] = {
        {Lines({"a", "\tb", "\t\tc", "d"}), QStringLiteral("a(b(c)),d")},
        // The first line's indentation does not count.
        {Lines({"\t\ta", "\tb"}), QStringLiteral("a(b)")},
        // Spaces count like tabs, one level each.
        {Lines({"a", " b", "\t c", "\td"}), QStringLiteral("a(b(c),d)")},
        {Lines({"a", "\tb", "\t\tc", "\t\t\td", "\te"}), QStringLiteral("a(b(c(d)),e)")},
        // A line far deeper than the one before is one level deeper; lines
        // indented alike after it are its siblings.
        {Lines({"a", "\t\t\tb", "\tc"}), QStringLiteral("a(b,c)")},
        {Lines({"a", "\t\t\tb", "\t\t\tc"}), QStringLiteral("a(b,c)")},
        {Lines({"a", "\t\t\tb", "\t\t\tc", "\t\t\t\td", "\t\te", "f"}),
         QStringLiteral("a(b,c(d),e),f")},
        // The caption ends at the first ";"; an empty line is a node too.
        {Lines({"a;x", "\tb;", "", "c"}), QStringLiteral("a(b),,c")},
    };
    for (const auto &c : cases) {
        // A new tree for each case, so no nodes of the case before can enter the shape.
        TSkTree *tree = Make<TSkTree>();
        tree->FillFromLines(c.lines);
        EXPECT_EQ(Shape(*tree), c.shape) << c.lines.join(u'|').toStdString();
    }
}

TEST_F(TreeListTest, NestingStopsAtTheDeepestLevel) {
    QStringList lines;
    // Line i is indented by i tabs, so each line asks for one level more than the line before.
    // Beyond kMaxLevel the lines become siblings at that level instead of going deeper.
    for (int i = 0; i < 1000; ++i) {
        lines.append(QString(i, u'\t') + QString::number(i));
    }
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(lines);
    // Opening and painting the whole tree exercises the view at the greatest depth the loader can
    // produce.
    tree->expandAll();
    tree->grab();
    const QTreeWidgetItem *last =
        tree->FindNode([](const QTreeWidgetItem *node) { return node->text(0) == u"999"; });
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Depth(last), TSkTreeBase::kMaxLevel);
    EXPECT_EQ(Depth(last->parent()->child(0)), TSkTreeBase::kMaxLevel);
}

TEST_F(TreeListTest, BothTreesReadTheirFilesThroughTheArchive) {
    // The text mixes all three line endings, CR LF, CR and LF, and must still give four lines. The
    // first load below also spells the member's name in another letter case.
    OpenPack({{QStringLiteral("toc\\tree.txt"),
               ToCp1251(QStringLiteral("Двигатель;a.htm\r\n\tБлок;b.htm\rКузов\n\tДверь;d.htm")),
               false}});
    TSkTree *tree = Make<TSkTree>();
    TSkTreeEx *treeEx = Make<TSkTreeEx>();
    tree->LoadTree(QStringLiteral("TOC\\Tree.txt"));
    treeEx->LoadTree(QStringLiteral("toc\\tree.txt"));
    const QString shape = QStringLiteral("Двигатель(Блок),Кузов(Дверь)");
    EXPECT_EQ(Shape(*tree), shape);
    EXPECT_EQ(Shape(*treeEx), shape);
    EXPECT_TRUE(Catcher.Messages.isEmpty());

    // A second load replaces the nodes; a missing file leaves the tree empty.
    tree->LoadTree(QStringLiteral("toc\\tree.txt"));
    EXPECT_EQ(Shape(*tree), shape);
    tree->LoadTree(QStringLiteral("toc\\none.txt"));
    treeEx->LoadTree(QStringLiteral("toc\\none.txt"));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(treeEx->topLevelItemCount(), 0);
    // One message from each tree for the same missing name; the loads that worked added none.
    EXPECT_EQ(Catcher.Messages, QStringList(2, kNotFound + QStringLiteral("toc\\none.txt")));
}

TEST_F(TreeListTest, EachTreeReadsTheDataAfterTheCaptionItsOwnWay) {
    const QStringList lines = Lines({"a; page.htm \t;", "b", "c;;", "d; key ;"});
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(lines);
    // The plain tree takes the text between the first and the second ";" and trims it: "a;
    // page.htm \t;" gives "page.htm", and "c;;" gives an empty text.
    const QStringList data = {QStringLiteral("page.htm"), QString(), QString(),
                              QStringLiteral("key")};
    for (int i = 0; i < 4; ++i) {
        // Even "b", which has no ";" at all, carries a record in the plain tree.
        ASSERT_TRUE(TSkTree::Record(tree->topLevelItem(i)));
        EXPECT_EQ(TSkTree::Record(tree->topLevelItem(i))->DataText, data[i]);
    }

    // The extended tree keeps everything after the first ";" as it is, and
    // nodes without it carry no record.
    OpenPack({{QStringLiteral("t.txt"), ToCp1251(lines.join(u'\n')), false}});
    TSkTreeEx *treeEx = Make<TSkTreeEx>();
    treeEx->LoadTree(QStringLiteral("t.txt"));
    EXPECT_EQ(TSkTreeEx::Record(treeEx->topLevelItem(0))->ItemKey, u" page.htm \t;");
    EXPECT_FALSE(TSkTreeEx::Record(treeEx->topLevelItem(1)));
    // From "c;;" the extended tree keeps the second ";" as the key, where the plain tree saw only
    // its end mark.
    EXPECT_EQ(TSkTreeEx::Record(treeEx->topLevelItem(2))->ItemKey, u";");
    EXPECT_EQ(TSkTreeEx::Record(treeEx->topLevelItem(3))->ItemKey, u" key ;");
}

TEST_F(TreeListTest, DataLookUpsIgnoreTheCaseOfLatinLettersOnly) {
    const QStringList lines =
        Lines({"A;Page.HTM", "\tB;page.htm", "C;Страница", "D;страница", "E"});
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(lines);
    OpenPack({{QStringLiteral("t.txt"), ToCp1251(lines.join(u'\n')), false}});
    TSkTreeEx *treeEx = Make<TSkTreeEx>();
    // Set before the load, because the nodes are made during it.
    treeEx->ShowCheckBoxes = true;
    treeEx->LoadTree(QStringLiteral("t.txt"));

    // The whole text must match, so "page" finds nothing. "page.htm" fits both A and its child B,
    // and the node higher up in the tree is the answer.
    const struct {
        const char *text;
        const char *caption; // nullptr: none found
    } cases[] = {
        {"page.htm", "A"}, {"PAGE.htm", "A"},     {"Страница", "C"},
        {"страница", "D"}, {"СТРАНИЦА", nullptr}, {"page", nullptr},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // An empty caption stands for no node, so both outcomes go through one comparison.
        const QString expected = c.caption != nullptr ? QString::fromUtf8(c.caption) : QString();
        const QTreeWidgetItem *node = tree->FindNodeByData(text);
        const QTreeWidgetItem *item = treeEx->FindItemByData(text);
        EXPECT_EQ(node != nullptr ? node->text(0) : QString(), expected) << c.text;
        EXPECT_EQ(item != nullptr ? item->text(0) : QString(), expected) << c.text;
    }
    // A node without data has a record in the plain tree only, and no check
    // box in the extended one.
    EXPECT_EQ(tree->FindNodeByData(QString()), tree->topLevelItem(3));
    EXPECT_EQ(treeEx->FindItemByData(QString()), nullptr);
    EXPECT_FALSE(TSkTreeEx::HasCheckBox(treeEx->topLevelItem(3)));
}

TEST_F(TreeListTest, TreeIconsAreReadOncePerName) {
    OpenPack({{QStringLiteral("icons\\one.bmp"), Bitmap(), false},
              {QStringLiteral("bad.jpg"), "not a picture", false}});
    TSkTree *tree = Make<TSkTree>();
    // The third field names the icon. The two spellings differ in letter case and in outer spaces,
    // yet share one entry in the icon list; an empty third field means no icon.
    tree->FillFromLines(Lines({"a;;icons\\One.BMP", "b;x; icons\\one.bmp ", "c;x;"}));
    EXPECT_EQ(tree->IconList().size(), 1);
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(tree->topLevelItem(1)->icon(0).isNull());
    EXPECT_TRUE(tree->topLevelItem(2)->icon(0).isNull());
    // A name already read returns its index in the list.
    EXPECT_EQ(tree->GetIconIndex(QStringLiteral("ICONS\\ONE.bmp")), 0);

    // A bitmap that is missing gives no icon; a picture that does not decode
    // stops the load, keeping the nodes made before it.
    EXPECT_EQ(tree->GetIconIndex(QStringLiteral("icons\\none.bmp")), -1);
    EXPECT_EQ(Catcher.Messages, QStringList{kNotFound + QStringLiteral("icons\\none.bmp")});
    // Empties the tree first, so that the shape below holds nothing but the nodes of the failing
    // load.
    tree->ClearTree();
    EXPECT_THROW(tree->FillFromLines(Lines({"a", "b;;bad.jpg", "c"})), EPictureError);
    // The node "b" is made before its icon is read and so outlives the exception; "c" is never
    // reached.
    EXPECT_EQ(Shape(*tree), u"a,b");
    // The load turns painting off while it works and must turn it on again when it is left by an
    // exception too.
    EXPECT_TRUE(tree->updatesEnabled());
}

// ---- history and stepping of the plain tree ----

TEST_F(TreeListTest, HistoryKeepsTheTwentyNewestVisits) {
    TSkTree *tree = Make<TSkTree>();
    QStringList lines;
    for (int i = 0; i < 25; ++i) {
        lines.append(QStringLiteral("n%1").arg(i));
    }
    tree->FillFromLines(lines);
    // Programmatic selection enters the history like a visit by the user. Twenty-five visits
    // exceed the limit by five, so n0 to n4 drop out.
    for (int i = 0; i < 25; ++i) {
        tree->SelectNode(tree->topLevelItem(i));
    }
    EXPECT_EQ(tree->HistoryCount(), 20);
    // Index 0 is the newest entry and higher indexes are older: 24 - 19 = 5 for the last one kept.
    EXPECT_EQ(tree->HistoryNode(0), tree->topLevelItem(24));
    EXPECT_EQ(tree->HistoryNode(19), tree->topLevelItem(5));
    EXPECT_EQ(tree->HistoryNode(20), nullptr);
    EXPECT_EQ(tree->HistoryNode(-1), nullptr);
    EXPECT_EQ(tree->HistoryCaption(0), u"n24");
    EXPECT_EQ(tree->HistoryCaption(19), u"n5");

    // Even a load that finds no file clears the nodes, and the history has to go with them.
    tree->LoadTree(QStringLiteral("missing.txt"));
    EXPECT_EQ(tree->HistoryCount(), 0);
    EXPECT_EQ(tree->HistoryPos(), 0);
}

TEST_F(TreeListTest, GoingBackMovesThePositionWithoutChangingTheLog) {
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(Lines({"a;1", "b;2", "c;3", "d;4"}));
    std::vector<QString> fired;
    // Records the data of the node that is selected when the event fires, which shows that the
    // selection moves before the handlers run.
    QObject::connect(tree, &TSkTree::Clicked,
                     [&fired](TSkTree *t) { fired.push_back(t->GetSelectedData()); });
    for (int i = 0; i < 3; ++i) {
        tree->SelectNode(tree->topLevelItem(i));
    }
    // Positions count backwards from the newest visit: c is 0, b is 1 and a is 2, so adding one
    // goes further back.
    tree->GoHistory(tree->HistoryPos() + 1);
    tree->GoHistory(tree->HistoryPos() + 1);
    EXPECT_EQ(tree->HistoryPos(), 2);
    EXPECT_EQ(tree->HistoryCount(), 3);
    EXPECT_EQ(tree->SelectedNode(), tree->topLevelItem(0));
    // Only the two history steps fired the event; the three SelectNode calls above did not.
    EXPECT_EQ(fired, (std::vector<QString>{"2", "1"}));

    // Outside the history nothing happens.
    tree->GoHistory(3);
    tree->GoHistory(-1);
    EXPECT_EQ(tree->HistoryPos(), 2);
    EXPECT_EQ(fired.size(), 2u);

    // A mouse selection appends after the newest entry.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, RowPoint(*tree, tree->topLevelItem(3)));
    EXPECT_EQ(tree->HistoryPos(), 0);
    EXPECT_EQ(tree->HistoryCount(), 4);
    EXPECT_EQ(tree->HistoryNode(0), tree->topLevelItem(3));
    // The new visit does not cut off the entries that were stepped over: c, the newest before, is
    // now second.
    EXPECT_EQ(tree->HistoryNode(1), tree->topLevelItem(2));
    EXPECT_EQ(fired.back(), u"4");
}

TEST_F(TreeListTest, HistoryOutlivesFailingActionsAndRemovedNodes) {
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(Lines({"a", "b", "c"}));
    for (int i = 0; i < 3; ++i) {
        tree->SelectNode(tree->topLevelItem(i));
    }
    // Stands for a page action that fails while the tree is moving through its history.
    const QMetaObject::Connection failing = QObject::connect(
        tree, &TSkTree::Clicked, [](TSkTree *) { throw std::runtime_error("action failed"); });
    EXPECT_NO_THROW(tree->GoHistory(1));
    QObject::disconnect(failing);
    // GoHistory keeps the exception to itself, and the position has moved although the handler
    // failed.
    EXPECT_EQ(tree->HistoryPos(), 1);
    tree->SelectNode(tree->topLevelItem(0));
    EXPECT_EQ(tree->HistoryCount(), 4);

    // A node removed from the tree leaves its entry without a node.
    delete tree->takeTopLevelItem(2);
    // From newest to oldest the entries are a, c, b, a, so position 1 is the node just deleted. It
    // must read as null and not as a pointer to freed memory, while the caption stays available as
    // the entry's own copy.
    EXPECT_EQ(tree->HistoryNode(1), nullptr);
    EXPECT_EQ(tree->HistoryCaption(1), u"c");
    tree->GoHistory(1);
    // Going to an entry without a node leaves the selection where it was.
    EXPECT_EQ(tree->SelectedNode(), tree->topLevelItem(0));
}

TEST_F(TreeListTest, NextAndPreviousFollowTheNodesShown) {
    TSkTree *tree = Make<TSkTree>();
    auto *next = new TSkSpeedButton(&Host);
    auto *prev = new TSkSpeedButton(&Host);
    // The tree enables and disables these buttons itself as the selection moves, so a dead end can
    // be seen without trying the step.
    tree->SetNextButton(next);
    tree->SetPrevButton(prev);
    tree->FillFromLines(Lines({"a;1", "\tb;2", "c;3"}));
    int clicks = 0;
    QObject::connect(tree, &TSkTree::Clicked, [&clicks] { ++clicks; });

    tree->SelectNode(tree->topLevelItem(0));
    EXPECT_TRUE(next->isEnabled());
    EXPECT_FALSE(prev->isEnabled());
    tree->SelectNext(); // b is inside the closed a
    EXPECT_EQ(tree->GetSelectedData(), u"3");
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(prev->isEnabled());
    // Already at the last node shown, so this step neither moves nor fires, and the click count
    // stays at one.
    tree->SelectNext();
    EXPECT_EQ(clicks, 1);

    // With a open, b lies between a and c, so stepping back from c now stops at b.
    tree->topLevelItem(0)->setExpanded(true);
    tree->SelectPrev();
    EXPECT_EQ(tree->GetSelectedData(), u"2");
    EXPECT_EQ(clicks, 2);
    // The visits are a, c and b; the step that led nowhere left no entry.
    EXPECT_EQ(tree->HistoryCount(), 3);
}

TEST_F(TreeListTest, DoubleClickOpensAndClosesTheSelectedNode) {
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(Lines({"a", "\tb", "c"}));
    QTreeWidgetItem *a = tree->topLevelItem(0);
    // One point serves all the clicks, because nodes opening below a do not move its row.
    const QPoint point = RowPoint(*tree, a);
    // The double click acts on the selected node, so the row is selected first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, point);
    EXPECT_TRUE(a->isExpanded());
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, point);
    EXPECT_FALSE(a->isExpanded());

    // Every key release fires the click event.
    int clicks = 0;
    QObject::connect(tree, &TSkTree::Clicked, [&clicks] { ++clicks; });
    QTest::keyClick(tree, Qt::Key_Down);
    // The node a is closed again, so the next row shown is c, the second top-level node.
    EXPECT_EQ(tree->SelectedNode(), tree->topLevelItem(1));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TreeListTest, OpenBlockKeepsEveryNodeOpen) {
    TSkTree *tree = Make<TSkTree>();
    // Set before the tree is filled, so that the nodes added afterwards come out open without
    // being asked.
    tree->SetOpenBlock(true);
    tree->FillFromLines(Lines({"a", "\tb", "\t\tc", "d", "\te"}));
    // Names just the nodes that have children, since openness says nothing about a leaf.
    for (const char *caption : {"a", "b", "d"}) {
        const QTreeWidgetItem *node = tree->FindNode(
            [caption](const QTreeWidgetItem *n) { return n->text(0) == QLatin1String(caption); });
        EXPECT_TRUE(node->isExpanded()) << caption;
    }
    EXPECT_FALSE(tree->ShowButtons());
    tree->SetOpenBlock(false);
    EXPECT_TRUE(tree->ShowButtons());
    // Lifting the block brings the buttons back but closes no node.
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
}

TEST_F(TreeListTest, SelectedRowKeepsItsColourWithoutFocus) {
    // Needed to take the focus away from the tree, since many styles draw a selected row
    // differently without it.
    auto *other = Make<QLineEdit>();
    TSkTree *tree = Make<TSkTree>();
    tree->FillFromLines(Lines({"a", "b"}));
    const QColor colour(10, 200, 30);
    tree->SetSelectColor(colour);
    tree->SelectNode(tree->topLevelItem(1));
    other->setFocus();
    const QRect row = tree->visualItemRect(tree->topLevelItem(1));
    const QImage shot = tree->viewport()->grab().toImage();
    // Sampled near the right end of the row, clear of the caption, at half its height.
    EXPECT_EQ(QColor(shot.pixel(row.right() - 2, row.center().y())), colour);
    // One row height further up lies the unselected row a, which must not have the colour.
    EXPECT_NE(QColor(shot.pixel(row.right() - 2, row.center().y() - row.height())), colour);
}

TEST_F(TreeListTest, UpdateLockRestoresTheViewsOwnPainting) {
    TSkTree *tree = Make<TSkTree>();
    // A lock taken while the whole window is held off (as while a description
    // loads) must not keep the view off once the window paints again.
    Host.setUpdatesEnabled(false);
    { const TUpdateLock lock(tree); }
    Host.setUpdatesEnabled(true);
    // Switching Host off makes its children read as disabled too. A lock that took this for the
    // tree's own state and restored it would leave the tree marked off for good.
    EXPECT_TRUE(tree->updatesEnabled());

    // Nested locks: only the outer one turns painting back on.
    {
        const TUpdateLock outer(tree);
        { const TUpdateLock inner(tree); }
        EXPECT_FALSE(tree->updatesEnabled());
    }
    EXPECT_TRUE(tree->updatesEnabled());

    // A view switched off on its own stays off.
    tree->setUpdatesEnabled(false);
    { const TUpdateLock lock(tree); }
    Host.setUpdatesEnabled(false);
    // Qt switches the children back on together with Host, except those disabled on their own, so
    // this tells whether the lock preserved the tree's own mark.
    Host.setUpdatesEnabled(true);
    EXPECT_FALSE(tree->updatesEnabled());
}

// ---- the extended tree ----

TEST_F(TreeListTest, ExtendedTreeChecksOnlyNodesWithKeys) {
    OpenPack({{QStringLiteral("t.txt"), "a;1\n\tb;2\nc", false}});
    TSkTreeEx *plain = Make<TSkTreeEx>();
    plain->LoadTree(QStringLiteral("t.txt"));
    // Node a has a key, but without ShowCheckBoxes no node gets a box.
    EXPECT_FALSE(TSkTreeEx::HasCheckBox(plain->topLevelItem(0)));

    TSkTreeEx *tree = Make<TSkTreeEx>();
    tree->ShowCheckBoxes = true;
    tree->LoadTree(QStringLiteral("t.txt"));
    QTreeWidgetItem *a = tree->topLevelItem(0);
    QTreeWidgetItem *b = a->child(0);
    QTreeWidgetItem *c = tree->topLevelItem(1);
    EXPECT_EQ(a->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(TSkTreeEx::HasCheckBox(c));

    tree->CheckAll();
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    EXPECT_EQ(b->checkState(0), Qt::Checked);
    EXPECT_FALSE(TSkTreeEx::HasCheckBox(c));
    tree->UncheckAll();
    EXPECT_EQ(b->checkState(0), Qt::Unchecked);

    // The node c has no key and no box, and toggling must not give it one.
    tree->setCurrentItem(c);
    tree->ToggleSelectedChecked();
    EXPECT_FALSE(TSkTreeEx::HasCheckBox(c));

    // Space goes to the key-down handler only, which toggles the box.
    tree->setCurrentItem(a);
    std::vector<int> keys;
    QObject::connect(tree, &TSkTreeEx::KeyDown, [&keys](TSkTreeEx *t, int key) {
        keys.push_back(key);
        if (key == Qt::Key_Space) {
            t->ToggleSelectedChecked();
        }
    });
    QTest::keyClick(tree, Qt::Key_Space);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Space});
    // Were the view to handle the space bar as well, the box would be toggled twice and end
    // unchecked.
    EXPECT_EQ(a->checkState(0), Qt::Checked);
    // Setting a state the box already has changes nothing; this call does not toggle.
    tree->SetSelectedChecked(true);
    EXPECT_EQ(a->checkState(0), Qt::Checked);
}

TEST_F(TreeListTest, OpeningATopLevelNodeClosesAllOthers) {
    TSkTreeEx *tree = Make<TSkTreeEx>();
    // Keeps focus changes from opening nodes, so that the accordion is seen on its own.
    tree->AutoExpand = false;
    QTreeWidgetItem *a = tree->AddItem(nullptr, QStringLiteral("a"), QStringLiteral("1"));
    QTreeWidgetItem *a1 = tree->AddItem(a, QStringLiteral("a1"), QString());
    tree->AddItem(a1, QStringLiteral("a11"), QString());
    QTreeWidgetItem *b = tree->AddItem(nullptr, QStringLiteral("b"), QString());
    QTreeWidgetItem *b1 = tree->AddItem(b, QStringLiteral("b1"), QString());
    tree->AddItem(b1, QStringLiteral("b11"), QString());

    a->setExpanded(true);
    a1->setExpanded(true);
    // Opening b1, which is not a top-level node, leaves the open branch a alone.
    b1->setExpanded(true);
    EXPECT_TRUE(a->isExpanded());
    b->setExpanded(true);
    EXPECT_TRUE(b->isExpanded());
    EXPECT_FALSE(a->isExpanded());
    EXPECT_FALSE(a1->isExpanded());
    // The node b1 had been opened inside the closed b, and it too is shut when b opens.
    EXPECT_FALSE(b1->isExpanded());
    b1->setExpanded(true);
    EXPECT_TRUE(b->isExpanded());

    // With auto-expand a node opens when it becomes the focused one.
    tree->AutoExpand = true;
    // The focus opens a, and as a is a top-level node, that in turn closes b.
    tree->setCurrentItem(a);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(b->isExpanded());
}

TEST_F(TreeListTest, ExpandingHandlerFillsNodesOnDemand) {
    TSkTreeEx *tree = Make<TSkTreeEx>();
    const QString placeholder = QStringLiteral("...");
    std::vector<QString> filled;
    // Each node opened for the first time gets two children, down to level 2.
    tree->SetExpandingHandler([&](QTreeWidgetItem *node) {
        // A single child with the placeholder caption marks a node as not filled yet. Without this
        // check a node opened again would be filled a second time.
        if (node->childCount() != 1 || node->child(0)->text(0) != placeholder) {
            return;
        }
        filled.push_back(node->text(0));
        // The taken child belongs to the caller, so it is deleted here before the real children go
        // in.
        delete node->takeChild(0);
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem *child = tree->AddItem(node, node->text(0) + QString::number(i),
                                                   node->text(0) + QString::number(i));
            // A placeholder makes the child openable. Children at level 2 get none, which ends the
            // filling there.
            if (Depth(child) < 2) {
                tree->AddItem(child, placeholder, QString());
            }
        }
    });
    for (const char *caption : {"a", "b"}) {
        QTreeWidgetItem *top = tree->AddItem(nullptr, QLatin1String(caption), QString());
        tree->AddItem(top, placeholder, QString());
    }
    tree->topLevelItem(1)->setExpanded(true);
    // Opens a and then the children its handler has just added, so the filling has to be finished
    // before the view goes on to them. The node b was opened by one level, so b0 and b1 keep their
    // placeholders.
    tree->expandRecursively(tree->model()->index(0, 0));
    EXPECT_EQ(Shape(*tree), u"a(a0(a00,a01),a1(a10,a11)),b(b0(...),b1(...))");
    EXPECT_EQ(filled, (std::vector<QString>{"b", "a", "a0", "a1"}));
    // The accordion does not run in the handler's place.
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
    EXPECT_EQ(tree->FindItemByData(QStringLiteral("A01"))->text(0), u"a01");
}

TEST_F(TreeListTest, ExtendedTreeStepsWithoutOpeningNodes) {
    TSkTreeEx *tree = Make<TSkTreeEx>();
    OpenPack({{QStringLiteral("t.txt"), "a;k1\n\tb;k2\n\t\tb1\nc", false}});
    tree->LoadTree(QStringLiteral("t.txt"));
    std::vector<QString> selected;
    QObject::connect(tree, &TSkTreeEx::ItemSelected, [&selected](TSkTreeEx *, QTreeWidgetItem *n) {
        selected.push_back(n->text(0));
    });
    // Without a focused node there is no place to step from, so nothing is selected and no event
    // fires.
    tree->SelectNext(); // no focused node
    EXPECT_TRUE(selected.empty());

    tree->SelectItem(tree->topLevelItem(0));
    // Selecting a node directly opens it, as AutoExpand is on.
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(tree->GetSelectedData(), u"k1");
    tree->SelectNext();
    QTreeWidgetItem *b = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(tree->currentItem(), b);
    EXPECT_FALSE(b->isExpanded());
    // The step left b closed, yet the setting reads as on again afterwards, so stepping must not
    // change it for later selections.
    EXPECT_TRUE(tree->AutoExpand);
    EXPECT_EQ(tree->GetSelectedData(), u"k2");
    tree->SelectNext();
    // As b is closed, its child b1 is skipped and the step lands on c, which has no key.
    EXPECT_EQ(tree->GetSelectedData(), QString());
    tree->SelectNext();
    tree->SelectPrev();
    // Four entries for five calls: the third SelectNext was already at c, the last node, and
    // reported nothing.
    EXPECT_EQ(selected, (std::vector<QString>{"a", "b", "c", "b"}));
}

// "treeex_go" in a tree without buttons: the node inside closed branches far
// below is opened to and shown.
TEST_F(TreeListTest, SelectingANodeOpensItsBranchesAndShowsIt) {
    TSkTreeEx *tree = Make<TSkTreeEx>();
    QByteArray lines;
    // Forty rows are more than a view 250 pixels high can show, so the node searched for starts
    // outside it.
    for (int i = 0; i < 40; ++i) {
        lines += "row" + QByteArray::number(i) + "\n";
    }
    OpenPack({{QStringLiteral("t.txt"), lines + "a\n\tb\n\t\tdeep;key", false}});
    tree->LoadTree(QStringLiteral("t.txt"));
    tree->SetShowButtons(false);
    // Closes both ancestors again, so that SelectItem has to open them by itself.
    tree->collapseAll();
    QTreeWidgetItem *deep = tree->FindItemByData(QStringLiteral("key"));
    ASSERT_NE(deep, nullptr);
    tree->SelectItem(deep);
    EXPECT_TRUE(deep->parent()->isExpanded());
    EXPECT_TRUE(deep->parent()->parent()->isExpanded());
    EXPECT_EQ(tree->currentItem(), deep);
    const QRect row = tree->visualItemRect(deep);
    // A node inside a closed branch has an empty rectangle, so this check comes before the one on
    // its position.
    EXPECT_FALSE(row.isEmpty());
    EXPECT_TRUE(tree->viewport()->rect().contains(row)) << row.y();
}

// ---- list view ----

TEST_F(TreeListTest, ListHeaderMakesColumnsWithOptionalWidths) {
    TSkListView *list = Make<TSkListView>();
    // Width of a column whose header names none, read from the view because it depends on the
    // style.
    const int standard = list->header()->defaultSectionSize();
    // The number in brackets is the width. An empty header still makes one column, a missing
    // closing bracket is accepted, and a separator at the end adds no column.
    const struct {
        const char *header;
        QStringList captions;
        std::vector<int> widths;
    } cases[] = {
        {"Поз[40]&&Номер[150]&&Наименование",
         Lines({"Поз", "Номер", "Наименование"}),
         {40, 150, standard}},
        {"", QStringList{QString()}, {standard}},
        {"A[80&&B&&", Lines({"A", "B"}), {80, standard}},
    };
    for (const auto &c : cases) {
        list->SetColumns(QString::fromUtf8(c.header));
        QStringList captions;
        std::vector<int> widths;
        for (int i = 0; i < list->columnCount(); ++i) {
            captions.append(list->headerItem()->text(i));
            widths.push_back(list->columnWidth(i));
        }
        EXPECT_EQ(captions, c.captions) << c.header;
        EXPECT_EQ(widths, c.widths) << c.header;
    }
    EXPECT_THROW(list->SetColumns(QStringLiteral("A[10]&&B[x]&&C")), EConvertError);
    // The column B was added before its width failed to convert, so A and B remain and C is never
    // made.
    EXPECT_EQ(list->columnCount(), 2);
}

TEST_F(TreeListTest, QueuedRowsComeInTogetherAndClearingDropsThem) {
    TSkListView *list = Make<TSkListView>();
    list->SetColumns(QStringLiteral("A&&B"));
    list->AddRow(QStringLiteral("first"), QStringLiteral("k0"), 10);
    // The queued row is returned at once, so its other cells can be set before it enters the list.
    list->QueueRow(QStringLiteral("second"), QStringLiteral("k1"), 11)->setText(1, "x");
    list->QueueRow(QStringLiteral("third"), QString(), 12);
    // Queued rows stay out of the list until FlushRows adds them in one go.
    EXPECT_EQ(list->topLevelItemCount(), 1);
    list->FlushRows();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("second"));
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("x"));
    EXPECT_EQ(list->GetRowKey(1), QStringLiteral("k1"));
    EXPECT_EQ(list->GetRowNumber(2), 12);
    list->QueueRow(QStringLiteral("dropped"), QString(), 13);
    list->ClearRows(false);
    // The row queued before the clearing must not come back with a later flush.
    list->FlushRows();
    EXPECT_EQ(list->topLevelItemCount(), 0);
}

TEST_F(TreeListTest, ListRowsCarryKeysAndNumbers) {
    // The first line is the column header and the others are rows. The first "#:#" starts the key,
    // so the last row has the key "k#:#x"; a row may have fewer cells than there are columns.
    OpenPack({{QStringLiteral("data\\caption_det.txt"),
               ToCp1251(QStringLiteral("Поз[40]&&Номер&&Имя\r\n"
                                       "1&&A-1&&Болт#:#k1\r\n"
                                       "2&&B-2\r\n"
                                       "3&&C-3&&Гайка#:#k#:#x\r\n")),
               false}});
    TSkListView *list = Make<TSkListView>();
    list->LoadList(QStringLiteral("data\\caption_det.txt"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->columnCount(), 3);
    const QTreeWidgetItem *first = list->topLevelItem(0);
    EXPECT_EQ(first->text(0), u"1");
    EXPECT_EQ(first->text(1), u"A-1");
    EXPECT_EQ(first->text(2), u"Болт");
    EXPECT_EQ(list->GetRowKey(0), u"k1");
    EXPECT_EQ(list->GetRowKey(1), QString());
    EXPECT_EQ(list->GetRowKey(2), u"k#:#x");
    // Rows read from a file carry no number of their own and report 0.
    EXPECT_EQ(list->GetRowNumber(0), 0);
    // Row indexes outside the list give an empty key and the number 0, just as having no selection
    // does below.
    EXPECT_EQ(list->GetRowKey(3), QString());
    EXPECT_EQ(list->GetRowKey(-1), QString());
    EXPECT_EQ(list->GetRowNumber(7), 0);
    EXPECT_EQ(list->GetSelectedKey(), QString());
    EXPECT_EQ(list->GetSelectedNumber(), 0);

    QTreeWidgetItem *added = list->AddRow(QStringLiteral("4"), QStringLiteral("k4"), 57);
    // The caption is column 0, so the first appended text goes to column 1.
    TSkListView::AppendSubItem(added, QStringLiteral("D-4"));
    EXPECT_EQ(added->text(1), u"D-4");
    list->setCurrentItem(added);
    EXPECT_EQ(list->GetSelectedKey(), u"k4");
    EXPECT_EQ(list->GetSelectedNumber(), 57);

    // A missing list leaves columns and rows alone.
    list->LoadList(QStringLiteral("data\\none.txt"));
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->columnCount(), 3);
    EXPECT_EQ(Catcher.Messages, QStringList{kNotFound + QStringLiteral("data\\none.txt")});

    list->ClearRows(false);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->columnCount(), 3);
}

TEST_F(TreeListTest, LastColumnTakesTheWidthTheOthersLeave) {
    // Hidden, the list fits only when told to.
    auto *list = new TSkListView(&Host);
    // The other two columns take 150. A list 500 wide leaves 500 - 150 - 21 = 329 and one 200 wide
    // leaves 200 - 150 - 22 = 28. At 300 the columns add up to exactly the list's width, and the
    // last one keeps its 150.
    const struct {
        int width;
        int last;
    } cases[] = {{500, 150 + 179}, {200, 150 - 122}, {300, 150}};
    for (const auto &c : cases) {
        // Sets the last column back to 150 before each case, as the result depends on its present
        // width.
        list->SetColumns(QStringLiteral("a[100]&&b[50]&&c[150]"));
        list->resize(c.width, 200);
        list->FitLastColumn();
        EXPECT_EQ(list->columnWidth(2), c.last) << c.width;
    }
    // The user cannot widen the fitted column; a resize fits it again.
    list->header()->resizeSection(2, 400);
    EXPECT_EQ(list->columnWidth(2), 150);
    list->show();
    list->resize(500, 200);
    // This time the resize event of the visible list did the fitting, without a call to
    // FitLastColumn.
    EXPECT_EQ(list->columnWidth(2), 150 + 200 - 21);
}

TEST_F(TreeListTest, CaptionPrefixSearchRunsFromTheStartRow) {
    TSkListView *list = Make<TSkListView>();
    // The search must also cope with a list that has neither columns nor rows.
    EXPECT_EQ(list->FindByCaptionPrefix(QStringLiteral("a"), 0), nullptr);
    list->SetColumns(QStringLiteral("Имя"));
    for (const char *caption : {"Болт", "бочка", "Гайка", "болт М6"}) {
        list->AddRow(QString::fromUtf8(caption), QString(), 0);
    }
    // The search ignores letter case, for Cyrillic too, and does not wrap round: "гай" from row 3
    // misses row 2. A start outside the list, 10 or -5, counts as row 0, and an empty text matches
    // nothing.
    const struct {
        const char *text;
        int start;
        int row; // -1: none
    } cases[] = {
        {"бол", 0, 0},  {"БОЛ", 1, 3}, {"бол", 10, 0},    {"бол", -5, 0},
        {"гай", 3, -1}, {"", 0, -1},   {"болт м6", 0, 3},
    };
    for (const auto &c : cases) {
        const QTreeWidgetItem *row = list->FindByCaptionPrefix(QString::fromUtf8(c.text), c.start);
        EXPECT_EQ(row != nullptr ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(row))
                                 : -1,
                  c.row)
            << c.text << " from " << c.start;
    }
}

TEST_F(TreeListTest, RowSelectionIsReportedPerRow) {
    TSkListView *list = Make<TSkListView>();
    // Set before the rows are added, since a row gets its box when it is made.
    list->CheckBoxes = true;
    list->SetColumns(QStringLiteral("a&&b"));
    QTreeWidgetItem *first = list->AddRow(QStringLiteral("1"), QString(), 1);
    QTreeWidgetItem *second = list->AddRow(QStringLiteral("2"), QString(), 2);
    EXPECT_EQ(first->checkState(0), Qt::Unchecked);
    // The box is shown, but Qt does not let a click change it, so its state is left to the
    // program.
    EXPECT_FALSE(first->flags().testFlag(Qt::ItemIsUserCheckable));

    std::vector<std::pair<int, bool>> changes;
    QObject::connect(list, &TSkListView::RowSelectionChanged,
                     [&](QTreeWidgetItem *row, bool selected) {
                         changes.emplace_back(list->indexOfTopLevelItem(row), selected);
                     });
    list->setCurrentItem(first);
    list->setCurrentItem(second);
    // Moving the selection gives two reports, the old row going off first and then the new one
    // coming on; the very first selection has no old row to report.
    EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{0, true}, {0, false}, {1, true}}));
}

// ---- list box and combo box ----

TEST_F(TreeListTest, ListBoxItemsCarryDataTexts) {
    OpenPack({{QStringLiteral("list.txt"), ToCp1251(QStringLiteral("Один#;#1.htm\nДва")), false}});
    TSkListBox *box = Make<TSkListBox>();
    box->FillFromLines(Lines({"Первый#;#page1.htm", "Второй", "Третий#;#a#;#b"}));
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->item(2)->text(), u"Третий");
    EXPECT_EQ(box->GetItemData(0), u"page1.htm");
    EXPECT_EQ(box->GetItemData(1), QString());
    // Just the first "#;#" separates, so later ones belong to the data.
    EXPECT_EQ(box->GetItemData(2), u"a#;#b");
    EXPECT_EQ(box->GetItemData(3), QString());

    box->LoadList(QStringLiteral("none.txt"));
    // A missing file leaves the items as they were, whereas the trees are emptied by one.
    EXPECT_EQ(box->count(), 3);
    box->LoadList(QStringLiteral("list.txt"));
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->GetItemData(0), u"1.htm");

    int fired = 0;
    QObject::connect(box, &TSkListBox::DoubleClicked,
                     [&fired, box](TSkListBox *sender) { fired += sender == box ? 1 : 100; });
    const QPoint point = box->visualItemRect(box->item(1)).center();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(box->currentRow(), 1);
}

TEST_F(TreeListTest, ComboItemsNeedACaption) {
    TSkComboBox *box = Make<TSkComboBox>();
    // The line without a caption is skipped and leaves no gap, so "Два" gets index 1. The data is
    // everything after the first ";", as in "3;x".
    box->FillFromLines(Lines({"Один;1", ";skip", "Два", "Три;3;x"}));
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(1), u"Два");
    box->setCurrentIndex(-1);
    EXPECT_EQ(box->GetSelectedData(), QString());
    box->setCurrentIndex(2);
    EXPECT_EQ(box->GetSelectedData(), u"3;x");
    // An empty caption is refused with 0 and adds nothing. Otherwise the result is the new number
    // of items, not an index: the fourth item gives 4.
    EXPECT_EQ(box->AddItem(QString(), QStringLiteral("d")), 0);
    EXPECT_EQ(box->AddItem(QStringLiteral("Четыре"), QStringLiteral("4")), 4);
    box->ClearItems();
    EXPECT_EQ(box->count(), 0);
}

TEST_F(TreeListTest, ReadOnlyComboTakesNoTyping) {
    TSkComboBox *box = Make<TSkComboBox>();
    box->FillFromLines(Lines({"apple;1", "banana;2"}));
    box->SetReadOnly(true);
    EXPECT_FALSE(box->isEditable());
    box->setCurrentIndex(0);
    box->setFocus();
    // A standard combo box that is not editable would jump to "banana" on this key.
    QTest::keyClicks(box, QStringLiteral("b"));
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_TRUE(box->ChangeAttached());

    box->SetReadOnly(false);
    // The line edit exists only while the box is editable, so it is used after SetReadOnly(false).
    // Clearing it makes the typed text the whole content.
    box->lineEdit()->clear();
    QTest::keyClicks(box, QStringLiteral("xy"));
    EXPECT_EQ(box->currentText(), u"xy");
}

TEST_F(TreeListTest, TypingInAnEditableComboDetachesItsChoice) {
    TSkComboBox *box = Make<TSkComboBox>();
    box->FillFromLines(Lines({"a;1", "b;2", "c;3"}));
    box->setCurrentIndex(0);
    box->setFocus();
    std::vector<QString> fired;
    QObject::connect(box, &TSkComboBox::Changed,
                     [&fired](TSkComboBox *b) { fired.push_back(b->GetSelectedData()); });

    // Enter keeps the choice attached.
    QTest::keyClick(box, Qt::Key_Return);
    // Pressed without a release, because the release is what detaches the choice; the press alone
    // selects b and fires once.
    QTest::keyPress(box, Qt::Key_Down);
    EXPECT_EQ(fired, std::vector<QString>{"2"});

    QTest::keyRelease(box, Qt::Key_Down);
    EXPECT_FALSE(box->ChangeAttached());
    // The arrow key still moves the choice to c, but while it is detached no change is reported.
    QTest::keyPress(box, Qt::Key_Down);
    EXPECT_EQ(box->currentIndex(), 2);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TreeListTest, WheelOverComboChangesNothing) {
    TSkComboBox *box = Make<TSkComboBox>();
    box->FillFromLines(Lines({"a", "b", "c"}));
    box->setCurrentIndex(1);
    const QPointF centre = box->rect().center();
    // One notch downwards, which would select the next item in a standard combo box.
    QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
    // An ignored wheel event would go on to the parent, so the box has to accept it even though it
    // does nothing with it.
    EXPECT_TRUE(wheel.isAccepted());
    EXPECT_EQ(box->currentIndex(), 1);
}

} // namespace
