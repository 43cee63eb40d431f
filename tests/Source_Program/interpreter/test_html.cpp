// HTML panes and strips in described windows: their keys, the links trees
// and labels make to a pane, the html_* commands and the panes' history
// menus.
#include "described_fixture.h"

#include "skButton.h"
#include "skHTML.h"
#include "skLabel.h"
#include "skListImg.h"
#include "skPopMenu.h"
#include "skTreeView.h"
#include "skUtils.h"

#include <QTextDocument>

namespace {

// The tree's link_html and the label's html_title both name the pane by its section, so loading a
// page can update them. Back and Prev spell glob_action in two ways, "seen*insert" and "seen". The
// history test expects the page's file name after "seen*" from either spelling, for example
// "seen*p4.htm".
const QString kPaneWindow = QStringLiteral(R"([Main]
type=form
width=600
height=400
[html]
type=html
left=0
top=0
width=400
height=300
action=pane
[T]
type=tree
left=400
top=0
width=200
height=300
load=tree.txt
link_html=html
action=html_load*html
[Title]
type=label
left=0
top=300
width=400
height=20
html_title=html
[Back]
type=pop_menu
glob_action=seen*insert
history_back=html
[Prev]
type=pop_menu
glob_action=seen
history_prev=html
)");

class HtmlWindow : public DescribedWindowTest {
protected:
    // The order matters: the pages and tree.txt must be members before LoadStruct reads the keys
    // that use them, and the window is shown because a hidden pane does not step through its
    // history.
    void SetUp() override {
        DescribedWindowTest::SetUp();
        for (int i = 1; i <= 5; ++i) {
            // One arg call fills every %1 in the text, so page 4 gets the title "Страница 4" and
            // the link "$go4".
            AddMember(QStringLiteral("p%1.htm").arg(i),
                      QStringLiteral("<title>Страница %1</title><a href=\"$go%1\">go</a>").arg(i));
        }
        // Only the first two pages have a node, so a test can check that the tree follows the pane
        // for p1.htm and p2.htm but not for the later pages.
        AddMember(QStringLiteral("tree.txt"), QStringLiteral("Первая;p1.htm\nВторая;p2.htm\n"));
        AddMember(QStringLiteral("pane.txt"), kPaneWindow);
        stract = &Make(QStringLiteral("pane.txt"));
        // Set between Make and LoadStruct, so that an action fired while the description loads is
        // recorded too.
        stract->OnAction = [this](const RHelpAction &request) { Handed.append(request.Action); };
        stract->LoadStruct();
        stract->Activate();
        Window->show();
        pane = stract->GetHtml(QStringLiteral("html"));
        tree = stract->GetTree(QStringLiteral("T"));
    }

    // Runs "menu_show" first because a history menu gets its entries when it is opened. The menu
    // is hidden again at once, and its items can still be read afterwards. Each one comes back as
    // "caption=action".
    static QStringList Items(TSkStract &stract, const QString &name) {
        stract.RunAction(QStringLiteral("menu_show*") + name);
        TSkPopMenu *menu = stract.GetPopMenu(name);
        menu->hide();
        QStringList items;
        for (const TSkItem *item : menu->MenuItems()) {
            items.append(item->text() + u'=' + item->ItemAction);
        }
        return items;
    }

