// The skinned controls' own behaviour, without an interpreter.

#include "cp1251codec.h"
#include "gPack.h"
#include "gPackWriter.h"
#include "skAlign.h"
#include "skButton.h"
#include "skCheckBox.h"
#include "skCursors.h"
#include "skEditBox.h"
#include "skLabel.h"
#include "skPanel.h"
#include "skParPanel.h"
#include "skPopMenu.h"
#include "skScrollBox.h"
#include "skShortCut.h"
#include "skSpeedButton.h"
#include "skSpinEdit.h"
#include "skSplitter.h"
#include "uHooks.h"
#include "uUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// ---- panels ----

struct RPercentCase {
    // Width of the parent in pixels, from which a percentage is worked out.
    int parentWidth;
    const char *text;
    // Width the panel should end up with, which is its starting 70 where the text yields nothing
    // usable.
    int expected;
};

class PanelPercent : public testing::TestWithParam<RPercentCase> {};

// The parent's width is divided by 100 as a whole number and then multiplied by the percentage.
// For 199 and 50% that gives 1 * 50 = 50, not 99, and for 950 it gives 9 * 50 = 450, not 475. A
// result of zero, from 0% or from a parent of width 0, leaves the panel at 70. Text without a
// percent sign is a width in pixels.
TEST_P(PanelPercent, DropsTheRemainderBeforeMultiplying) {
    QWidget parent;
    parent.resize(GetParam().parentWidth, 100);
    auto *panel = new TSkPanel(&parent);
    panel->resize(70, 20);
    panel->SetWidthText(QLatin1String(GetParam().text));
    EXPECT_EQ(panel->width(), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Widths, PanelPercent,
                         testing::Values(RPercentCase{199, "50%", 50},
                                         RPercentCase{950, "50%", 450},
                                         RPercentCase{801, "50%", 400}, RPercentCase{500, "0%", 70},
                                         RPercentCase{500, "120", 120}, RPercentCase{0, "50%", 70}),
                         [](const testing::TestParamInfo<RPercentCase> &info) {
                             // The index makes the name, because the texts contain a percent sign,
                             // which a test name may not hold.
                             return "case" + std::to_string(info.index);
                         });

TEST(Panel, SizeTextThatIsNoNumberIsAConversionError) {
    QWidget parent;
    TSkPanel panel(&parent);
    // The text has its percent sign but no number in front of it, so the conversion itself has to
    // throw instead of falling back to the old width.
    EXPECT_THROW(panel.SetWidthText(QStringLiteral("half%")), EConvertError);
    EXPECT_THROW(panel.SetHeightText(QStringLiteral("")), EConvertError);
}

// Each axis is centred on its own with whole-number division: (301 - 100) / 2 = 100 and (201 - 50)
// / 2 = 75. After the first call the top is still 4, which shows that centring across does not
// touch the vertical position.
TEST(Panel, CentresInTheParentsFullSize) {
    QWidget parent;
    parent.resize(301, 201);
    auto *panel = new TParentPanel(&parent);
    EXPECT_EQ(panel->size(), QSize(100, 50));
    panel->move(3, 4);
    panel->SetCenterH(true);
    EXPECT_EQ(panel->pos(), QPoint(100, 4));
    panel->SetCenterV(true);
    EXPECT_EQ(panel->pos(), QPoint(100, 75));
}

// The same formula runs below zero when the panel is larger than its parent: (300 - 500) / 2 =
// -100 across, while (200 - 100) / 2 = 50 down. After the resize the roles swap and the result is
// 100 and -50. A maintainer must not clamp the position at 0, or the overhang would fall on one
// side only.
TEST(Panel, LargerThanTheParentIsCutOnBothSidesOfThatAxis) {
    QWidget parent;
    parent.resize(300, 200);
    auto *panel = new TSkPanel(&parent);
    panel->setGeometry(7, 9, 500, 100); // wider, not higher
    panel->SetCenterH(true);
    panel->SetCenterV(true);
    EXPECT_EQ(panel->pos(), QPoint(-100, 50));
    panel->resize(100, 300); // now higher, not wider
    panel->CenterInParent();
    EXPECT_EQ(panel->pos(), QPoint(100, -50));
}

// Hiding through ToggleVisible stores the position and showing again restores it, so the move to
// 0, 0 made in between is overridden. A panel hidden with plain hide() has nothing stored and
// therefore goes to the parent's corner when it is toggled, although it stood at 40, 30.
TEST(Panel, ToggleVisibleRemembersThePlace) {
    QWidget parent;
    parent.resize(300, 200);
    auto *shown = new TSkPanel(&parent);
    shown->setGeometry(40, 30, 50, 50);
    shown->ToggleVisible();
    EXPECT_TRUE(shown->isHidden());
    shown->move(0, 0);
    shown->ToggleVisible();
    EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(shown->pos(), QPoint(40, 30));

    auto *hidden = new TSkPanel(&parent);
    hidden->setGeometry(40, 30, 50, 50);
    hidden->hide();
    hidden->ToggleVisible(); // no place was remembered
    EXPECT_EQ(hidden->pos(), QPoint(0, 0));
}

// ---- label ----

class CutCaption : public testing::Test {
protected:
    void SetUp() override { parent.show(); } // resize events reach shown labels at once
    int Width(const QString &text) const {
        return QFontMetrics(label.font()).horizontalAdvance(text);
    }
    // Must be declared before the label, which takes its address on construction and, being
    // destroyed first, is gone before the parent deletes its children.
    QWidget parent;
    TSkLabel label{&parent};
};

TEST_F(CutCaption, KeepsWholeWordsAndDropsTheSpace) {
    // The width fits the shortened caption with a pixel to spare but not the full one. Dropping
    // "gamma" would leave "alpha beta " with its blank, and the blank has to go as well, since the
    // dots follow the last whole word directly.
    label.resize(Width(QStringLiteral("alpha beta...")) + 1, 20);
    label.SetCutLength(true);
    label.SetFullCaption(QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(label.text(), "alpha beta...");
    label.resize(Width(QStringLiteral("alpha beta gamma")), 20);
    EXPECT_EQ(label.text(), "alpha beta gamma"); // fitted again at the resize
}

// With a single word there is no shorter run of whole words to fall back on, so only the dots
// remain. Where not even the dots fit, the text on show is left alone: "Hi" survives both the
// resize and the new, longer caption. The shown text can therefore belong to an earlier caption.
TEST_F(CutCaption, OneLongWordBecomesDotsOrStays) {
    label.resize(Width(QStringLiteral("...")), 20);
    label.SetCutLength(true);
    label.SetFullCaption(QStringLiteral("Supercalifragilistic"));
    EXPECT_EQ(label.text(), "...");

    label.resize(100, 20);
    label.SetFullCaption(QStringLiteral("Hi"));
    label.resize(Width(QStringLiteral("..")), 20); // even "..." is too wide now
    EXPECT_EQ(label.text(), "Hi");
    label.SetFullCaption(QStringLiteral("Supercalifragilistic"));
    EXPECT_EQ(label.text(), "Hi");
}

TEST_F(CutCaption, WithoutCutLengthTheWholeCaptionShows) {
    // Ten pixels are far too few for this caption, so the full text shows that fitting depends on
    // SetCutLength and not on the width alone.
    label.resize(10, 20);
    label.SetFullCaption(QStringLiteral("a long caption"));
    EXPECT_EQ(label.text(), "a long caption");
}

// The font starts out bold and underlined on purpose. Switching the style on drops the bold, and
// switching it off clears the underline instead of bringing back the font from before. The colour
// returns to the application's, and the cursor is unset, not replaced by an arrow, so that the
// label takes its parent's cursor again.
TEST(Label, UrlStyleAndBack) {
    QWidget parent;
    TSkLabel label(&parent);
    QFont bold = label.font();
    bold.setBold(true);
    bold.setUnderline(true);
    label.setFont(bold);
    label.SetUrlStyle(true);
    EXPECT_TRUE(label.font().underline());
    EXPECT_FALSE(label.font().bold());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    label.SetUrlStyle(false);
    EXPECT_FALSE(label.font().underline());
    EXPECT_EQ(label.palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetCursor));
}

// ---- edit box ----

TEST(EditBox, NumericBoxDropsEverythingButDigits) {
    TSkEditBox box(nullptr);
    // The filter works on each typed character, so the "a" between the digits is lost and the
    // digits around it are kept. Backspace is refused too, which leaves "42" as it is.
    box.SetOnlyNumber(true);
    box.show();
    QTest::keyClicks(&box, QStringLiteral("4a2"));
    EXPECT_EQ(box.text(), "42");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "42");
    // With everything selected an accepted insertion would replace "42". The mixed text is refused
    // as a whole: the 9 is not picked out of it, and the selected text is not deleted either.
    box.selectAll();
    box.insert(QStringLiteral("x9")); // pasted text must be digits too
    EXPECT_EQ(box.text(), "42");
}

