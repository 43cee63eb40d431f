// The adverts of the start page: which pictures are chosen, their hints, and
// the panel and double clicks on a small start page.
#include "described_fixture.h"
#include "media_fixture.h"
#include "skGif.h"
#include "skPanel.h"
#include "uAdverts.h"
#include "uUtils.h"

#include <QDir>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

namespace {

// Answers the draws in order, each taken modulo the bound.
TRandomBelow Scripted(const std::vector<int> &draws) {
    // The draws and the position are held by shared pointers, so copies of the returned function
    // carry on from the same place instead of starting over. When the list is used up it begins
    // again, so it must not be empty unless nothing is drawn.
    auto next = std::make_shared<std::vector<int>>(draws);
    auto at = std::make_shared<size_t>(0);
    return [next, at](int bound) { return (*next)[(*at)++ % next->size()] % bound; };
}

struct RChooseCase {
    const char *name;
    int count;
    std::vector<int> draws;
    QList<int> chosen;
};

class ChooseAdvertsTest : public ::testing::TestWithParam<RChooseCase> {};

TEST_P(ChooseAdvertsTest, DrawsFivePlacesRepeatingOnlyFromFourPicturesOrFewer) {
    const RChooseCase &c = GetParam();
    // The whole list is compared, so the order of the places matters as well as the choice.
    EXPECT_EQ(ChooseAdverts(c.count, Scripted(c.draws)), c.chosen);
}

// From five pictures up, a draw that repeats an earlier one is passed over: 4, 4, 0, 4, 1, 2, 3
// gives 4, 0, 1, 2, 3. With four pictures the repeats stay, so 3, 3, 1, 0, 3 is taken as drawn. No
// pictures give an empty list, not five empty places.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseAdvertsTest,
    ::testing::Values(RChooseCase{"none", 0, {0}, {}}, RChooseCase{"one", 1, {0}, {0, 0, 0, 0, 0}},
                      RChooseCase{"four_repeat", 4, {3, 3, 1, 0, 3}, {3, 3, 1, 0, 3}},
                      RChooseCase{"five_all", 5, {4, 4, 0, 4, 1, 2, 3}, {4, 0, 1, 2, 3}},
                      RChooseCase{"six_distinct", 6, {2, 2, 5, 2, 0, 1, 3}, {2, 5, 0, 1, 3}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AdvertHintTest, IsTheNameUpToItsFirstDot) {
    EXPECT_EQ(AdvertHint(QStringLiteral("/cat/adv\\brand.x.gif")), QStringLiteral("brand"));
    EXPECT_EQ(AdvertHint(QStringLiteral("/cat/adv\\oil.gif")), QStringLiteral("oil"));
    // A name without a dot gives an empty hint, not the whole name.
    EXPECT_EQ(AdvertHint(QStringLiteral("/cat/adv\\noext")), QString());
}

// A start page with the advert panel and its five places.
const char *const kStartPage = R"([frmStart]
type=form
width=900
height=300

[panel_adv]
type=panel
left=0
top=200
width=900
height=60

[adv_p1]
type=gif
master=panel_adv
left=10
top=4
width=48
height=48

[adv_p2]
type=gif
master=panel_adv
left=70
top=4
width=48
height=48

[adv_p3]
type=gif
master=panel_adv
left=130
top=4
width=48
height=48

[adv_p4]
type=gif
master=panel_adv
left=190
top=4
width=48
height=48

[adv_p5]
type=gif
master=panel_adv
left=250
top=4
width=48
height=48
)";

// Builds a start page from the text above and fills it from an "adv" folder inside the test's own
// directory. Handed collects the actions the page asks for.
class AdvertsTest : public DescribedWindowTest {
protected:
    TSkStract &Start() {
        AddMember(QStringLiteral("start.txt"), QString::fromUtf8(kStartPage));
        TSkStract &stract = Load(QStringLiteral("start.txt"));
        stract.OnAction = [this](const RHelpAction &request) { Handed.append(request.Action); };
        return stract;
    }
    // The folder "adv" with GIF pictures of these names, and a file that is
    // no GIF.
    void WriteAdverts(const QStringList &names) {
        ASSERT_TRUE(QDir(Dir.path()).mkpath(QStringLiteral("adv")));
        for (const QString &name : names) {
            // Every picture has the same bytes, so the tests can tell them apart only by file
            // name.
            WriteLooseFile(QStringLiteral("adv/") + name, MediaFixture(QStringLiteral("gear.gif")));
        }
        // Written in every case, even with no names given, so that a folder without pictures is
        // still not an empty one.
        WriteLooseFile(QStringLiteral("adv/readme.txt"), QByteArrayLiteral("not an advert"));
    }
    void LoadAdvertsSeeded(TSkStract &start, unsigned seed) {
        std::mt19937 random(seed);
        LoadAdverts(start, FromNativePath(Dir.path()), [&random](int bound) {
            // The distribution includes both ends, so bound - 1 yields 0 to bound - 1. The seed
            // makes a run repeatable, but the numbers may differ between standard libraries, which
            // is why the tests check properties of the choice and not exact pictures.
            return std::uniform_int_distribution<int>(0, bound - 1)(random);
        });
    }
    // Lists the file names in place order, adv_p1 first, as the controls hold them after loading.
    QStringList Shown(TSkStract &start) {
        QStringList files;
        for (int place = 1; place <= kAdvertPlaces; ++place) {
            files.append(
                ExtractFileName(start.GetGif(QStringLiteral("adv_p%1").arg(place))->GifFile));
        }
        return files;
    }

