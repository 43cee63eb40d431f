// The keys of each control type, and keys that name other objects.

#include "described_fixture.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skComboBox.h"
#include "skEditBox.h"
#include "skGrid.h"
#include "skLabel.h"
#include "skListBox.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPopMenu.h"
#include "skRButton.h"
#include "skScrollBox.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skTreeView.h"
#include "skTreeViewEx.h"

#include <QBuffer>
#include <QImage>

#include <functional>

namespace {

// One control type with the description that makes it and the check of its result. The name goes
// to GoogleTest unchanged, so it may hold only letters, digits and underscores and must be unique.
struct RKeyCase {
    const char *name;
    // Helper objects such as M, N or B stand before X, because a key finds only objects that
    // already exist when it is read.
    const char *sections; // after the form section; the object checked is "X"
    std::function<void(TSkStract &, QObject *)> check;
};

// ASSERT_NE cannot be used in a function that returns a value, so a wrong type is recorded with
// EXPECT_NE and the null cast result is returned.
template <class T> T *As(QObject *object) {
    auto *typed = qobject_cast<T *>(object);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RKeyCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RKeyCase &row, std::ostream *os) {
    *os << row.name;
}

// The fixture already brings testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add that base a second time.
class TypeKeys : public DescribedWindowTest, public testing::WithParamInterface<RKeyCase> {};

TEST_P(TypeKeys, ActOnTheControl) {
    // The tab puts Child under Top, which is why the tree row counts one top-level item and the
    // tree_ex row looks for k2 one level down.
    AddMember(QStringLiteral("t.txt"), QStringLiteral("Top;k1\n\tChild;k2\n"));
    // List rows part text and data with #;#, while the combo box rows below use a plain semicolon.
    AddMember(QStringLiteral("l.txt"), QStringLiteral("One#;#1\nTwo#;#2\n"));
    AddMember(QStringLiteral("c.txt"), QStringLiteral("One;1\nTwo;2\n"));
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer must be open before save() can write to it; it writes straight into png, so the
    // bytes are complete once save() returns.
    buffer.open(QIODevice::WriteOnly);
    glyph.save(&buffer, "PNG");
    // The picture is binary, so it goes into the members directly and not through AddMember, which
    // is given text here.
    Members["g.png"] = png;
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\nwidth=400\nheight=300\n") +
                  QString::fromUtf8(GetParam().sections));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    QObject *object = stract.GetControl(QStringLiteral("X"));
    // Stops here if the sections made no X, as the check would otherwise work on a null object.
    ASSERT_NE(object, nullptr);
    GetParam().check(stract, object);
    // Comes last so that a complaint raised while loading or during the check fails the row, even
    // when all the values were right.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Types, TypeKeys,
    testing::Values(
        RKeyCase{"button", "[X]\ntype=button\ntext_align=left\nword_wrap=1\ntransparent=0\n",
                 [](TSkStract &, QObject *o) {
                     auto *b = As<TSkButton>(o);
                     EXPECT_EQ(b->TextAlign(), Qt::AlignLeft);
                     EXPECT_TRUE(b->WordWrap());
                     // A transparent key of 0 means that the control paints its own background.
                     EXPECT_TRUE(b->autoFillBackground());
                 }},
        RKeyCase{"sp_button",
                 "[M]\ntype=pop_menu\ncaption=a\naction=a\n[X]\ntype=sp_button\nbmp=g.png\n"
                 "group=2\ndown=1\nmenu=M\nhint_down=d\nhint_up=u\n",
                 [](TSkStract &s, QObject *o) {
                     auto *b = As<TSkSpeedButton>(o);
                     EXPECT_FALSE(b->icon().isNull());
                     EXPECT_EQ(b->GroupIndex, 2);
                     EXPECT_TRUE(b->IsDown() && b->Pressed);
                     EXPECT_EQ(b->menu(), s.GetPopMenu("M"));
                     // Joined so that one comparison covers both hints and would notice them
                     // swapped.
                     EXPECT_EQ(b->HintDown + b->HintUp, "du");
                 }},
        RKeyCase{"panel",
                 "[X]\ntype=panel\nmin_width=50\nmax_width=90\nmin_height=20\nvisible_ex=1\n",
                 [](TSkStract &, QObject *o) {
                     auto *p = As<TSkPanel>(o);
                     EXPECT_EQ(p->minimumSize(), QSize(50, 20));
                     EXPECT_EQ(p->maximumWidth(), 90);
                     EXPECT_TRUE(p->isHidden());
                 }},
        RKeyCase{"parent_panel", "[X]\ntype=parent_panel\ncolor=#102030\nmax_width=90\n",
                 [](TSkStract &, QObject *o) {
                     auto *p = As<TParentPanel>(o);
                     EXPECT_EQ(p->palette().color(QPalette::Window), QColor(0x10, 0x20, 0x30));
                     EXPECT_EQ(p->maximumWidth(), 90);
                 }},
        RKeyCase{"scroll_box", "[X]\ntype=scroll_box\ncolor=FF0000\n",
                 [](TSkStract &, QObject *o) {
                     auto *b = As<TSkScrollBox>(o);
                     // Without a leading # the first pair of digits is blue, so FF0000 gives blue;
                     // with it the order is red, green, blue, as in the parent_panel row.
                     EXPECT_EQ(b->Content()->palette().color(QPalette::Window), QColor(Qt::blue));
                 }},
        RKeyCase{"label",
                 "[X]\ntype=label\nfont=**#FF0000*u\nurl=0\ntext_align=right\nword_wrap=1\n"
                 "caption=Long caption\nauto_size=1\nwidth=60\n",
                 [](TSkStract &, QObject *o) {
                     auto *l = As<TSkLabel>(o);
                     EXPECT_FALSE(l->font().underline()); // "url" 0 after the font
                     EXPECT_TRUE(l->alignment() & Qt::AlignRight);
                     EXPECT_TRUE(l->wordWrap());
                     EXPECT_TRUE(l->AutoSize());
                     // Compared with the label's own heightForWidth and not with a number, since
                     // the height of wrapped text depends on the font of the machine.
                     EXPECT_EQ(l->height(), l->heightForWidth(l->width()));
                 }},
        RKeyCase{"edit_box",
                 "[N]\ntype=edit_box\nonly_number=1\n[X]\ntype=edit_box\nonly_number=1\n"
                 "min_link=N\n",
                 [](TSkStract &s, QObject *o) {
                     auto *e = As<TSkEditBox>(o);
                     EXPECT_TRUE(e->OnlyNumber());
                     EXPECT_EQ(e->MinLink(), s.GetEditBox("N"));
                 }},
        RKeyCase{"check_box", "[X]\ntype=check_box\ncheck=1\nenable_control=A;b\n",
                 [](TSkStract &, QObject *o) {
                     auto *c = As<TSkCheckBox>(o);
                     EXPECT_TRUE(c->isChecked());
                     // The list is cut at the semicolon and the names are lower-cased: A;b gives a
                     // and b.
                     EXPECT_EQ(c->EnableControls, QStringList({"a", "b"}));
                 }},
        RKeyCase{"r_button", "[X]\ntype=r_button\ncheck=true\ncaption=R\n",
                 [](TSkStract &, QObject *o) {
                     // The word true works for this key here, just as 1 does in the check_box row.
                     EXPECT_TRUE(As<TSkRadioButton>(o)->isChecked());
                     EXPECT_EQ(As<TSkRadioButton>(o)->text(), "R");
                 }},
        RKeyCase{"spin_edit", "[X]\ntype=spin_edit\nmin=5\nmax=8\n",
                 [](TSkStract &, QObject *o) {
                     auto *s = As<TSkSpinEdit>(o);
                     // No key sets a value, so the 5 comes from the lower limit alone; the 20 set
                     // next is cut to the upper limit of 8.
                     EXPECT_EQ(s->value(), 5);
                     s->setValue(20);
                     EXPECT_EQ(s->value(), 8);
                 }},
        RKeyCase{"tree",
                 "[B]\ntype=sp_button\n[X]\ntype=tree\nload=t.txt\nmax_height=300\nbordur=0\n"
                 "open_block=1\ncolor_select=#00FF00\nfont_select=*14\nbut_next=B\n",
                 [](TSkStract &s, QObject *o) {
                     auto *t = As<TSkTree>(o);
                     EXPECT_EQ(t->topLevelItemCount(), 1);
                     EXPECT_TRUE(t->OpenBlock());
                     EXPECT_EQ(t->maximumHeight(), 300);
                     // Setting max_height alone must leave the width at Qt's default, which means
                     // no limit.
                     EXPECT_EQ(t->maximumWidth(), QWIDGETSIZE_MAX);
                     EXPECT_EQ(t->frameShape(), QFrame::NoFrame);
                     EXPECT_EQ(t->SelectColor(), QColor(Qt::green));
                     // The part before the star is the font name, left empty here, and the part
                     // after it is the size.
                     EXPECT_EQ(t->SelectFont().pointSize(), 14);
                     EXPECT_EQ(t->NextButton(), s.GetSpButton("B"));
                 }},
        RKeyCase{"tree_ex", "[X]\ntype=tree_ex\ncheck=1\nload=t.txt\ncolor_track=#0000FF\n",
                 [](TSkStract &, QObject *o) {
                     auto *t = As<TSkTreeEx>(o);
                     // The check key stands before load in the description, so items loaded
                     // afterwards must get their boxes too, nested ones included.
                     EXPECT_TRUE(TSkTreeEx::HasCheckBox(t->FindItemByData("k2")));
                     EXPECT_EQ(t->TrackColor(), QColor(Qt::blue));
                 }},
        RKeyCase{"combo_box", "[X]\ntype=combo_box\nload=c.txt\nread_only=1\ncount_line=3\n",
                 [](TSkStract &, QObject *o) {
                     auto *c = As<TSkComboBox>(o);
                     EXPECT_EQ(c->count(), 2);
                     // No key selects an entry; loading alone leaves the first one selected, with
                     // its data and not its text returned.
                     EXPECT_EQ(c->GetSelectedData(), "1");
                     EXPECT_TRUE(c->ReadOnlyMode());
                     EXPECT_EQ(c->maxVisibleItems(), 3);
                 }},
        RKeyCase{"list_box", "[X]\ntype=list_box\nload=l.txt\nmultiselect=1\n",
                 [](TSkStract &, QObject *o) {
                     auto *l = As<TSkListBox>(o);
                     EXPECT_EQ(l->count(), 2);
                     EXPECT_EQ(l->selectionMode(), QAbstractItemView::ExtendedSelection);
                     // No skin key was given, so this is the name a control has without one; the
                     // grid row shows a skin key replacing it.
                     EXPECT_EQ(ThemeObject(l), "default");
                 }},
        RKeyCase{"grid",
                 "[X]\ntype=grid\ncolor_fix=#FF0000\ndraw_line=0\nwidth_fix=90\n"
                 "print_column=3\nwidth_cell=40\nfont_cell=Arial*11\nskin=table\n",
                 [](TSkStract &s, QObject *o) {
                     auto *g = As<TSkGrid>(o);
                     EXPECT_EQ(s.GetGrid(QStringLiteral("X")), g);
                     EXPECT_TRUE(g->OwnerDraw());
                     EXPECT_EQ(g->FixedColour, QColor(255, 0, 0));
                     EXPECT_FALSE(g->StripeByRows);
                     EXPECT_EQ(g->FixedColWidth(), 90);
                     EXPECT_EQ(g->PrintColumns, 3);
                     // The same star notation as for the tree, this time with a font name in front
                     // of the size.
                     EXPECT_EQ(g->CellFont.pointSize(), 11);
                     EXPECT_EQ(ThemeObject(g), "table");
                 }}),
    [](const testing::TestParamInfo<RKeyCase> &info) { return std::string(info.param.name); });