    TSkStract *stract = nullptr;
    TSkHtml *pane = nullptr;
    TSkTree *tree = nullptr;
    // Actions passed to the OnAction handler, in the order they arrived.
    QStringList Handed;
};

TEST_F(HtmlWindow, TheTreeAndTheLabelLinkThemselvesToThePane) {
    ASSERT_NE(pane, nullptr);
    // Nothing touches the tree or the label here. The new selection can come only from link_html
    // and the new caption only from html_title, which shows the page's title and not its file
    // name.
    stract->RunAction(QStringLiteral("html_load*html*p2.htm"));
    EXPECT_EQ(pane->CurrentFile(), "p2.htm");
    EXPECT_EQ(tree->GetSelectedData(), "p2.htm");
    EXPECT_EQ(stract->GetLabel(QStringLiteral("Title"))->FullCaption(), "Страница 2");
}

TEST_F(DescribedWindowTest, AMissingHelpFileIsReportedByTheArchive) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\n"));
    // The doubled backslash is C++ escaping, so the command names help\none.htm. The message gives
    // that path after a line break, without the name of the description in front.
    Load(QStringLiteral("d.txt")).RunAction(QStringLiteral("help*help\\none.htm"));
    EXPECT_EQ(Messages, QStringList({"Не найден файл \r\nhelp\\none.htm"}));
}

TEST_F(DescribedWindowTest, AMovingPaneDragsTheWindowOnlyWithItsMoveKey) {
    AddMember(QStringLiteral("m.txt"), QStringLiteral("[Main]\ntype=form\n[Still]\ntype=html\n"
                                                      "[Moving]\ntype=html\nmove=1\n"));
    TSkStract &stract = Load(QStringLiteral("m.txt"));
    // The property sits on the viewport, the child widget that receives a scroll area's mouse
    // events. An unset property converts to false, so this check passes whether the property is
    // missing or false.
    EXPECT_FALSE(
        stract.GetHtml(QStringLiteral("Still"))->viewport()->property("dragsWindow").toBool());
    EXPECT_TRUE(
        stract.GetHtml(QStringLiteral("Moving"))->viewport()->property("dragsWindow").toBool());
}

TEST_F(HtmlWindow, BackAndForwardMoveThroughTheHistoryAndTheTreeFollows) {
    for (const char *page : {"p1.htm", "p2.htm", "p3.htm"}) {
        pane->LoadHtmlFile(QString::fromLatin1(page));
    }
    // Three loads leave p3 at position 0, p2 at 1 and p1 at 2. The "//" joins two commands in one
    // action, so two steps back end at position 2, which is p1.htm.
    stract->RunAction(QStringLiteral("html_back*html//html_back*html"));
    EXPECT_EQ(pane->CurrentFile(), "p1.htm");
    EXPECT_EQ(tree->GetSelectedData(), "p1.htm");
    stract->RunAction(QStringLiteral("html_forward*html"));
    EXPECT_EQ(pane->CurrentFile(), "p2.htm");
    EXPECT_EQ(tree->GetSelectedData(), "p2.htm");
    // Goes straight from position 1 to the newest page. The tree is not checked here because it
    // has no node for p3.htm.
    stract->RunAction(QStringLiteral("html_go_history*html*0"));
    EXPECT_EQ(pane->CurrentFile(), "p3.htm");
    pane->hide(); // hidden panes do not step
    stract->RunAction(QStringLiteral("html_back*html"));
    EXPECT_EQ(pane->CurrentFile(), "p3.htm");
}

// Both print commands hand the page shown to the print entry points: the
// preview over the window that asked, the dialog on its own.
TEST_F(HtmlWindow, PrintAndPreviewHandThePageShownToThePrinting) {
    pane->LoadHtmlFile(QStringLiteral("p2.htm"));
    QStringList printed;
    QWidget *previewOwner = nullptr;
    // The replacements capture local variables by reference, so they must be taken out before this
    // test returns.
    SetPrintEntryPoints(
        [&](QWidget *owner, const QTextDocument &document) {
            previewOwner = owner;
            printed.append(QStringLiteral("preview ") + document.toPlainText());
        },
        [&](const QTextDocument &document) {
            printed.append(QStringLiteral("dialog ") + document.toPlainText());
        });
    stract->RunAction(QStringLiteral("html_preview*html//html_print*html"));
    // Both are emptied before the checks, so that no later print command can call into variables
    // that are gone.
    SetPrintEntryPoints({}, {});
    // The title is not part of a document's plain text, so only the link's text "go" remains of
    // the page.
    EXPECT_EQ(printed, QStringList({"preview go", "dialog go"}));
    EXPECT_EQ(previewOwner, stract->Window());
}