TEST(EditBox, LockedBoxTakesNoCharacterUntilUnlocked) {
    TSkEditBox box(nullptr);
    box.show();
    box.TypingLocked = true;
    // The digit is among the typed characters to show that the lock is not a matter of letters.
    // Unlocking does not replay what was typed before, so the box holds just the later "ab".
    QTest::keyClicks(&box, QStringLiteral("ab1"));
    EXPECT_EQ(box.text(), "");
    box.TypingLocked = false;
    QTest::keyClicks(&box, QStringLiteral("ab"));
    EXPECT_EQ(box.text(), "ab");
}

// The target is checked when the link is made, so a caller has to make the other box numeric
// first. A refused link leaves the pointer null, and turning the target numeric afterwards does
// not establish it; SetMinLink has to be called again.
TEST(EditBox, MinLinkOnlyToANumericBox) {
    TSkEditBox from(nullptr);
    TSkEditBox to(nullptr);
    from.SetMinLink(&to);
    EXPECT_EQ(from.MinLink(), nullptr);
    to.SetOnlyNumber(true);
    from.SetMinLink(&to);
    EXPECT_EQ(from.MinLink(), &to);
}

TEST(EditBox, KeyReleaseIsReported) {
    TSkEditBox box(nullptr);
    QList<int> keys;
    QObject::connect(&box, &TSkEditBox::KeyReleased, [&](int key) { keys.append(key); });
    // A key click is a press followed by a release. One entry in the list means that the signal is
    // sent for one of the two and not for both.
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(keys, QList<int>({Qt::Key_Return}));
}

