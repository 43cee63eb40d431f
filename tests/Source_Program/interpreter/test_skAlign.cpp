/*
 * Checks where docked and anchored child widgets end up, by comparing geometry in parent
 * coordinates with exact rectangles. The table cases go through RunLayout, which builds a parent
 * and its children, may resize the parent, and reads the rectangles back; the single tests below
 * them drive the same calls by hand to cover hiding, nesting, deferral, size limits and deletion.
 * Most parents are never shown, so a resize of theirs is followed by an explicit RealignControls
 * before anything is compared.
 */
#include "skAlign.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct RChild {
    // For a docked child only the size across its edge matters: 0,0,10,20 docked to the top of a
    // 200 wide parent becomes 0,0,200,20.
    QRect start;
    TAlign align = TAlign::None;
    TAnchors anchors = DefaultAnchors;
    bool hidden = false;
};

struct RLayoutCase {
    const char *name;
    QSize parent;
    std::vector<RChild> children;
    // Empty braces give QSize(), which is -1 by -1 and so invalid; a size of 0 by 0 would count as
    // a real resize.
    QSize resizedTo; // invalid: no resize
    // One rectangle per child in creation order, hidden children included.
    std::vector<QRect> expected;
};

// Builds the children in order (creation order), applying bounds, anchors and
// align as the interpreter does, then resizes the parent if asked.
std::vector<QRect> RunLayout(const RLayoutCase &c) {
    QWidget parent;
    parent.resize(c.parent);
    std::vector<QWidget *> made;
    for (const RChild &wanted : c.children) {
        auto *child = new QWidget(&parent);
        SetControlBounds(child, wanted.start);
        SetAnchors(child, wanted.anchors);
        SetAlign(child, wanted.align);
        if (wanted.hidden) {
            // Nothing in this function is ever shown, yet the other children take room; it is the
            // explicit hide() that takes a child out of the layout. It comes after SetAlign, so
            // the hidden control has already been docked and keeps a full-width rectangle.
            child->hide();
        }
        made.push_back(child);
    }
    if (c.resizedTo.isValid()) {
        parent.resize(c.resizedTo);
        RealignControls(&parent); // hidden parents get their resize event late
    }
    std::vector<QRect> result;
    for (QWidget *child : made) {
        result.push_back(child->geometry());
    }
    return result;
}

// Has to stand above kCases, because a row there copies it during initialisation.
const TAnchors kAll = TAnchors(akLeft) | akTop | akRight | akBottom;

// Top and bottom are served before left and right, whatever the creation order: with 10 taken at
// each end of a height of 100, the left child gets y 10 and height 80, and the client gets 200 -
// 30 - 40 = 130 in width. A 60 wide left child in a 50 wide parent leaves the client width 0, not
// -10. Without a horizontal anchor the centre scales: 80 + 20 = 100 of 200 becomes 200 of 400, so
// x is 200 - 20 = 180.
const RLayoutCase kCases[] = {
    {"top stacks in creation order",
     {200, 100},
     {{{0, 0, 10, 20}, TAlign::Top}, {{0, 0, 10, 30}, TAlign::Top}},
     {},
     {{0, 0, 200, 20}, {0, 20, 200, 30}}},
    {"bottom stacks upwards",
     {200, 100},
     {{{0, 0, 10, 20}, TAlign::Bottom}, {{0, 0, 10, 30}, TAlign::Bottom}},
     {},
     {{0, 80, 200, 20}, {0, 50, 200, 30}}},
    {"left and right take the height between top and bottom",
     {200, 100},
     {{{0, 0, 30, 5}, TAlign::Left},
      {{0, 0, 5, 10}, TAlign::Top},
      {{0, 0, 40, 5}, TAlign::Right},
      {{0, 0, 5, 10}, TAlign::Bottom},
      {{0, 0, 5, 5}, TAlign::Client}},
     {},
     {{0, 10, 30, 80}, {0, 0, 200, 10}, {160, 10, 40, 80}, {0, 90, 200, 10}, {30, 10, 130, 80}}},
    {"a hidden control takes no room",
     {200, 100},
     {{{0, 0, 10, 20}, TAlign::Top, DefaultAnchors, true}, {{0, 0, 10, 30}, TAlign::Top}},
     {},
     {{0, 0, 200, 20}, {0, 0, 200, 30}}},
    {"docked controls follow the parent",
     {200, 100},
     {{{0, 0, 30, 5}, TAlign::Left}, {{0, 0, 5, 5}, TAlign::Client}},
     {300, 150},
     {{0, 0, 30, 150}, {30, 0, 270, 150}}},
    {"client larger than what is left gets nothing",
     {50, 40},
     {{{0, 0, 60, 5}, TAlign::Left}, {{0, 0, 5, 5}, TAlign::Client}},
     {},
     {{0, 0, 60, 40}, {60, 0, 0, 40}}},
    {"custom and none stay where they are",
     {200, 100},
     {{{5, 6, 7, 8}, TAlign::Custom}, {{9, 10, 11, 12}, TAlign::None}},
     {300, 200},
     {{5, 6, 7, 8}, {9, 10, 11, 12}}},
    {"right anchor keeps the distance to the right edge",
     {200, 100},
     {{{150, 10, 40, 20}, TAlign::None, TAnchors(akRight) | akTop}},
     {300, 100},
     {{250, 10, 40, 20}}},
    {"left and right anchors stretch",
     {200, 100},
     {{{10, 10, 180, 20}, TAlign::None, TAnchors(akLeft) | akRight | akTop}},
     {300, 100},
     {{10, 10, 280, 20}}},
    {"all four anchors stretch both ways",
     {200, 100},
     {{{10, 10, 180, 80}, TAlign::None, kAll}},
     {100, 50},
     {{10, 10, 80, 30}}},
    {"bottom anchor moves with the bottom edge",
     {200, 100},
     {{{10, 70, 40, 20}, TAlign::None, TAnchors(akLeft) | akBottom}},
     {200, 160},
     {{10, 130, 40, 20}}},
    {"no horizontal anchor keeps the centre proportional",
     {200, 100},
     {{{80, 10, 40, 20}, TAlign::None, TAnchors(akTop)}},
     {400, 100},
     {{180, 10, 40, 20}}},
};

