/*
 * Tests a part search that ignores separators, letter case and the alphabet of look-alike letters.
 * LooseNumber folds a text to a comparable form, the index holds the folded numbers of one model,
 * and the session looks up a typed beginning in it. The fixture's fake base has one assembly whose
 * parts list the tests may extend. The part index has to be built before the loose index, which
 * reads from it.
 */
#include "fake_base.h"
#include "uCatalogSession.h"
#include "uLooseNumbers.h"
#include "uPartIndex.h"

#include <gtest/gtest.h>

namespace {

TEST(LooseNumbers, LeaveOutSeparatorsAndTakeLookAlikesForLatin) {
    // Spaces, dot and slash fall away from " 2241 1007.010/ ", which leaves 22411007010, the same
    // as for 2241-1007010; this is what makes the two spellings meet.
    const struct {
        const char *text;
        const char *folded;
    } cases[] = {
        {"2241-1007010", "22411007010"},
        {" 2241 1007.010/ ", "22411007010"},
        {"ab-12k", "AB12K"},
        {"АВЕКМНОРСТХ", "ABEKMHOPCTX"}, // Cyrillic
        {"авекмнорстх", "ABEKMHOPCTX"},
        {"ЖЁ-1", "ЖЁ1"}, // no Latin look-alike: kept
        {"-./ ", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LooseNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
    }
}

// Numbers with separators and Cyrillic letters, in one model of the fake.
class LooseSearch : public ::testing::Test {
protected:
    LooseSearch() {
        fake.AddAssembly(1, 0, QStringLiteral("Блок"), 0, 1);
        // Five parts with four different numbers, as 5158-1 stands twice, and deliberately out of
        // order, so a sorted result cannot come from the list's own order.
        fake.Lists[1] = {Part("5158-2"), Part("5158-1"), Part("АВ-12"), Part("AB12X"),
                         Part("5158-1")};
    }
    static TFakePart Part(const char *number) {
        return {QStringLiteral("Болт"), QString::fromUtf8(number), QStringLiteral("1"), false};
    }
    QList<int32_t> Ids(std::initializer_list<const char *> numbers) {
        QList<int32_t> ids;
        for (const char *number : numbers) {
            ids.append(fake.Intern(QString::fromUtf8(number)));
        }
        return ids;
    }
    void BuildIndex(int32_t model) {
        parts.Build(model, {});
        index.Build(parts);
    }
    TFakeBase fake;
    TPartIndex parts;
    TLooseNumberIndex index;
};

TEST_F(LooseSearch, FindsTheModelsNumbersInTheEnginesOrder) {
    BuildIndex(101);
    EXPECT_EQ(index.Size(), 4); // each number once
    const struct {
        const char *typed;
        std::initializer_list<const char *> numbers;
    } cases[] = {
        {"5158", {"5158-1", "5158-2"}},
        {"5158 1", {"5158-1"}},
        {"аб", {}},                  // "б" looks like no Latin letter
        {"ab1", {"AB12X", "АВ-12"}}, // Latin bytes before Cyrillic ones
        {"АВ12Х", {"AB12X"}},
        {"9", {}},
    };
    for (const auto &c : cases) {
        // "5158 1" folds to 51581, and only 5158-1 begins with that. The lists are compared with
        // their order, so 5158 must give 5158-1 before 5158-2.
        EXPECT_EQ(index.NumbersStartingWith(QString::fromUtf8(c.typed)), Ids(c.numbers)) << c.typed;
    }
}

TEST_F(LooseSearch, TheIndexIsBuiltOncePerModel) {
    BuildIndex(101);
    // A number added after the first build reveals any second reading: 7777 must stay unknown
    // while the model is still 101.
    fake.Lists[1].push_back(Part("7777"));
    BuildIndex(101);
    EXPECT_TRUE(index.NumbersStartingWith(QStringLiteral("7")).isEmpty());
    BuildIndex(102); // another model: read again
    EXPECT_EQ(index.NumbersStartingWith(QStringLiteral("7")), Ids({"7777"}));
}

TEST_F(LooseSearch, TheSessionsOptionLeavesTheExactSearchAsItWas) {
    TCatalogSession session;
    session.OpenModel(101);
    // The exact search takes the space as typed and finds nothing, while the loose one drops it.
    EXPECT_TRUE(session.FindByNumber(QStringLiteral("5158 1"), {}).Parts.isEmpty());
    const RPartSearch loose = session.FindByLooseNumber(QStringLiteral("5158 1"), {});
    EXPECT_TRUE(loose.Available);
    // 5158-1 is the second and the fifth row of the list, so one number leads to two parts.
    EXPECT_EQ(loose.Parts, (QList<int32_t>{1002, 1005}));
    EXPECT_EQ(loose.ModelNumbers, 1);
    // Separators alone fold to an empty text, which must not count as the beginning of every
    // number.
    EXPECT_TRUE(session.FindByLooseNumber(QStringLiteral(" - "), {}).Parts.isEmpty());
}

TEST_F(LooseSearch, MoreThanThirtyNumbersListNothing) {
    // The loop includes its upper bound and so adds one number more than the limit allows, 88-00,
    // 88-01 and so on, all beginning with 88.
    for (int i = 0; i <= TCatalogSession::kMaxNumbers; ++i) {
        fake.Lists[1].push_back(Part(QStringLiteral("88-%1").arg(i, 2, 10, QChar(u'0')).toUtf8()));
    }
    TCatalogSession session;
    session.OpenModel(101);
    const RPartSearch found = session.FindByLooseNumber(QStringLiteral("88"), {});
    EXPECT_TRUE(found.TooMany);
    EXPECT_EQ(found.NumberCount, TCatalogSession::kMaxNumbers + 1);
    EXPECT_TRUE(found.Parts.isEmpty());
}

} // namespace
