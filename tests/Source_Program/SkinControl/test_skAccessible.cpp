/*
 * Checks what assistive technology is told about speed buttons and tree views, by asking Qt's
 * accessibility interfaces instead of looking at the painted widgets. Button names run through a
 * table of cases, while pressing and the down state have a test of their own. Views get their
 * names from one call made over a finished window, so the widgets and labels must all exist before
 * it.
 */
#include "skAccessible.h"
#include "skLabel.h"
#include "skSpeedButton.h"

#include <QAccessible>
#include <QTreeWidget>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The interface belongs to Qt's cache and must not be deleted by the caller. It is null for an
// object Qt cannot describe.
QAccessibleInterface *Accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

struct RSpeedButtonCase {
    const char *Caption;
    const char *Hint;
    const char *AccessibleName;
    const char *ReadName; // what assistive technology reads
};

// GoogleTest finds this overload by the argument's type and uses it to describe a failing case in
// readable text.
void PrintTo(const RSpeedButtonCase &c, std::ostream *out) {
    *out << "caption \"" << c.Caption << "\", hint \"" << c.Hint << '"';
}

class SpeedButtonAccessibility : public testing::TestWithParam<RSpeedButtonCase> {};

TEST_P(SpeedButtonAccessibility, IsAPushButtonNamedByCaptionOrHint) {
    const RSpeedButtonCase &c = GetParam();
    QWidget panel;
    auto *button = new TSkSpeedButton(&panel);
    button->setText(QString::fromUtf8(c.Caption));
    button->setToolTip(QString::fromUtf8(c.Hint));
    button->setAccessibleName(QString::fromUtf8(c.AccessibleName));
    QAccessibleInterface *a = Accessible(button);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.ReadName));
}

// The order of precedence is accessible name, caption, hint. "&Печать" loses its mnemonic mark and
// beats its hint; an empty caption falls back to the hint; "Позиция 7" beats the caption "7"; with
// nothing set the name is empty.
INSTANTIATE_TEST_SUITE_P(Names, SpeedButtonAccessibility,
                         testing::Values(RSpeedButtonCase{"&Печать", "На печать", "", "Печать"},
                                         RSpeedButtonCase{"", "На главную страницу", "",
                                                          "На главную страницу"},
                                         RSpeedButtonCase{"7", "7", "Позиция 7", "Позиция 7"},
                                         RSpeedButtonCase{"", "", "", ""}));

TEST(SpeedButtonAccessibility, PressingClicksAndTheDownStateIsTold) {
    QWidget panel;
    auto *button = new TSkSpeedButton(&panel);
    int clicks = 0;
    QObject::connect(button, &QToolButton::clicked, [&clicks] { ++clicks; });
    QAccessibleActionInterface *actions = Accessible(button)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Pressing through the interface has to raise the ordinary clicked signal, exactly once, so
    // that code connected to the button runs as for a mouse click.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Accessible(button)->state().checkable);
    button->SetDown(true);
    // The state is a snapshot, so it is asked for again after SetDown.
    EXPECT_TRUE(Accessible(button)->state().checked);
}

// A view is named after the one label of its panel; with two labels there
// is no telling which is its caption.
TEST(ViewAccessibility, NamedByThePanelsOnlyLabel) {
    QWidget window;
    auto *captioned = new QWidget(&window);
    new TSkLabel(captioned);
    captioned->findChild<TSkLabel *>()->setText(QStringLiteral("Узлы и агрегаты"));
    auto *tree = new QTreeWidget(captioned);
    auto *crowded = new QWidget(&window);
    new TSkLabel(crowded);
    new TSkLabel(crowded);
    auto *list = new QTreeWidget(crowded);
    // Shares the panel with the single label, but a name set beforehand must not be replaced by
    // the caption.
    auto *named = new QTreeWidget(captioned);
    named->setAccessibleName(QStringLiteral("own"));

    NameViewsByCaptions(&window);
    EXPECT_EQ(Accessible(tree)->text(QAccessible::Name), QStringLiteral("Узлы и агрегаты"));
    EXPECT_EQ(Accessible(list)->text(QAccessible::Name), QString());
    EXPECT_EQ(Accessible(named)->text(QAccessible::Name), QStringLiteral("own"));
}

} // namespace
