/*
 * Checks the search for every place where a part number is used, first within one model and then
 * across models through an index with a cache file. The fake base supplies the records, while
 * small files on disk stand for the catalogue data whose change must make the cache stale.
 * OpenIndex ties the two together, and FromCache tells whether an index was read back or built
 * anew. Both a finished and a cancelled build have to leave model 101 loaded.
 */
#include "fake_base.h"
#include "uPartUses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Two models that the fake loads with the same assemblies: a number used in
// two lists, one list shown by two assemblies.
class PartUses : public ::testing::Test {
protected:
    PartUses() {
        // The first row has model number 0 and is only a parent in the tree. It is not read for
        // the index: the progress total below is 2, not 3.
        fake.Models = {{1, 0, QStringLiteral("Легковые"), 0, 0, 0},
                       {2, 1, QStringLiteral("Стриж"), 101, 2014, 2021},
                       {3, 1, QStringLiteral("Кречет"), 102, 2017, 0}};
        fake.AddAssembly(1, 0, QStringLiteral("Двигатель"));
        fake.AddAssembly(2, 1, QStringLiteral("Блок"), 0, 1);
        fake.AddAssembly(3, 1, QStringLiteral("Головка"), 0, 2);
        fake.Lists[1] = {{QStringLiteral("Болт"), QStringLiteral("5158"), QStringLiteral("3")},
                         {QStringLiteral("Шайба"), QStringLiteral("700"), QStringLiteral("4")}};
        // The uses expected below hold "7" for this cell, so the blanks around it must be trimmed.
        fake.Lists[2] = {{QStringLiteral("Болт"), QStringLiteral("5158"), QStringLiteral(" 7 ")}};
        for (const char *file : {"models.bin", "ndata.bin", "ddata/00000101.bin",
                                 "sdata/00000101.bin", "udata/00000101.bin", "ddata/00000102.bin",
                                 "sdata/00000102.bin", "udata/00000102.bin"}) {
            Write(QString::fromLatin1(file), "data");
        }
    }
    // ASSERT_TRUE leaves only this function, so a failed open is recorded as a failure while the
    // caller carries on.
    void Write(const QString &file, const QByteArray &bytes) {
        QDir(Data.path()).mkpath(QFileInfo(Data.filePath(file)).path());
        QFile out(Data.filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QString CacheFile() const { return Cache.filePath(QStringLiteral("uses.txt")); }
    bool OpenIndex(TUseIndex &index, const TUseIndex::TStep &step = {}) {
        return index.Open(Data.path(), CacheFile(), 101, step);
    }
    TFakeBase fake;
    QTemporaryDir Data;
    QTemporaryDir Cache;
};

TEST_F(PartUses, WithinTheModelEveryPartOfTheNumberIsListed) {
    const int32_t number = fake.Intern(QStringLiteral("5158"));
    const QList<RPartUse> uses = UsesInModel(101, number);
    ASSERT_EQ(uses.size(), 2);
    EXPECT_EQ(uses.at(0), (RPartUse{101, 2, 1001, QStringLiteral("Двигатель › Блок"), "3"}));
    EXPECT_EQ(uses.at(1), (RPartUse{101, 3, 2001, QStringLiteral("Двигатель › Головка"), "7"}));
}

TEST_F(PartUses, AcrossModelsEachModelIsReadAndTheShownOneLoadedAgain) {
    QList<int> steps;
    TUseIndex index;
    ASSERT_TRUE(OpenIndex(index, [&steps](int done, int total) {
        // Packs both numbers into one: the reports (0, 2), (1, 2) and (2, 2) become 2, 12 and 22.
        steps.append(done * 10 + total);
        return true;
    }));
    EXPECT_EQ(steps, (QList<int>{2, 12, 22}));
    EXPECT_EQ(fake.LoadedModel, 101);
    EXPECT_FALSE(index.FromCache());
    const QList<RPartUse> uses = index.Uses(QStringLiteral("5158"));
    // The number stands in lists 1 and 2, and both models load the same lists, which makes two
    // uses for each model.
    ASSERT_EQ(uses.size(), 4);
    EXPECT_EQ(uses.at(0).Model, 101);
    EXPECT_EQ(uses.at(3), (RPartUse{102, 3, 2001, QStringLiteral("Двигатель › Головка"), "7"}));
    EXPECT_TRUE(index.Uses(QStringLiteral("9999")).isEmpty());
}

TEST_F(PartUses, TheCacheServesUntilADataFileChanges) {
    TUseIndex first;
    ASSERT_TRUE(OpenIndex(first));
    TUseIndex second;
    ASSERT_TRUE(OpenIndex(second));
    EXPECT_TRUE(second.FromCache());
    EXPECT_EQ(second.Uses(QStringLiteral("5158")), first.Uses(QStringLiteral("5158")));

    // The file grows from 4 to 10 bytes, so the change shows in its size even if both writes fall
    // within the same clock tick.
    Write(QStringLiteral("ddata/00000102.bin"), "other size");
    TUseIndex third;
    ASSERT_TRUE(OpenIndex(third));
    EXPECT_FALSE(third.FromCache());
}

TEST_F(PartUses, ADamagedCacheIsRebuiltNotTrusted) {
    TUseIndex first;
    ASSERT_TRUE(OpenIndex(first));
    QFile file(CacheFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QByteArray damaged[] = {
        whole.left(whole.size() - 3),          // the last line cut short
        whole + "5158\tx\t2\t1001\tпуть\t3\n", // a model that is no number
        whole + "5158\t101\n",                 // too few fields
        QByteArray("orvelo where-used 1\nanother catalogue\n"),
    };
    for (const QByteArray &bytes : damaged) {
        // Each round writes its damaged bytes afresh, because the rebuild in the round before may
        // have left a sound cache behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        TUseIndex again;
        ASSERT_TRUE(OpenIndex(again));
        EXPECT_FALSE(again.FromCache()) << bytes.right(30).data();
        EXPECT_EQ(again.Uses(QStringLiteral("5158")), first.Uses(QStringLiteral("5158")));
    }
}

TEST_F(PartUses, ACancelledBuildLeavesNoIndexAndNoCache) {
    TUseIndex index;
    // The step agrees only at done 0, so the build stops at its next report, after it has begun
    // but before it is complete.
    EXPECT_FALSE(OpenIndex(index, [](int done, int) { return done == 0; }));
    EXPECT_FALSE(index.IsOpen());
    EXPECT_TRUE(index.Uses(QStringLiteral("5158")).isEmpty());
    EXPECT_FALSE(QFile::exists(CacheFile()));
    EXPECT_EQ(fake.LoadedModel, 101);
}

} // namespace