// ---- spin edit ----

TEST(SpinEdit, ClampsToItsLimitsAndReportsOnce) {
    // The lower limit is not set here, and -5 becomes -1, so -1 is the minimum a new box starts
    // with. Each setValue gives one callback, which already sees the limited value: 25 is reported
    // as 10, with no earlier report of 25.
    TSkSpinEdit spin(nullptr);
    spin.SetSpinMax(10);
    QList<int> changes;
    spin.OnSpinChange = [&](TSkSpinEdit *s) { changes.append(s->value()); };
    spin.setValue(-5);
    EXPECT_EQ(spin.value(), -1);
    spin.setValue(25);
    EXPECT_EQ(spin.value(), 10);
    spin.setValue(7);
    EXPECT_EQ(changes, QList<int>({-1, 10, 7}));
}

TEST(SpinEdit, NewLimitsBringTheValueBack) {
    TSkSpinEdit spin(nullptr);
    spin.setValue(500);
    // Lowering the maximum pulls the current 500 down to 100 without a further setValue. The
    // crossed limits that follow are stored as given, so SpinMin can be larger than the maximum
    // and the value then lies below it.
    spin.SetSpinMax(100);
    EXPECT_EQ(spin.value(), 100);
    spin.SetSpinMin(200); // the minimum is raised first, then the maximum holds
    EXPECT_EQ(spin.value(), 100);
    EXPECT_EQ(spin.SpinMin, 200);
}

// ---- speed buttons ----

TEST(SpeedButton, GroupButtonsExcludeEachOther) {
    // Buttons sharing a non-zero GroupIndex under one parent act like radio buttons: pressing b
    // releases a, and a second click on b cannot leave the group without a pressed button. The
    // third button keeps index 0, stays out of the group, and a click does not hold it down.
    QWidget parent;
    auto *a = new TSkSpeedButton(&parent);
    auto *b = new TSkSpeedButton(&parent);
    auto *free = new TSkSpeedButton(&parent);
    a->GroupIndex = b->GroupIndex = 1;
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(a->IsDown());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->IsDown());
    EXPECT_FALSE(a->IsDown());
    QTest::mouseClick(b, Qt::LeftButton); // a down group button stays down
    EXPECT_TRUE(b->IsDown());
    QTest::mouseClick(free, Qt::LeftButton); // group 0 keeps its state
    EXPECT_FALSE(free->IsDown());
}