TEST_F(HtmlWindow, LinksFireThePanesActions) {
    pane->LoadHtmlFile(QStringLiteral("p4.htm"));
    // The signal is emitted directly instead of clicking at a place on the page. The leading "$"
    // is dropped and the rest joins the pane's action key: "pane" and "$go4" give "pane*go4".
    emit pane->anchorClicked(QUrl(QStringLiteral("$go4")));
    EXPECT_EQ(Handed, QStringList({"pane*go4"}));
}

// Position 0 is the newest page: at position 0 with five entries the back
// menu lists entries 1 to 4.
TEST_F(HtmlWindow, HistoryMenusListThePagesAroundTheCurrentOne) {
    for (int i = 1; i <= 5; ++i) {
        pane->LoadHtmlFile(QStringLiteral("p%1.htm").arg(i));
    }
    EXPECT_EQ(Items(*stract, QStringLiteral("Back")),
              QStringList({"Страница 4=html_go_history*html*1//seen*p4.htm",
                           "Страница 3=html_go_history*html*2//seen*p3.htm",
                           "Страница 2=html_go_history*html*3//seen*p2.htm",
                           "Страница 1=html_go_history*html*4//seen*p1.htm"}));
    // The newest page has nothing newer than itself, so this menu is empty at position 0.
    EXPECT_TRUE(Items(*stract, QStringLiteral("Prev")).isEmpty());
    // Position 3 is p2.htm. The newer pages at positions 0 to 2 are now the ones in "Prev", newest
    // first, and the page shown is not listed.
    stract->RunAction(QStringLiteral("html_go_history*html*3"));
    EXPECT_EQ(Items(*stract, QStringLiteral("Prev")),
              QStringList({"Страница 5=html_go_history*html*0//seen*p5.htm",
                           "Страница 4=html_go_history*html*1//seen*p4.htm",
                           "Страница 3=html_go_history*html*2//seen*p3.htm"}));
}

// Each line of strip.txt gives a small picture, then its target and caption. The strip starts at
// the first entry, and at that point its HTML holds the second picture of prev_gif, l_off.gif.
TEST_F(DescribedWindowTest, AStripIsBuiltFromItsKeysAndFiresItsAction) {
    AddMember(QStringLiteral("strip.txt"),
              QStringLiteral("a_s.png=a.png;Первая\nb_s.png=b.png;Вторая\n"));
    AddMember(QStringLiteral("s.txt"), QStringLiteral(R"([Main]
type=form
[next]
type=button
action=own
[Strip]
type=list_img
left=0
top=0
width=300
height=70
action=pic
prev_gif=l.gif*l_off.gif
center=1
next_button=next
load=strip.txt
)"));
    QStringList handed;
    TSkStract &stract = Make(QStringLiteral("s.txt"));
    // As in the fixture above, the handler must be in place before LoadStruct, so this test uses
    // Make and not Load.
    stract.OnAction = [&handed](const RHelpAction &request) { handed.append(request.Action); };
    stract.LoadStruct();
    TListImg *strip = stract.GetListImg(QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Entries().Count(), 2);
    const QString html = strip->Pane()->toHtml();
    EXPECT_TRUE(html.contains("l_off.gif")) << html.toStdString();
    // The button has the action "own", yet exactly one action arrives and it is the strip's.
    // next_button therefore takes over the click, which moves from a.png to b.png.
    stract.GetButton(QStringLiteral("next"))->click();
    ASSERT_EQ(handed.size(), 1);
    // Only the start and the end are compared, which leaves open what stands between the action
    // and the file name.
    EXPECT_TRUE(handed[0].startsWith("pic*")) << handed[0].toStdString();
    EXPECT_TRUE(handed[0].endsWith("b.png")) << handed[0].toStdString();
}

} // namespace
