/*
 * Checks the readers that turn the engine's answers into assemblies, part rows and pictures, and
 * the messages given when a base or a model cannot be opened. The readers take no base as an
 * argument but ask the current one, so the tests fill a TFakeBase first and then read. Changing
 * the fake between two reads shows what is read anew and what is kept. The tests of the messages
 * use real files in a temporary folder instead, since there the names and the presence of files
 * matter.
 */
#include "fake_base.h"
#include "uBase.h"
#include "uCatalog.h"
#include "uLastPicture.h"
#include "uLimits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two separators are looked for independently. In the first case the name ends at the tab and
// the remark begins after the line feed, so the text between them appears in neither.
TEST(SplitPartText, NameBeforeTheTabRemarkAfterTheLineFeed) {
    struct {
        const char *text;
        const char *name;
        const char *remark;
    } const cases[] = {
        {"Болт\tскрыто\nM8x20", "Болт", "M8x20"},
        {"Болт\tM8x20", "Болт", "M8x20"},  // no line feed: all after the tab
        {"Болт", "", "Болт"},              // neither: the whole text
        {"Болт\nM8x20", "", "M8x20"},      // no tab: empty name
        {"Болт\tа\nб\nв", "Болт", "б\nв"}, // only the first line feed counts
        {"Болт\t\t\nM8", "Болт", "M8"},    // only the first tab counts
        {"\tскрыто\n", "", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        // New strings for each case, so that a result left over from the case before cannot pass
        // for this one's.
        QString name, remark;
        SplitPartText(QString::fromUtf8(c.text), name, remark);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(remark, QString::fromUtf8(c.remark)) << c.text;
    }
}

TEST(DistinctCallouts, OneMarkPerLabelAndPosition) {
    // Written one after the other, label and place give 1234 for both of the last two: 1, 23, 4
    // and 12, 3, 4. They are still two marks, so the pieces of the key have to be compared apart.
    // Of equal callouts the first stays, and the order is kept.
    const QList<RCallout> callouts = {
        {0, 10, 20, "1"}, {1, 10, 20, "1"}, // same label, same place: one mark
        {2, 50, 20, "1"},                   // same label elsewhere: a mark of its own
        {3, 23, 4, "1"},  {4, 3, 4, "12"},  // keys that read alike joined as text
    };
    QList<int> kept;
    for (const RCallout &c : DistinctCallouts(callouts)) {
        kept.append(c.Index);
    }
    EXPECT_EQ(kept, (QList<int>{0, 2, 3, 4}));
}

class CatalogReaders : public ::testing::Test {
protected:
    TFakeBase Fake;
};

TEST_F(CatalogReaders, NothingWithoutACatalogue) {
    // With no base set, each reader has to answer with its own empty value, be it false, an empty
    // list or 0, instead of calling into a base that is not there.
    UseBase(nullptr, 0);
    EXPECT_FALSE(LoadModel(1));
    EXPECT_TRUE(ReadChildAssemblies(0).isEmpty());
    EXPECT_TRUE(SelectPartsList(1).isEmpty());
    EXPECT_FALSE(ReadPartRow(1001));
    EXPECT_FALSE(ReadPicture(1, true));
    EXPECT_EQ(ReadAssemblyContent(1).Picture, 0);
}

TEST_F(CatalogReaders, AssembliesInTreeOrderWithTheirChildren) {
    // The arguments are id, parent (0 for the top level), caption, picture and parts list. Id 3 is
    // added before id 1 to show that the tree's order counts and not the ids.
    Fake.AddAssembly(3, 0, "Двигатель", 7, 0);
    Fake.AddAssembly(1, 0, "Кузов");
    Fake.AddAssembly(5, 3, "Блок цилиндров", 0, 2);
    const QList<RAssemblyItem> top = ReadChildAssemblies(0);
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0].Id, 3);
    EXPECT_EQ(top[0].Caption, QStringLiteral("Двигатель"));
    EXPECT_TRUE(top[0].HasChildren);
    EXPECT_EQ(top[1].Id, 1);
    EXPECT_FALSE(top[1].HasChildren);
    // value(0) gives a default item when the list is empty, so a failure here shows as a wrong
    // caption and not as a crash.
    EXPECT_EQ(ReadChildAssemblies(3).value(0).Caption, QStringLiteral("Блок цилиндров"));
    EXPECT_EQ(ReadAssemblyContent(3).Picture, 7);
    EXPECT_EQ(ReadAssemblyContent(5).PartsList, 2);
    EXPECT_EQ(ReadAssemblyContent(99).PartsList, 0); // no such assembly
}