    QStringList Handed;
};

TEST_F(AdvertsTest, WithoutTheFolderOrAPictureThePanelStaysHidden) {
    TSkStract &start = Start();
    // The "adv" folder does not exist yet at this first call. At the second it exists but holds
    // only the text file. Both must leave the panel hidden and report nothing.
    LoadAdvertsSeeded(start, 1);
    EXPECT_TRUE(start.GetPanel(QStringLiteral("panel_adv"))->isHidden());
    WriteAdverts({});
    LoadAdvertsSeeded(start, 1);
    EXPECT_TRUE(start.GetPanel(QStringLiteral("panel_adv"))->isHidden());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(AdvertsTest, OnePictureFillsEveryPlace) {
    WriteAdverts({QStringLiteral("brand.x.gif")});
    TSkStract &start = Start();
    LoadAdvertsSeeded(start, 7);
    EXPECT_EQ(Shown(start), QStringList(kAdvertPlaces, QStringLiteral("brand.x.gif")));
    // The hint stops at the first dot, so "brand.x.gif" shows "brand".
    EXPECT_EQ(start.GetGif(QStringLiteral("adv_p3"))->toolTip(), QStringLiteral("brand"));
    TSkPanel *panel = start.GetPanel(QStringLiteral("panel_adv"));
    EXPECT_FALSE(panel->isHidden());
    // The panel shrinks from the described 900 by 60 to fit its adverts: the last one ends at 250
    // + 48 = 298, and a margin of 10 makes 308. The height is 4 + 48 + 4 = 56.
    EXPECT_EQ(panel->size(), QSize(250 + 48 + 10, 4 + 48 + 4));
}

TEST_F(AdvertsTest, FourPicturesFillThePlacesFromThoseFour) {
    const QStringList names = {QStringLiteral("a.gif"), QStringLiteral("b.gif"),
                               QStringLiteral("c.gif"), QStringLiteral("d.gif")};
    WriteAdverts(names);
    TSkStract &start = Start();
    LoadAdvertsSeeded(start, 3);
    // Only membership is checked, since with four pictures for five places at least one must
    // repeat.
    for (const QString &shown : Shown(start)) {
        EXPECT_TRUE(names.contains(shown)) << shown.toStdString();
    }
}

TEST_F(AdvertsTest, SixPicturesShowFiveDifferentOnes) {
    WriteAdverts({QStringLiteral("a.gif"), QStringLiteral("b.gif"), QStringLiteral("c.gif"),
                  QStringLiteral("d.gif"), QStringLiteral("e.gif"), QStringLiteral("f.GIF")});
    TSkStract &start = Start();
    for (unsigned seed : {1U, 2U, 3U, 4U}) {
        LoadAdvertsSeeded(start, seed);
        const QStringList shown = Shown(start);
        // A set drops duplicates, so a size equal to the number of places means that no picture
        // was shown twice. Several seeds make a lucky draw less likely.
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), kAdvertPlaces) << seed;
    }
}

TEST_F(AdvertsTest, ADoubleClickAsksForTheAdvertsAddOnPage) {
    WriteAdverts({QStringLiteral("brand.x.gif")});
    TSkStract &start = Start();
    LoadAdvertsSeeded(start, 5);
    LoadAdvertsSeeded(start, 6); // a second filling connects each advert once
    QTest::mouseDClick(start.GetGif(QStringLiteral("adv_p2")), Qt::LeftButton);
    // The action carries the name of the control, adv_p2, and not that of the picture. A doubled
    // connection would show here as a second entry.
    EXPECT_EQ(Handed, QStringList{QStringLiteral("show_dop_inf*adv_p2")});
}

} // namespace