using References = DescribedWindowTest;

// Early names T before T exists, so that link fails with a message. T can name Early, and Late can
// name T, because both targets were made by then. A button's but_next_tree key sets the next
// button of the tree, so NextButton being Late shows which of the two links took hold.
TEST_F(References, OnlyObjectsMadeEarlierAreFound) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[Early]
type=sp_button
but_next_tree=T
[T]
type=tree
but_prev=Early
[Late]
type=sp_button
but_next_tree=T
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    TSkTree *tree = stract.GetTree("T");
    EXPECT_EQ(tree->PrevButton(), stract.GetSpButton("Early"));
    EXPECT_EQ(tree->NextButton(), stract.GetSpButton("Late"));
    // Exactly one message is expected, headed by the name of the description that caused it.
    EXPECT_EQ(Messages, QStringList({"d.txt\r\nGetComponent. Не найден контрол: T"}));
}

// The skin key holds a theme name, a star and a style file. Both controls get their own theme
// name, but only the first to name b.qss carries the style sheet itself.
TEST_F(References, TwoControlsNamingOneSkinFileLinkOnlyTheFirst) {
    AddMember(QStringLiteral("b.qss"), QStringLiteral("TSkButton { color: red; }"));
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[A]
type=button
skin=first*b.qss
[B]
type=combo_box
skin=second*b.qss
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(ThemeObject(stract.GetButton("A")), "first");
    EXPECT_EQ(ThemeObject(stract.GetComboBox("B")), "second");
    EXPECT_FALSE(stract.GetButton("A")->styleSheet().isEmpty());
    EXPECT_TRUE(stract.GetComboBox("B")->styleSheet().isEmpty());
}

} // namespace