// The tool tip is replaced only when the hint for the new state has text. After the first toggle
// it is HintDown; after the second HintUp is still empty, so the old tip remains. Setting a hint
// does not refresh the tip, which is why UpdateHint is called once HintUp has its text.
TEST(SpeedButton, HintFollowsTheStateAfterToggleDown) {
    TSkSpeedButton button(nullptr);
    button.setToolTip(QStringLiteral("plain"));
    button.HintDown = QStringLiteral("press to release");
    button.ToggleDown();
    EXPECT_TRUE(button.Pressed);
    EXPECT_TRUE(button.IsDown());
    EXPECT_EQ(button.toolTip(), "press to release");
    button.ToggleDown();
    EXPECT_FALSE(button.IsDown());
    EXPECT_EQ(button.toolTip(), "press to release"); // no hint_up: left as it is
    button.HintUp = QStringLiteral("press to hold");
    button.UpdateHint();
    EXPECT_EQ(button.toolTip(), "press to hold");
}

TEST(SpeedButton, DropMenuShowsAnArrow) {
    TSkSpeedButton button(nullptr);
    QMenu menu;
    // QToolButton does not take ownership of a menu, so it stays with the caller, who detaches it
    // here by passing null. MenuButtonPopup gives the arrow its own area, which leaves the rest of
    // the button free for its normal click.
    button.SetDropMenu(&menu);
    EXPECT_EQ(button.menu(), &menu);
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    button.SetDropMenu(nullptr);
    EXPECT_EQ(button.menu(), nullptr);
}

class GlyphArchive : public testing::Test {
protected:
    void SetUp() override {
        // Installed before the archive is opened, so that messages from opening are collected as
        // well.
        SetMessageHook([this](const QString &text, TMessageKind) { messages.append(text); });
        // Four glyphs of 16 x 16 side by side. Magenta is the background, and the single black
        // pixel at 5, 5 lies in the first glyph. BMP stores the colours exactly, which the
        // comparison for the transparent colour relies on.
        QImage strip(64, 16, QImage::Format_RGB32);
        strip.fill(Qt::magenta);
        strip.setPixel(5, 5, qRgb(0, 0, 0));
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        strip.save(&buffer, "BMP");
        const QString path = dir.filePath(QStringLiteral("interface.dat"));
        ASSERT_TRUE(WriteArchive(path, {{QStringLiteral("glyphs\\open.bmp"), bmp, true}}));
        ASSERT_TRUE(OpenArchive(FromNativePath(path)));
    }
    void TearDown() override {
        // The archive is closed while its folder still exists, because dir is removed later, with
        // the fixture. The hook captures this fixture and has to be cleared before the fixture is
        // gone.
        CloseArchive();
        SetMessageHook({});
    }
    QTemporaryDir dir;
    QStringList messages;
};

// The strip is 64 wide and holds four glyphs, so one glyph is 64 / 4 = 16 wide. Pixel 0, 0 has the
// same magenta as the bottom-left corner and comes out with alpha 0, while the black pixel stays
// opaque at 255.
TEST_F(GlyphArchive, StripOfFourGlyphsGivesOneGlyphSize) {
    TSkSpeedButton button(nullptr);
    button.LoadGlyph(QStringLiteral("glyphs\\open.bmp"));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage up = button.icon().pixmap(16, 16, QIcon::Normal, QIcon::Off).toImage();
    EXPECT_EQ(qAlpha(up.pixel(0, 0)), 0); // the bottom-left colour is transparent
    EXPECT_EQ(qAlpha(up.pixel(5, 5)), 255);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(GlyphArchive, MissingGlyphIsReportedAndLeavesNoIcon) {
    TSkSpeedButton button(nullptr);
    button.LoadGlyph(QStringLiteral("glyphs\\none.bmp"));
    EXPECT_TRUE(button.icon().isNull());
    // The whole list is compared, so a second message for the same file would fail the test too.
    // The name appears in the message as it was passed in.
    EXPECT_EQ(messages, QStringList({"Не найден файл \r\nglyphs\\none.bmp"}));
}

// ---- splitter ----

TEST(Splitter, ResizesTheNeighbourDockedBeforeIt) {
    // The parent is 400 wide. Side takes the right 100, the bar docks against it at 296, and rest
    // fills the 296 that remain. Side is aligned before the bar, which is what makes it the
    // neighbour that the bar resizes.
    QWidget parent;
    parent.resize(400, 100);
    parent.show();
    auto *side = new QWidget(&parent);
    SetControlBounds(side, QRect(0, 0, 100, 10));
    SetAlign(side, TAlign::Right);
    auto *bar = new TSkSplitter(&parent);
    SetControlBounds(bar, QRect(0, 0, 4, 10));
    SetAlign(bar, TAlign::Right);
    auto *rest = new QWidget(&parent);
    SetAlign(rest, TAlign::Client);
    for (QWidget *w : {side, static_cast<QWidget *>(bar), rest}) {
        w->show();
    }
    ASSERT_EQ(bar->Neighbour(), side);
    auto drag = [&](int dx) {
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 5));
        // Built by hand so that the event carries the left button as held, which is what makes the
        // movement a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(2 + dx, 5),
                         bar->mapToGlobal(QPointF(2 + dx, 5)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2 + dx, 5));
    };
    // Side grows from 100 to 150 and so starts at 250; the bar of 4 moves to 246, which is also
    // the new width of rest.
    drag(-50); // docked right: dragging left makes the neighbour wider
    EXPECT_EQ(side->geometry(), QRect(250, 0, 150, 100));
    EXPECT_EQ(rest->geometry(), QRect(0, 0, 246, 100));
    // Both ends are limited by MinSize. Dragging far right stops when the neighbour is that
    // narrow, and dragging far left stops when the client area is, so neither can vanish.
    drag(500);
    EXPECT_EQ(side->width(), bar->MinSize);
    drag(-1000);
    EXPECT_EQ(rest->width(), bar->MinSize);
}

