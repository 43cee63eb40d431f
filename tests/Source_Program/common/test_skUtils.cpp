/*
 * Checks the helpers that interpret the small texts of the interface description: bounds,
 * alignment words, action parameters, HTML page frames and folder prefixes. SetBoundsFromString
 * works on a TAnchorTarget, so a fake control stands in for a real widget and records what it is
 * told. Most helpers are pure functions of their arguments; the file chooser used by GetParam is
 * shared state and is reset after each test that uses the GetParamTest fixture.
 */
#include "skUtils.h"

#include "uHooks.h"
#include "uUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// A panel of 100 x 50 at (10, 20) in a parent of 400 x 300; centring moves it
// at once, as a panel does.
class TFakeControl final : public TAnchorTarget {
public:
    QRect Bounds() const override { return Rect; }
    QSize ParentClientSize() const override { return QSize(400, 300); }
    void SetBounds(const QRect &bounds) override { Rect = bounds; }
    void AddAnchors(TAnchors anchors) override { Anchors |= anchors; }
    // Moves the rectangle at once: 100 wide in 400 gives left 150, 50 high in 300 gives top 125.
    // This lets a test notice a later SetBounds call that puts the old position back.
    void SetCenter(Qt::Orientation orientation) override {
        Centered |= orientation;
        if (orientation == Qt::Horizontal) {
            Rect.moveLeft((400 - Rect.width()) / 2);
        } else {
            Rect.moveTop((300 - Rect.height()) / 2);
        }
    }

    QRect Rect{10, 20, 100, 50};
    TAnchors Anchors;
    Qt::Orientations Centered;
};

// The four fields are the distances from the parent's left, top, right and bottom edges. One
// distance on an axis moves the control and keeps its extent, two distances set the extent, and
// "*" for both centres it.
TEST(SetBoundsFromString, Cases) {
    struct RCase {
        const char *text;
        QRect bounds;
        TAnchors anchors;
        Qt::Orientations centered;
    };
    // For "* * 5 6" the left edge is 400 - 5 - 100 = 295 and the top 300 - 6 - 50 = 244; for "5 6
    // 7 8" the width is 400 - 5 - 7 = 388. In the extreme cases the extent comes from the raw
    // distances and is limited afterwards: 300 + 2147483648 - 2147483647 = 301. The last width,
    // 400 + 2 * 2147483648, needs more than 32 bits and ends at 16777215.
    const std::vector<RCase> cases = {
        // a free axis keeps the place the centring gave
        {"* * * *", QRect(150, 125, 100, 50), {}, Qt::Horizontal | Qt::Vertical},
        {"5 6 * *", QRect(5, 6, 100, 50), akLeft | akTop, {}},
        {"* * 5 6", QRect(295, 244, 100, 50), akRight | akBottom, {}},
        {"5 6 7 8", QRect(5, 6, 388, 286), akLeft | akTop | akRight | akBottom, {}},
        {"5 * * 8", QRect(5, 242, 100, 50), akLeft | akBottom, {}},
        {"* 6 * *", QRect(150, 6, 100, 50), akTop, Qt::Horizontal},
        // a parent smaller than the distances: the extent below 0 is kept
        {"300 * 200 *", QRect(300, 125, -100, 50), akLeft | akRight, Qt::Vertical},
        // extreme values are kept within the largest widget size
        {"2147483647 * * *", QRect(16777215, 125, 100, 50), akLeft, Qt::Vertical},
        {"* -2147483648 * 2147483647", QRect(150, -16777215, 100, 301), akTop | akBottom,
         Qt::Horizontal},
        {"-2147483648 * -2147483648 *", QRect(-16777215, 125, 16777215, 50), akLeft | akRight,
         Qt::Vertical},
    };
    for (const RCase &c : cases) {
        TFakeControl control;
        SetBoundsFromString(control, QString::fromUtf8(c.text));
        EXPECT_EQ(control.Rect, c.bounds) << c.text;
        EXPECT_EQ(control.Anchors, c.anchors) << c.text;
        EXPECT_EQ(control.Centered, c.centered) << c.text;
    }
}

TEST(SetBoundsFromString, EmptyTextDoesNothingAndBadFieldsThrow) {
    TFakeControl control;
    SetBoundsFromString(control, QString());
    EXPECT_EQ(control.Rect, QRect(10, 20, 100, 50));
    // A word, too few fields, too many fields, and a double space, which makes an empty field. All
    // fields are checked before the control is touched, so a throw leaves bounds and anchors
    // unchanged.
    for (const char *bad : {"a * * *", "1 2", "1 2 3 4 5", "1  2 3 4"}) {
        TFakeControl untouched;
        EXPECT_THROW(SetBoundsFromString(untouched, QString::fromUtf8(bad)), EConvertError) << bad;
        EXPECT_EQ(untouched.Rect, QRect(10, 20, 100, 50)) << bad;
        EXPECT_EQ(untouched.Anchors, TAnchors()) << bad;
    }
}