TEST_F(CatalogReaders, PartRowsCarryLabelNumberNameRemarkAndInfo) {
    // The fields are text, number, label and whether there is further information. The text goes
    // through the same split as above, so the piece between the tab and the line feed is not seen
    // in the row.
    Fake.Lists[4] = {{"Прокладка\tвнутр.\nметалл", "2241-01", "1", true},
                     {"Шайба", "2241-02", "2", false}};
    const QList<int32_t> parts = SelectPartsList(4);
    ASSERT_EQ(parts.size(), 2);
    const std::optional<RPartRow> first = ReadPartRow(parts[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Part, parts[0]);
    EXPECT_EQ(first->Label, QStringLiteral("1"));
    EXPECT_EQ(first->Number, QStringLiteral("2241-01"));
    EXPECT_EQ(first->Name, QStringLiteral("Прокладка"));
    EXPECT_EQ(first->Remark, QStringLiteral("металл"));
    EXPECT_TRUE(first->HasInfo);
    EXPECT_FALSE(ReadPartRow(parts[1])->HasInfo);
}

TEST_F(CatalogReaders, ADamagedListEndsAtItsLastReadablePart) {
    Fake.Lists[4] = {{"a", "n1", "1"}, {"b", "n2", "2"}};
    Fake.ExtraCount[4] = 900; // the index claims parts the file does not hold
    // Reading stops at the first part the base cannot give, so the two real parts come back
    // without hundreds of blank rows behind them.
    EXPECT_EQ(SelectPartsList(4).size(), 2);
}

class Pictures : public CatalogReaders {
protected:
    void SetUp() override {
        TFakePicture &p = Fake.Pictures[9];
        p.Image = TFakeBase::Png(40, 30);
        // The second label takes 4 bytes for the word with its dot and 8 for the digits, which
        // fills the field of 12 to its end. The dot also ends the last hex escape, which would
        // otherwise swallow the digits.
        p.Callouts = {{10, 20, "1"}, {30, 5, "\xcf\xee\xe7.12345678"}}; // cp1251 "Поз."
    }
    // A reference into the fake, so a test can change the entry between two reads.
    TFakePicture &Picture() { return Fake.Pictures[9]; }
};

TEST_F(Pictures, DecodesTheImageAndItsCallouts) {
    const std::optional<RPictureContent> content = ReadPicture(9, true);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->Image.size(), QSize(40, 30));
    ASSERT_EQ(content->Callouts.size(), 2);
    EXPECT_EQ(content->Callouts[0].X, 10);
    EXPECT_EQ(content->Callouts[0].Y, 20);
    EXPECT_EQ(content->Callouts[0].Label, QStringLiteral("1"));
    // Index is the callout's place in the picture's list, counted from 0; it is what a mark is
    // later traced back by.
    EXPECT_EQ(content->Callouts[1].Index, 1);
    // A full 12-byte field has no terminator; a mark shows its first 10 characters.
    EXPECT_EQ(content->Callouts[1].Label, QStringLiteral("Поз.123456"));
}