// Only the table runs on this class, as Cases/AlignLayout; the plain TEST cases further down share
// the name but form a separate suite.
class AlignLayout : public testing::TestWithParam<RLayoutCase> {};

TEST_P(AlignLayout, PlacesChildren) {
    const RLayoutCase &c = GetParam();
    const std::vector<QRect> got = RunLayout(c);
    // Must stop the test on a mismatch, since the loop indexes expected by the positions in got.
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i], c.expected[i]) << c.name << ", child " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AlignLayout, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RLayoutCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the spaces become underscores. Names must still differ after that,
                             // or the suite fails to register.
                             std::string name = info.param.name;
                             for (char &ch : name) {
                                 // The cast is needed because std::isalnum is undefined for
                                 // negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// There is no RealignControls call here: hide() and show() must trigger the new layout themselves.
// The first control returns above the second, so its place comes from creation order and not from
// when it was shown.
TEST(AlignLayout, ShowingAHiddenControlDocksItAgainInItsPlace) {
    QWidget parent;
    parent.resize(200, 100);
    auto *first = new QWidget(&parent);
    auto *second = new QWidget(&parent);
    SetControlBounds(first, {0, 0, 10, 20});
    SetControlBounds(second, {0, 0, 10, 30});
    SetAlign(first, TAlign::Top);
    SetAlign(second, TAlign::Top);
    first->hide();
    EXPECT_EQ(second->geometry(), QRect(0, 0, 200, 30));
    first->show();
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 20));
    EXPECT_EQ(second->geometry(), QRect(0, 20, 200, 30));
}

TEST(AlignLayout, ResizingADockedControlMovesItsNeighbours) {
    QWidget parent;
    parent.resize(200, 100);
    parent.show();
    auto *top = new QWidget(&parent);
    auto *client = new QWidget(&parent);
    SetAlign(top, TAlign::Top);
    SetAlign(client, TAlign::Client);
    // A child added to a parent that is already visible stays hidden until it is shown itself.
    top->show();
    client->show();
    top->resize(top->width(), 40); // a control sizing itself, e.g. to its text
    EXPECT_EQ(client->geometry(), QRect(0, 40, 200, 60));
}

TEST(AlignLayout, NestedContainersFollowWhileTheWindowIsHidden) {
    QWidget window;
    window.resize(300, 200);
    auto *panel = new QWidget(&window);
    SetControlBounds(panel, {0, 0, 50, 60});
    // Docking widens the panel from 50 to 300 at once. The corner below relies on that: its right
    // edge at 290 is then 10 from the panel's edge, which gives x 500 - 10 - 30 = 460 after the
    // resize.
    SetAlign(panel, TAlign::Top);
    auto *inner = new QWidget(panel);
    SetAlign(inner, TAlign::Client);
    auto *corner = new QWidget(panel);
    SetControlBounds(corner, {260, 10, 30, 10});
    SetAnchors(corner, TAnchors(akRight) | akTop);

    window.resize(500, 200);
    // One call on the window must also reach the children of the panel.
    RealignControls(&window);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 500, 60));
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 500, 60));
    EXPECT_EQ(corner->geometry(), QRect(460, 10, 30, 10));
}