// An unknown word is no error: ParseAlign falls back to None and ParseTextAlign to centred.
TEST(Keywords, ParseAlignAndTextAlign) {
    EXPECT_EQ(ParseAlign(QStringLiteral("Client")), TAlign::Client);
    EXPECT_EQ(ParseAlign(QStringLiteral("TOP")), TAlign::Top);
    EXPECT_EQ(ParseAlign(QStringLiteral("bottom")), TAlign::Bottom);
    EXPECT_EQ(ParseAlign(QStringLiteral("left")), TAlign::Left);
    EXPECT_EQ(ParseAlign(QStringLiteral("Right")), TAlign::Right);
    EXPECT_EQ(ParseAlign(QStringLiteral("custom")), TAlign::Custom);
    EXPECT_EQ(ParseAlign(QStringLiteral("none")), TAlign::None);
    EXPECT_EQ(ParseAlign(QStringLiteral("middle")), TAlign::None);

    EXPECT_EQ(ParseTextAlign(QStringLiteral("LEFT")), Qt::AlignLeft);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("right")), Qt::AlignRight);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("center")), Qt::AlignHCenter);
    EXPECT_EQ(ParseTextAlign(QStringLiteral("justify")), Qt::AlignHCenter);
}

// Each lower-case "insert" after a star is replaced; "Insert" is not. With the last argument true,
// the value is appended if nothing was replaced, and "go*" gets no second star. An empty action
// stays empty.
TEST(ActionText, InsertParam) {
    EXPECT_EQ(InsertParam(QStringLiteral("go*insert//show*insert"), QStringLiteral("7"), false),
              u"go*7//show*7");
    EXPECT_EQ(InsertParam(QStringLiteral("go*Insert"), QStringLiteral("7"), false), u"go*Insert");
    EXPECT_EQ(InsertParam(QStringLiteral("go"), QStringLiteral("7"), true), u"go*7");
    EXPECT_EQ(InsertParam(QStringLiteral("go*"), QStringLiteral("7"), true), u"go*7");
    EXPECT_EQ(InsertParam(QStringLiteral("go*insert"), QStringLiteral("7"), true), u"go*7");
    EXPECT_EQ(InsertParam(QString(), QStringLiteral("7"), true), u"");
}

class GetParamTest : public ::testing::Test {
protected:
    // The chooser outlives a single test, and one test installs a lambda that refers to its local
    // list. Removing it here works even when a check has failed.
    void TearDown() override { SetFileChooser({}); }
};

// Parameters count from 1; 0 and numbers past the end give an empty string.
TEST_F(GetParamTest, PlainParametersKeepTheirCase) {
    const QStringList params = {QStringLiteral("Frame1"), QStringLiteral("x")};
    EXPECT_EQ(GetParam(params, 1), u"Frame1");
    EXPECT_EQ(GetParam(params, 2), u"x");
    EXPECT_EQ(GetParam(params, 3), u"");
    EXPECT_EQ(GetParam(params, 0), u"");
}

TEST_F(GetParamTest, OpenFileAsksTheChooser) {
    QStringList filters;
    SetFileChooser([&](const QString &filter) {
        filters.append(filter);
        return QStringLiteral("/tmp/chosen.jpg");
    });
    // The keyword is matched without regard to case, and the extension in brackets becomes the
    // filter "*.jpg". Cancelling and having no chooser both give an empty string, while the
    // similar word "open_files" is returned as plain text.
    EXPECT_EQ(GetParam({QStringLiteral("Open_File(.jpg)")}, 1), u"/tmp/chosen.jpg");
    EXPECT_EQ(filters, QStringList{QStringLiteral("*.jpg")});

    SetFileChooser([](const QString &) { return QString(); }); // cancelled
    EXPECT_EQ(GetParam({QStringLiteral("open_file(.jpg)")}, 1), u"");
    SetFileChooser({});
    EXPECT_EQ(GetParam({QStringLiteral("open_file(.jpg)")}, 1), u"");
    EXPECT_EQ(GetParam({QStringLiteral("open_files(.jpg)")}, 1), u"open_files(.jpg)");
}

// Fields count from 1, and empty ones count too: in "a**c" field 2 is empty and field 3 is "c". A
// number far past the end gives an empty string.
TEST(ActionText, GetStarField) {
    const QString text = QStringLiteral("a*b*c");
    EXPECT_EQ(GetStarField(text, 2), u"b");
    EXPECT_EQ(GetStarField(text, 1), u"a");
    EXPECT_EQ(GetStarField(text, 3), u"c");
    EXPECT_EQ(GetStarField(text, 4), u"");
    EXPECT_EQ(GetStarField(text, 0), u"");
    EXPECT_EQ(GetStarField(QStringLiteral("a**c"), 3), u"c");
    EXPECT_EQ(GetStarField(text, 2000000000), u"");
}

// Opening puts three lines in front of the existing ones and closing adds two after them, so the
// contents may be filled in before either call.
TEST(HtmlPage, OpenAndClose) {
    QStringList lines = {QStringLiteral("<p>x</p>")};
    OpenHtmlPage(lines, QStringLiteral("bgcolor=\"#FFFFFF\""));
    CloseHtmlPage(lines);
    EXPECT_EQ(lines, (QStringList{"<html>", "<head></head>", "<body bgcolor=\"#FFFFFF\">",
                                  "<p>x</p>", "</body>", "</html>"}));
}

TEST(Paths, StripExeFolder) {
    const QString folder = GetExeFolder();
    EXPECT_EQ(StripExeFolder(folder + QStringLiteral("img\\a.jpg")), u"img\\a.jpg");
    EXPECT_EQ(StripExeFolder(QStringLiteral("img\\a.jpg")), u"img\\a.jpg");
    // Not compared with the folder: only its length counts.
    const QString other =
        QStringLiteral("Z:") + QString(folder.size() - 2, u'x') + QStringLiteral("rest");
    EXPECT_EQ(StripExeFolder(other), u"rest");
}

} // namespace