// Places at the int limits would overflow the marks' geometry.
TEST_F(Pictures, CalloutPlacesAreClampedWhenRead) {
    Picture().Callouts = {{INT32_MAX, INT32_MIN, "1"}, {-5, 7, "2"}};
    const std::optional<RPictureContent> content = ReadPicture(9, true);
    ASSERT_TRUE(content);
    ASSERT_EQ(content->Callouts.size(), 2);
    // The two limits are symmetrical, and the second callout shows that a negative place within
    // them is left as it is. Without the limit, the 5 that a mark adds to X would already overflow
    // at INT32_MAX.
    EXPECT_EQ(content->Callouts[0].X, kMaxCoordinate);
    EXPECT_EQ(content->Callouts[0].Y, -kMaxCoordinate);
    EXPECT_EQ(content->Callouts[1].X, -5);
    EXPECT_EQ(content->Callouts[1].Y, 7);
}

// The same question answers from the picture kept; any other reads anew.
TEST_F(Pictures, TheLastPictureReadIsKeptForTheSameQuestion) {
    Fake.Pictures[8].Image = TFakeBase::Png(20, 10);
    TLastPicture last;
    ASSERT_TRUE(last.Read(9, true));
    // The base is changed behind the kept picture, so the old size of 40 by 30 proves that the
    // next answer was not read again.
    Picture().Image = TFakeBase::Png(50, 60);
    Picture().Callouts = {{1, 2, "7"}};
    EXPECT_EQ(last.Read(9, true)->Image.size(), QSize(40, 30));
    EXPECT_EQ(last.Read(9, true)->Callouts.size(), 2);
    // The question is the number together with the wish for marks, so this one is new. Its answer
    // replaces the one kept: asking for 9 with marks again below finds the single new callout and
    // not the old two.
    EXPECT_TRUE(last.Read(9, false)->Callouts.isEmpty());
    EXPECT_EQ(last.Read(9, false)->Image.size(), QSize(50, 60));
    EXPECT_EQ(last.Read(9, true)->Callouts.size(), 1);
    EXPECT_EQ(last.Read(8, true)->Image.size(), QSize(20, 10));
    EXPECT_FALSE(last.Read(7, true));
}

TEST_F(Pictures, NoCalloutsUnlessMarksAreWanted) {
    EXPECT_TRUE(ReadPicture(9, false)->Callouts.isEmpty());
}

TEST_F(Pictures, FailedCalloutReadGivesThePictureWithoutMarks) {
    // A failed read of the callouts costs only the marks, whereas a failed read of the image data,
    // tested below, leaves no picture at all.
    Picture().CalloutsFail = true;
    const std::optional<RPictureContent> content = ReadPicture(9, true);
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->Callouts.isEmpty());
}

TEST_F(Pictures, PicturesThatCannotBeShown) {
    EXPECT_FALSE(ReadPicture(0, true));     // outside the picture file
    EXPECT_FALSE(ReadPicture(16385, true)); // likewise
    // Number 10 is within the range but the fake has nothing under it; this is a different refusal
    // from the two above.
    EXPECT_FALSE(ReadPicture(10, true));    // an empty entry: nothing to decode
    Picture().DataFails = true;
    EXPECT_FALSE(ReadPicture(9, true));
}

// Bytes that do not decode, or would decode too large, give the reason and
// the callouts still, so that the page can show where the picture would be.
TEST_F(Pictures, PicturesThatDoNotDecodeTellWhy) {
    // At one bit a pixel this image takes about 12.5 MB here and very little as a PNG, yet at 32
    // bits a pixel it would need 400 MB. The size in pixels has to be checked, as the number of
    // bytes gives no warning.
    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && huge.save(&buffer, "PNG"));
    const struct {
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"not a picture", "не распознан"},
        {png, "10000×10000 больше предела"},
    };
    for (const auto &c : cases) {
        Picture().Image = c.bytes;
        const std::optional<RPictureContent> content = ReadPicture(9, true);
        // The result is present although its image is null: an empty result means there is nothing
        // to show, a filled Failure means there is a reason to show.
        ASSERT_TRUE(content);
        EXPECT_TRUE(content->Image.isNull());
        EXPECT_TRUE(content->Failure.contains(QString::fromUtf8(c.reason)))
            << content->Failure.toStdString();
        EXPECT_EQ(content->Callouts.size(), 2);
    }
}

