// What a screen reader learns of the demo's catalogue page.

#include "demo_fixture.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uCallouts.h"

#include <QAccessible>

namespace {

constexpr int32_t kBlock = 2; // an assembly with marks

// Asks Qt's accessibility layer and not the widget, so the tests see the name a screen reader
// gets. The object must have an accessible interface.
QString AccessibleName(QObject *object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

class CataloguePageAccessibility : public DemoCatalogue {
protected:
    // The base SetUp comes first because Open needs the linked program folder and the redirected
    // user folders.
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
    }
};

TEST_F(CataloguePageAccessibility, TreeAndListAreNamedByTheirPaneTitles) {
    EXPECT_EQ(AccessibleName(Window->AssemblyTree()), QStringLiteral("Узлы и агрегаты"));
    EXPECT_EQ(AccessibleName(Window->PartsList()), QStringLiteral("Детали узла"));
}

TEST_F(CataloguePageAccessibility, MarksAreButtonsNamedByPositionHighlightedOrNot) {
    ShowAssembly(kBlock);
    // Without this check a page with no marks would pass, as the loop would not run.
    ASSERT_FALSE(Window->CalloutButtons().isEmpty());
    for (const QPointer<TSkSpeedButton> &mark : Window->CalloutButtons()) {
        const QString name = QStringLiteral("Позиция ") + MarkLabel(mark);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(mark)->role(), QAccessible::Button);
        EXPECT_EQ(AccessibleName(mark), name);
        // The name is read again after highlighting, since it must not depend on the mark's state.
        SetMarkHighlighted(mark, true);
        EXPECT_EQ(AccessibleName(mark), name);
    }
}

// Checks the page as Open leaves it, before any assembly is clicked; the object name in the
// message tells which button failed.
TEST_F(CataloguePageAccessibility, EverySpeedButtonHasAName) {
    const QList<TSkSpeedButton *> buttons = Window->findChildren<TSkSpeedButton *>();
    ASSERT_FALSE(buttons.isEmpty());
    for (TSkSpeedButton *button : buttons) {
        EXPECT_FALSE(AccessibleName(button).isEmpty()) << button->objectName().toStdString();
    }
}

} // namespace
