/*
 * Checks how a part id is resolved to its assembly and row and then worded for a reader. The
 * fixture's constructor fills the fake base; ReadPartPlace looks the id up there, and
 * AssemblyPathText and PartReference put its result into words. Part ids here are the list number
 * times 1000 plus the row, so 1002 is the second row of list 1.
 */
#include "fake_base.h"
#include "uPartPlace.h"

#include <gtest/gtest.h>

namespace {

class PartPlace : public ::testing::Test {
protected:
    PartPlace() {
        fake.Models = {{1, 0, QStringLiteral("Стриж"), 101, 2014, 2021}};
        fake.AddAssembly(1, 0, QStringLiteral("Двигатель"));
        fake.AddAssembly(2, 1, QStringLiteral("Блок"), 0, 1);
        // The reference expected below keeps the text before the tab and after the line break, but
        // not the M8 between them.
        fake.Lists[1] = {{QStringLiteral("Болт\tM8\nоцинкованный"), QStringLiteral("5158-2"),
                          QStringLiteral("3")},
                         {QStringLiteral("Шайба"), QStringLiteral("700"), QStringLiteral("4")}};
    }
    TFakeBase fake;
};

TEST_F(PartPlace, NamesTheModelTheAssembliesAndTheRow) {
    const std::optional<RPartPlace> place = ReadPartPlace(101, 1001);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->Assembly, 2);
    EXPECT_EQ(AssemblyPathText(*place), QStringLiteral("Двигатель › Блок"));
    EXPECT_EQ(PartReference(*place),
              QStringLiteral("Стриж › Двигатель › Блок › 3, 5158-2, Болт, оцинкованный"));
}

TEST_F(PartPlace, TheReferenceLeavesOutWhatIsNotGiven) {
    const std::optional<RPartPlace> place = ReadPartPlace(102, 1002);
    ASSERT_TRUE(place.has_value());
    // A model the tree does not name; a part text without name and remark parts.
    EXPECT_EQ(PartReference(*place),
              QStringLiteral("Модель 102 › Двигатель › Блок › 4, 700, Шайба"));
}

TEST_F(PartPlace, APartNoListHoldsHasNoPlace) {
    EXPECT_FALSE(ReadPartPlace(101, 9001).has_value());
}

} // namespace
