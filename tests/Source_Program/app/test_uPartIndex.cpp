#include "fake_base.h"
#include "uCatalog.h"
#include "uPartIndex.h"

#include <gtest/gtest.h>

namespace {

class PartIndex : public testing::Test {
protected:
    void SetUp() override {
        Fake.Lists[1] = {{"Болт", "N1", "1"}, {"Гайка", "N2", "2"}, {"Болт", "N3", "3"}};
        Fake.Lists[2] = {{"Шайба", "N2", "1"}, {"Болт", "N1", "2"}};
    }
    int32_t Id(const char *text) { return Fake.Intern(QString::fromUtf8(text)); }
    TFakeBase Fake;
};

// The index answers what one pass over the parts file answers, order and
// records alike.
TEST_F(PartIndex, AnswersAsThePassOverTheParts) {
    struct {
        EPartValue value;
        std::vector<const char *> wanted;
    } const cases[] = {
        {EPartValue::Number, {"N1"}},
        {EPartValue::Number, {"N2", "N1"}},       // in the order of the ids
        {EPartValue::Number, {"N1", "N3", "N1"}}, // an id twice: once, at its last place
        {EPartValue::Number, {"Болт"}},           // a text is no number
        {EPartValue::Text, {"Болт", "Шайба"}},
        {EPartValue::Text, {"нет такого", "Гайка"}},
        {EPartValue::Text, {}},
    };
    TPartIndex index;
    index.Build(7, {});
    EXPECT_EQ(index.Model(), 7);
    for (const auto &c : cases) {
        QList<int32_t> wanted;
        for (const char *text : c.wanted) {
            wanted.append(Id(text));
        }
        QList<TPartValues> expectedRecords, records;
        const QList<int32_t> expected = PartsWithValues(c.value, wanted, {}, &expectedRecords);
        EXPECT_EQ(index.PartsWith(c.value, wanted, &records), expected) << wanted.size();
        EXPECT_EQ(records, expectedRecords);
    }
    EXPECT_EQ(index.PartsWith(EPartValue::Number, {Id("N1")}, nullptr),
              (QList<int32_t>{1001, 2002}));
}

TEST_F(PartIndex, IsReadOncePerModel) {
    TPartIndex index;
    int steps = 0;
    for (int32_t list = 3; list < 8; ++list) {
        Fake.Lists[list] = std::vector<TFakePart>(900, {"Болт", "N9", "1"});
    }
    index.Build(7, [&steps] { ++steps; });
    EXPECT_GT(steps, 0); // the pass over the records lets the events run
    EXPECT_EQ(index.Size(), 4505);
    for (int32_t list = 3; list < 8; ++list) {
        Fake.Lists.erase(list);
    }
    index.Build(7, {});
    EXPECT_EQ(index.PartsWith(EPartValue::Number, {Id("N9")}, nullptr).size(), 4500);
    index.Build(8, {});
    EXPECT_TRUE(index.PartsWith(EPartValue::Number, {Id("N9")}, nullptr).isEmpty());
}

} // namespace