// ---- check box, menu, cursors, shortcuts, scroll box ----

TEST(CheckBox, EnableControlsAreLowerCasedAndKeepEmptyNames) {
    TSkCheckBox box(nullptr);
    // The empty name between the two semicolons keeps its place, so the list has three entries and
    // positions still match the text. Lower-casing covers Cyrillic as well. Setting a null text
    // afterwards does not clear the list.
    box.SetEnableControls(QStringLiteral("Edit1;;ПАНЕЛЬ"));
    EXPECT_EQ(box.EnableControls, QStringList({"edit1", "", "панель"}));
    box.SetEnableControls(QString());
    EXPECT_EQ(box.EnableControls.size(), 3);
}

TEST(PopMenu, ItemOperations) {
    TSkPopMenu menu(nullptr);
    EXPECT_EQ(menu.FindItemByAction(QStringLiteral("a")), nullptr);
    EXPECT_EQ(menu.DeleteByAction(QStringLiteral("a")), -1);
    // Position 5 lies past the end of the empty menu, so the item is appended. With Top inserted
    // at 0 the order becomes Top, First, Second, which the index checks below rely on.
    TSkItem *first = menu.InsertItem(5, QStringLiteral("First"), QString(), QStringLiteral("Go*1"));
    menu.AppendItem(QStringLiteral("Second"), QStringLiteral("go*2"), QStringLiteral("Ctrl+N"));
    TSkItem *top = menu.InsertItem(0, QStringLiteral("Top"), QString(), QStringLiteral("go*0"));
    top->ItemData = QStringLiteral("Favourite");
    ASSERT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.actions().first(), top);
    // Actions and data are compared without regard to case. The delete calls return the index of
    // the removed item, 0 for Top, or -1 when nothing matches, and an index outside the menu gives
    // null or is ignored.
    EXPECT_EQ(menu.FindItemByAction(QStringLiteral("GO*1")), first);
    EXPECT_EQ(menu.GetItem(1), first);
    EXPECT_EQ(menu.GetItem(3), nullptr);
    EXPECT_EQ(menu.GetItem(2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(menu.DeleteByData(QStringLiteral("nobody")), -1);
    EXPECT_EQ(menu.GetCount(), 3);
    EXPECT_EQ(menu.DeleteByData(QStringLiteral("FAVOURITE")), 0);
    menu.DeleteAt(9);
    EXPECT_EQ(menu.GetCount(), 2);
    menu.ClearItems();
    EXPECT_EQ(menu.GetCount(), 0);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST(PopMenu, CaptionsAreShortenedToTheLength) {
    TSkPopMenu menu(nullptr);
    // Has to be set before the item is added. The first 10 characters, "Запасные ч", end inside a
    // word, so the caption goes back to "Запасные". The dots come on top of the limit: the result
    // has 8 + 3 = 11 characters.
    menu.CaptionLength = 10;
    menu.AppendItem(QStringLiteral("Запасные части двигателя"), QStringLiteral("x"), QString());
    EXPECT_EQ(menu.GetItem(0)->text(), "Запасные...");
}

TEST(PopMenu, ItemClickIsReportedWithTheItem) {
    TSkPopMenu menu(nullptr);
    TSkItem *item = menu.AppendItem(QStringLiteral("a"), QStringLiteral("x"), QString());
    TSkItem *clicked = nullptr;
    QObject::connect(&menu, &TSkPopMenu::ItemClicked, [&](TSkItem *i) { clicked = i; });
    // trigger() stands for both a click and a shortcut, since Qt sends the same signal for either.
    item->trigger();
    EXPECT_EQ(clicked, item);
}

TEST(Cursors, ProgramCursorsAreDrawnAndRegistered) {
    QList<QImage> images;
    // Each picture is compared with those before it, so two names that draw the same cursor are
    // caught and not just a missing one. An unknown name gives the plain arrow instead of failing.
    for (const char *name : {"ZOOM", "ZOOM_IN", "ZOOM_OUT", "HAND_OPENED", "HAND_CLOSED"}) {
        const QCursor cursor = MakeProgramCursor(QLatin1String(name));
        ASSERT_EQ(cursor.shape(), Qt::BitmapCursor) << name;
        const QImage image = cursor.pixmap().toImage();
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_FALSE(images.contains(image)) << name << " looks like another cursor";
        images.append(image);
    }
    EXPECT_EQ(MakeProgramCursor(QStringLiteral("nothing")).shape(), Qt::ArrowCursor);
    // An unregistered number gives an empty optional, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(RegisteredCursor(999).has_value());
    RegisterCursor(999, QCursor(Qt::CrossCursor));
    EXPECT_EQ(RegisteredCursor(999)->shape(), Qt::CrossCursor);
}

// A shortcut is one integer, the key combined with its modifier bits, and 0 stands for text that
// names no key. The order of the modifiers does not matter, and Enter means Key_Return. A sequence
// of two shortcuts is refused as a whole.
TEST(ShortCuts, DescriptionKeyNames) {
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl+N")),
              QKeyCombination(Qt::ControlModifier, Qt::Key_N).toCombined());
    EXPECT_EQ(TextToShortCut(QStringLiteral("Shift+Ctrl+F5")),
              QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F5).toCombined());
    EXPECT_EQ(TextToShortCut(QStringLiteral("BkSp")), Qt::Key_Backspace);
    EXPECT_EQ(TextToShortCut(QStringLiteral("Alt+PgDn")),
              QKeyCombination(Qt::AltModifier, Qt::Key_PageDown).toCombined());
    EXPECT_EQ(TextToShortCut(QStringLiteral("Enter")), Qt::Key_Return);
    for (const char *bad : {"", "Ctrl+", "Frobnicate", "Ctrl+A, Ctrl+B", "master"}) {
        EXPECT_EQ(TextToShortCut(QLatin1String(bad)), 0) << bad;
    }
    // The keypad flag is dropped, so that a key on the number pad equals the same key elsewhere.
    EXPECT_EQ(KeyToShortCut(Qt::Key_N, Qt::ControlModifier | Qt::KeypadModifier),
              TextToShortCut(QStringLiteral("Ctrl+N")));
    // The plus is both separator and key. In "Ctrl++" the last one is the key, whereas "Ctrl+"
    // above has nothing after its separator and gives 0.
    EXPECT_EQ(TextToShortCut(QStringLiteral("Ctrl++")),
              QKeyCombination(Qt::ControlModifier, Qt::Key_Plus).toCombined());
    EXPECT_EQ(TextToShortCut(QStringLiteral("+")), Qt::Key_Plus);
}

