// A picture with more callouts than the catalogue page makes marks for.

#include "../encoded_picture.h"
#include "catalog_writer.h"
#include "catalogue_window.h"
#include "cp1251codec.h"
#include "skTreeViewEx.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-unit catalogue in memory with 2500 callouts on its picture, opens it in the main
// window and shows the unit twice. Each showing must leave 2000 mark buttons, and after both the
// log must hold a single line about the limit.
constexpr int32_t kModel = 101; // the model the built interface opens
constexpr int32_t kUnit = 1;
constexpr int kCallouts = 2500;
constexpr int kMarksMade = 2000;

// One assembly whose picture holds kCallouts callouts, each at its own point.
catalog::Catalogue CrowdedCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, ToCp1251(QStringLiteral("Модели")).toStdString());
    cat.nsdata.add(1, "-");
    cat.models.children.push_back({1, {1, kModel, 0, 0}, {}});
    catalog::ModelData &model = cat.modelData[kModel];
    model.pool.add(1, ToCp1251(QStringLiteral("Узел")).toStdString());
    model.assemblies.children.push_back({kUnit, {1, 0, 1, 0}, {}});
    catalog::Picture &picture = cat.pictures[1];
    picture.image = EncodedPicture({500, 500}, "PNG").toStdString();
    for (int i = 0; i < kCallouts; ++i) {
        // Points run 500 to a row with rows 20 apart, so callout 1203 lies at (203, 40). No two
        // share a point, and the last, 2499 at (499, 80), is still inside the 500 x 500 picture.
        picture.callouts.push_back({i % 500, i / 500 * 20, std::to_string(i)});
    }
    return cat;
}

class CrowdedPicture : public CatalogueWindowTest {
protected:
    void SetUp() override { OpenWindow(CrowdedCatalogue()); }
    void ShowUnit() {
        TSkTreeEx *tree = Window->AssemblyTree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        tree->SelectItem(tree->topLevelItem(0));
        Window->ShowAssembly();
    }
};

TEST_F(CrowdedPicture, MarksPastTheLimitAreNotMadeAndTheLogSaysSoOnce) {
    ShowUnit();
    EXPECT_EQ(Window->CalloutButtons().size(), kMarksMade);
    // Without a second showing, a log line written at each showing would go unnoticed.
    ShowUnit();
    EXPECT_EQ(Window->CalloutButtons().size(), kMarksMade);
    EXPECT_EQ(Log().count(QStringLiteral("Рисунок 1: меток 2500, показаны первые 2000")), 1)
        << Log().toStdString();
}

} // namespace