// While docking is deferred nothing moves; afterwards each container is
// placed once, outer ones first, as if every step had been placed at once.
TEST(AlignLayout, DeferredDockingIsPlacedWhenTheDeferralEnds) {
    QWidget window;
    window.resize(300, 200);
    QWidget *panel = nullptr;
    QWidget *inner = nullptr;
    std::vector<QWidget *> rows;
    {
        const TAlignDeferral deferral(&window);
        panel = new QWidget(&window);
        SetControlBounds(panel, {0, 0, 50, 60});
        SetAlign(panel, TAlign::Top);
        inner = new QWidget(panel);
        SetAlign(inner, TAlign::Client);
        for (int i = 0; i < 3; ++i) {
            rows.push_back(new QWidget(&window));
            SetControlBounds(rows.back(), {0, 0, 10, 20});
            SetAlign(rows.back(), TAlign::Top);
        }
        {
            const TAlignDeferral nested(&window); // ends nothing
        }
        // Still the bounds as given, which also proves that the end of the nested deferral did not
        // release the outer one.
        EXPECT_EQ(panel->geometry(), QRect(0, 0, 50, 60));
        EXPECT_EQ(rows[2]->geometry(), QRect(0, 0, 10, 20));
    }
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 300, 60));
    // A width of 300 and not 50 shows that the panel was placed before its own child.
    EXPECT_EQ(inner->geometry(), QRect(0, 0, 300, 60));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[size_t(i)]->geometry(), QRect(0, 60 + 20 * i, 300, 20)) << i;
    }
    window.resize(400, 200); // and the layout goes on as before
    RealignControls(&window);
    EXPECT_EQ(rows[0]->geometry(), QRect(0, 60, 400, 20));
}

// Docked heights that add up past the int limit never wrap to the top.
TEST(AlignLayout, DockingPastTheIntLimitNeverWraps) {
    QWidget window;
    window.resize(300, 200);
    std::vector<QWidget *> rows;
    // QWIDGETSIZE_MAX is 16777215, so 128 rows add up to 2147483520, which still fits an int, and
    // 129 do not. The 130th row is the first whose top would pass the limit; equal positions are
    // accepted, smaller ones are not.
    for (int i = 0; i < 130; ++i) {
        rows.push_back(new QWidget(&window));
        SetControlBounds(rows.back(), {0, 0, 10, QWIDGETSIZE_MAX});
        SetAlign(rows.back(), TAlign::Top);
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_GE(rows[i]->y(), rows[i - 1]->y()) << i;
    }
}

TEST(AlignLayout, SizeConstraintsHoldWhenDocked) {
    QWidget parent;
    parent.resize(200, 100);
    auto *left = new QWidget(&parent);
    left->setMaximumWidth(50);
    SetControlBounds(left, {0, 0, 80, 10});
    SetAlign(left, TAlign::Left);
    auto *client = new QWidget(&parent);
    SetAlign(client, TAlign::Client);
    EXPECT_EQ(left->geometry(), QRect(0, 0, 50, 100));
    // The client starts at the 50 the left control really got, not at the 80 it asked for.
    EXPECT_EQ(client->geometry(), QRect(50, 0, 150, 100));
}

TEST(AlignLayout, ADestroyedChildLeavesTheLayout) {
    QWidget parent;
    parent.resize(200, 100);
    // Deleting a child by hand is allowed under Qt ownership, as it removes itself from its
    // parent. The pointer is declared after the parent, so it is also destroyed first if the test
    // leaves early.
    auto first = std::make_unique<QWidget>(&parent);
    auto *second = new QWidget(&parent);
    SetControlBounds(first.get(), {0, 0, 10, 20});
    SetControlBounds(second, {0, 0, 10, 30});
    SetAlign(first.get(), TAlign::Top);
    SetAlign(second, TAlign::Top);
    EXPECT_EQ(second->geometry(), QRect(0, 20, 200, 30));
    first.reset();
    RealignControls(&parent);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 200, 30));
}

// The plain control never goes through SetAlign, SetAnchors or SetControlBounds, so the getters
// must answer with the defaults and neither the docked neighbour nor the resize may move it.
TEST(AlignLayout, UnmanagedControlsAreLeftAlone) {
    QWidget parent;
    parent.resize(200, 100);
    auto *plain = new QWidget(&parent);
    plain->setGeometry(150, 10, 40, 20);
    auto *docked = new QWidget(&parent);
    SetAlign(docked, TAlign::Client);
    parent.resize(300, 100);
    RealignControls(&parent);
    EXPECT_EQ(plain->geometry(), QRect(150, 10, 40, 20));
    EXPECT_EQ(GetAlign(plain), TAlign::None);
    EXPECT_EQ(GetAnchors(plain), DefaultAnchors);
}

} // namespace