// What a real key press reports and the description's key text it must fire.
TEST(ShortCuts, KeyPressesMatchTheirDescriptionKeys) {
    const struct {
        // The key as the active layout reports it. For a Cyrillic letter Qt gives its character
        // code; 0x0410 is the letter on the key that types F in a Latin layout.
        int key;
        Qt::KeyboardModifiers modifiers;
        int latinKey; // the layout-independent key of the press
        const char *text;
    } cases[] = {
        {0x0410, Qt::AltModifier, Qt::Key_F, "Alt+F"},      // Cyrillic layout
        {0x0410, Qt::ControlModifier, Qt::Key_F, "Ctrl+F"}, // likewise
        {Qt::Key_Exclam, Qt::ShiftModifier, Qt::Key_1, "Shift+1"},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, "Shift+Tab"},
        {Qt::Key_Enter, Qt::KeypadModifier, 0, "Enter"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 0, "Ctrl++"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 0, "Ctrl++"},
        {Qt::Key_F, Qt::AltModifier, Qt::Key_F, "Alt+F"},
    };
    // One press can stand for several shortcuts, so the test asks whether the wanted one is among
    // them. Shift+1 arrives as an exclamation mark and Shift+Tab as Backtab. For Ctrl++ the Shift
    // that some layouts need to type a plus must not count.
    for (const auto &c : cases) {
        EXPECT_TRUE(KeyPressShortCuts(c.key, c.modifiers, c.latinKey)
                        .contains(TextToShortCut(QLatin1String(c.text))))
            << c.text;
    }
    // A Latin key is taken as reported, not as the key of another layout.
    EXPECT_FALSE(KeyPressShortCuts(Qt::Key_A, Qt::ControlModifier, Qt::Key_Q)
                     .contains(TextToShortCut(QStringLiteral("Ctrl+Q"))));
}