// Counts and lengths beyond what the picture file could hold are not
// believed: nothing is reserved for them.
TEST_F(Pictures, EntriesLargerThanThePictureFileAreNotBelieved) {
    Picture().Length = 0x7fffffff;
    EXPECT_FALSE(ReadPicture(9, true));
    // The length goes back to the true one before the count is spoilt; otherwise the read would
    // fail on the length and the count would not be tested.
    Picture().Length.reset();
    Picture().Count = 0x7fffffff;
    const std::optional<RPictureContent> content = ReadPicture(9, true);
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->Callouts.isEmpty());
    // A negative count is treated like one that is too large: the picture comes without marks.
    Picture().Count = -5;
    EXPECT_TRUE(ReadPicture(9, true)->Callouts.isEmpty());
}

TEST(BaseFailure, NamesTheFolderAndTheMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is enough here, because this message depends on which files exist.
    QFile(QDir(dir.path()).filePath("pics.bin")).open(QIODevice::WriteOnly);
    QFile(QDir(dir.path()).filePath("sdata.bin")).open(QIODevice::WriteOnly);
    EXPECT_FALSE(OpenBase(dir.path()));
    EXPECT_EQ(Base(), nullptr);
    const QString message = BaseFailureMessage(dir.path());
    EXPECT_TRUE(message.contains(dir.path()));
    EXPECT_TRUE(message.contains(QStringLiteral("ndata.bin, models.bin, nsdata.bin")));
    // Only pics.bin can be looked for in this way: sdata.bin was made too, but its name is also
    // the end of nsdata.bin, which the message does list.
    EXPECT_FALSE(message.contains(QStringLiteral("pics.bin")));
}

TEST(BaseFailure, DamagedFilesAreCalledSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString &name : RequiredBaseFiles()) {
        // The file closes at the end of each pass, so the bytes are written out before OpenBase
        // reads them.
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("damaged");
    }
    EXPECT_FALSE(OpenBase(dir.path()));
    EXPECT_TRUE(BaseFailureMessage(dir.path()).contains(QStringLiteral("повреждены")));
}

struct RModelFailureCase {
    // Kept as text, because the number may be given as something that is no number, and the
    // message repeats it as it was given.
    const char *model;
    std::vector<const char *> present; // model files the folder holds
    const char *says;
};

TEST(ModelFailure, NamesTheModelTheFolderAndWhatIsWrong) {
    // The number is judged first, then the presence of the three files, and only when all are
    // there are they called damaged. In the file names the number is filled up to eight digits, so
    // 101 becomes 00000101.
    const RModelFailureCase cases[] = {
        {"999",
         {},
         "Не найдены файлы модели: udata/00000999.bin, sdata/00000999.bin, "
         "ddata/00000999.bin."},
        {"101",
         {"udata/00000101.bin", "ddata/00000101.bin"},
         "Не найдены файлы модели: sdata/00000101.bin."},
        {"101",
         {"udata/00000101.bin", "sdata/00000101.bin", "ddata/00000101.bin"},
         "Файлы модели повреждены."},
        {"abc", {}, "Номер модели должен быть целым числом больше нуля."},
        {"-3", {}, "Номер модели должен быть целым числом больше нуля."},
    };
    for (const RModelFailureCase &row : cases) {
        // A new folder for each case, so that the files of one do not count as present in the
        // next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        for (const char *name : row.present) {
            const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
            // Opening a file for writing does not create its folder, so udata, sdata or ddata has
            // to be made first.
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile(path).open(QIODevice::WriteOnly);
        }
        const QString message = ModelFailureMessage(dir.path(), QString::fromLatin1(row.model));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Не удалось загрузить модель ") +
                                       QString::fromLatin1(row.model)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(dir.path())) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QString::fromUtf8(row.says))) << message.toStdString();
    }
}

} // namespace
