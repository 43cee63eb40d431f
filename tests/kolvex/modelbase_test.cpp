// The model tree (slots 1-4), through the public table.
#include "engine_fixture.h"

#include <vector>

namespace kvtest {
namespace {

// The ids of the children of `id`, by first_child and next.
std::vector<int32_t> modelChildren(const base_ops *ops, int32_t id) {
    std::vector<int32_t> ids;
    // Id 0 ends the walk: it is the root's own id, and both calls answer 0 when there is no
    // further node, so a real child can't be mistaken for the end.
    for (int32_t c = ops->model_first_child(id); c != 0; c = ops->model_next(c)) {
        ids.push_back(c);
    }
    return ids;
}

TEST_F(EngineTest, ModelTreeKeepsFileOrderAndValues) {
    openSample();
    EXPECT_EQ(modelChildren(ops, 0), (std::vector<int32_t>{7, 3, 9}));
    EXPECT_EQ(modelChildren(ops, 3), (std::vector<int32_t>{4}));
    EXPECT_EQ(ops->model_child_count(0), 3);
    EXPECT_EQ(ops->model_child_count(3), 1);
    EXPECT_EQ(ops->model_child_count(4), 0);
    // The root has no siblings, and node 4 is the last child of node 3; both give 0.
    EXPECT_EQ(ops->model_next(0), 0);
    EXPECT_EQ(ops->model_next(4), 0);

    int32_t v[4] = {};
    EXPECT_EQ(ops->model_values(3, v), 0);
    EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{30, 31, 32, 33}));
    // The buffer still holds 30 to 33 from node 3, so the zeros checked next must have been
    // written by this call.
    EXPECT_EQ(ops->model_values(0, v), 0);
    EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(EngineTest, MissingModelNodes) {
    catalog::Catalogue cat = sampleCatalogue();
    cat.models.children = {{1, {}, {}}, {2, {}, {}}, {40, {4, 4, 4, 4}, {}}};
    openCatalogue(cat);
    // With nodes 1, 2 and 40, id 20 falls in the gap, 41 is one past the highest, and 3 is in the
    // sample but not here.
    for (int32_t id : {20, 41, -1, 3, 2000000000}) {
        SCOPED_TRACE(id);
        // The -7 values show that a failed call leaves the caller's array alone.
        int32_t v[4] = {-7, -7, -7, -7};
        EXPECT_EQ(ops->model_values(id, v), -1);
        EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{-7, -7, -7, -7}));
        EXPECT_EQ(ops->model_first_child(id), 0);
        EXPECT_EQ(ops->model_next(id), 0);
        EXPECT_EQ(ops->model_child_count(id), 0);
    }
    int32_t v[4] = {};
    EXPECT_EQ(ops->model_values(40, v), 0);
    EXPECT_EQ(v[3], 4);
}

TEST_F(EngineTest, ModelTreeOfTheRootAlone) {
    catalog::Catalogue cat = sampleCatalogue();
    cat.models = {};
    openCatalogue(cat);
    EXPECT_EQ(ops->model_first_child(0), 0);
    EXPECT_EQ(ops->model_child_count(0), 0);
    // Starting at -1 proves that the 0 comes from the call.
    int32_t v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(ops->model_values(0, v), 0);
    EXPECT_EQ(v[0], 0);
}

} // namespace
} // namespace kvtest