TEST(ScrollBox, ContentReachesTheFarthestFreeControl) {
    // The content ends where the free control does: 300 + 50 = 350 and 400 + 20 = 420, both beyond
    // the box. The docked control adopts that width of 350. Once the free control is hidden it no
    // longer counts, and the content shrinks to the viewport.
    TSkScrollBox box(nullptr);
    box.resize(200, 150);
    box.show();
    auto *far = new QWidget(box.Content());
    far->setGeometry(300, 400, 50, 20);
    far->show();
    auto *docked = new QWidget(box.Content());
    docked->show();
    SetAlign(docked, TAlign::Top);
    box.FitContent();
    EXPECT_EQ(box.Content()->size(), QSize(350, 420));
    EXPECT_EQ(docked->width(), 350);
    far->hide();
    box.FitContent();
    EXPECT_EQ(box.Content()->size(), box.viewport()->size());
}

// The bounds of the caption's dark pixels in the picture.
QRect Ink(const QImage &image) {
    // Starts as a null rectangle, which a union ignores, so the first dark pixel sets the bounds.
    // A picture without dark pixels gives an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 60) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

TEST(Button, CaptionAlignsToASideAndWraps) {
    TSkButton button(nullptr);
    // White ground, black text and no border leave the caption as the only dark part, so its
    // bounds can be measured from the picture.
    button.setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: black; border: 0; }"));
    button.resize(240, 80);
    button.setText(QStringLiteral("WWW"));
    const QRect centred = Ink(button.grab().toImage());
    button.SetTextAlign(Qt::AlignLeft);
    const QRect left = Ink(button.grab().toImage());
    button.SetTextAlign(Qt::AlignRight);
    const QRect right = Ink(button.grab().toImage());
    ASSERT_FALSE(centred.isEmpty());
    // 120 is the middle of the 240 pixel button. An aligned caption has to lie wholly in its own
    // half and also reach further out than the centred one.
    EXPECT_LT(left.right(), 120);
    EXPECT_GT(right.left(), 120);
    EXPECT_LT(left.left(), centred.left());
    EXPECT_GT(right.right(), centred.right());

    // Back to the centre, so that the two pictures differ in wrapping alone. The five words are
    // wider than the button on one line.
    button.SetTextAlign(Qt::AlignHCenter);
    button.setText(QStringLiteral("WWWW WWWW WWWW WWWW WWWW"));
    const QRect oneLine = Ink(button.grab().toImage());
    button.SetWordWrap(true);
    const QRect wrapped = Ink(button.grab().toImage());
    EXPECT_GT(wrapped.height(), 2 * oneLine.height());
    EXPECT_LT(wrapped.width(), oneLine.width());
}

TEST(Label, AutoSizeFollowsTheCaption) {
    TSkLabel label(nullptr);
    label.SetAutoSize(true);
    label.SetFullCaption(QStringLiteral("A rather long caption"));
    EXPECT_EQ(label.size(), label.sizeHint());
    label.setWordWrap(true);
    // With wrapping on, the width is given and the height follows from it; the height of 10 is
    // replaced. FitCaption is called after the resize because it works from the current width.
    label.resize(50, 10);
    label.FitCaption();
    EXPECT_EQ(label.width(), 50);
    EXPECT_EQ(label.height(), label.heightForWidth(50));
}

} // namespace
