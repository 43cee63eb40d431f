// A damaged assembly tree far deeper than the catalogue compiler writes: the
// window shows its first 64 levels and opens it at once.

#include "catalogue_window.h"
#include "skTreeViewEx.h"

#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

constexpr int32_t kModel = 101; // the model the built interface opens
constexpr int32_t kLevels = 300;

// One chain of kLevels assemblies, ids 1 (top) to kLevels.
catalog::Catalogue DeepCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, "Models");
    cat.nsdata.add(1, "-");
    cat.models.children.push_back({1, {1, kModel, 0, 0}, {}});
    catalog::ModelData &model = cat.modelData[kModel];
    model.pool.add(1, "Unit");
    catalog::TreeNode *at = &model.assemblies;
    for (int32_t id = 1; id <= kLevels; ++id) {
        at->children.push_back({id, {1, 0, 0, 0}, {}});
        at = &at->children.back();
    }
    return cat;
}

class DeepTree : public CatalogueWindowTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenWindow(DeepCatalogue())); }
    // The deepest level of the items read so far; 1 for the top level.
    int DeepestLevel() const {
        int deepest = 0;
        for (QTreeWidgetItemIterator it(Window->AssemblyTree()); *it != nullptr; ++it) {
            int level = 0;
            for (const QTreeWidgetItem *item = *it; item != nullptr; item = item->parent()) {
                ++level;
            }
            deepest = std::max(deepest, level);
        }
        return deepest;
    }
};

TEST_F(DeepTree, OpeningTheTopAssemblyReadsSixtyFourLevels) {
    Window->DoMainAction({QStringLiteral("orvelo*1")});
    EXPECT_EQ(DeepestLevel(), 64);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(DeepTree, AFavouriteBelowTheCutOpensNothingBelowIt) {
    QString path;
    for (int32_t id = 100; id >= 1; --id) {
        path += QString::number(id) + u'.';
    }
    Window->DoMainAction({QStringLiteral("favore_go*") + path + QStringLiteral(";Unit")});
    EXPECT_EQ(DeepestLevel(), 64);
    Window->DoMainAction(
        {QStringLiteral("favore_go*40.39.38.37.36.35.34.33.32.31.30.29.28.27.26.25."
                        "24.23.22.21.20.19.18.17.16.15.14.13.12.11.10.9.8.7.6.5.4."
                        "3.2.1.;Unit")});
    ASSERT_FALSE(Window->AssemblyTree()->selectedItems().isEmpty());
    EXPECT_EQ(TfrmMain::ItemId(Window->AssemblyTree()->selectedItems().first()), 40);
}

} // namespace
