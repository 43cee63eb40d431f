#include "catalog_writer.h"
#include "catalogue_window.h"
#include "cp1251codec.h"
#include "skCheckBox.h"
#include "skEditBox.h"
#include "skLabel.h"
#include "skListView.h"
#include "skSpeedButton.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uBase.h"
#include "uFind.h"
#include "uHooks.h"
#include "uMain.h"
#include "uUtils.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kModel = 101;
constexpr int32_t kOtherModel = 102;
constexpr int32_t kGroup = 1;    // top level
constexpr int32_t kSubgroup = 2; // below the group
constexpr int32_t kUnit = 3;     // below the subgroup: parts list 1
constexpr int32_t kSecond = 4;   // top level: parts list 2

std::string Cp1251(const QString &text) {
    return ToCp1251(text).toStdString();
}

int32_t ModelTag(int32_t model) {
    return 1 << (model & 31);
}

// One model of a few assemblies three levels deep. Part numbers:
// 123, 1234, 12345 (the first twice, the second in two assemblies); 55501,
// 55502 of this model and 28 more numbers beginning with 555 of another
// model, one more beginning with 55 there; and a last part that belongs to
// no parts list.
catalog::Catalogue SearchCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, Cp1251(QStringLiteral("Модели")));
    cat.nsdata.add(1, "-");
    cat.models.children.push_back({1, {1, kModel, 0, 0}, {}});
    cat.models.children.push_back({2, {1, kOtherModel, 0, 0}, {}});
    const QStringList numbers = {"123", "1234", "12345", "55501", "55502", "777"};
    for (int i = 0; i < numbers.size(); ++i) {
        cat.ndata.add(i + 1, Cp1251(numbers[i]), ModelTag(kModel));
    }
    int32_t nextNumber = static_cast<int32_t>(numbers.size()) + 1;
    for (int n = 3; n <= 30; ++n) {
        cat.ndata.add(nextNumber++, "555" + std::to_string(n + 100).substr(1),
                      ModelTag(kOtherModel));
    }
    cat.ndata.add(nextNumber++, "55999", ModelTag(kOtherModel));

    catalog::ModelData &model = cat.modelData[kModel];
    int32_t id = 0;
    auto add = [&](const QString &text, int32_t tag = 0) {
        model.pool.add(++id, Cp1251(text), tag);
        return id;
    };
    const int32_t group = add(QStringLiteral("Группа"));
    const int32_t subgroup = add(QStringLiteral("Подгруппа"));
    const int32_t unit = add(QStringLiteral("Узел"));
    const int32_t second = add(QStringLiteral("Второй узел"));
    const int32_t label = add(QStringLiteral("1"));
    const int32_t bolt = add(QStringLiteral("Болт крепления\t\nМ8"), 2);
    const int32_t washer = add(QStringLiteral("Шайба ГАЙКИ\t"), 2);
    const int32_t filter = add(QStringLiteral("Корпус фильтра\t\nпод ФИЛЬТР"), 2);
    const int32_t cap = add(QStringLiteral("Крышка\t"), 2);
    const int32_t loose = add(QStringLiteral("Деталь без узла\t"), 2);
    // Records: list 1 holds 0-3, list 2 holds 4-6; record 7 is in no list.
    model.parts = {{bolt, 1, 0, label},   {washer, 3, 0, label}, {filter, 2, 0, label},
                   {cap, 1, 0, label},    {bolt, 4, 0, label},   {washer, 5, 0, label},
                   {filter, 2, 0, label}, {loose, 6, 0, label}};
    model.partsIndex[1] = {0, 4};
    model.partsIndex[2] = {4, 3};
    model.assemblies.children.push_back(
        {kGroup,
         {group, 0, 0, 0},
         {{kSubgroup, {subgroup, 0, 0, 0}, {{kUnit, {unit, 0, 0, 1}, {}}}}}});
    model.assemblies.children.push_back({kSecond, {second, 0, 0, 2}, {}});
    cat.modelData[kOtherModel].pool.add(1, "x");
    return cat;
}

// The main window on the catalogue above, with the built interface.
class SearchWindow : public CatalogueWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenWindow(SearchCatalogue()));
        ASSERT_NE(Window->FindWindow(), nullptr);
        Find().show();
        ASSERT_NE(Find().ResultList(), nullptr);
        ASSERT_NE(Find().FindEdit(), nullptr);
    }
    TfrmFind &Find() { return *Window->FindWindow(); }
    // Types the text into the emptied edit box: key by key where the test
    // library has keys for it, else as one paste followed by a key.
    void Type(const QString &text) {
        Find().FindEdit()->clear();
        if (QString::fromLatin1(text.toLatin1()) == text) {
            QTest::keyClicks(Find().FindEdit(), text);
        } else {
            Find().FindEdit()->setText(text);
            QTest::keyClick(Find().FindEdit(), Qt::Key_End);
        }
    }
    void Mode(int mode) {
        Find().FindStruct()->RunAction(
            mode == 0 ? QStringLiteral("set_find*0*data\\caption_find_number.txt*a")
                      : QStringLiteral("set_find*1*data\\caption_find_name.txt*b"));
    }
    QStringList Column(int column) const {
        QStringList texts;
        TSkListView *list = Window->FindWindow()->ResultList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts.append(list->topLevelItem(i)->text(column));
        }
        return texts;
    }
    QString Info() const { return Window->FindWindow()->InfoLabel()->FullCaption(); }
    // The window's constant, with the count for its "%d".
    QString Text(const char *constant, int count = 0) {
        const QString text = Find().Constant(QString::fromLatin1(constant));
        EXPECT_FALSE(text.isEmpty()) << constant;
        return QString(text).replace(QStringLiteral("%d"), QString::number(count));
    }
    void FocusRow(int row) {
        TSkListView *list = Find().ResultList();
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
    }
    void DoubleClickRow(int row) {
        TSkListView *list = Find().ResultList();
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(SearchWindow, BuildsFromItsDescriptionInNumberMode) {
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(Find().objectName(), QStringLiteral("frmFind"));
    EXPECT_EQ(Find().SearchMode(), 0);
    EXPECT_TRUE(Find().FastFind());
    EXPECT_TRUE(Find().FindEdit()->FireEveryKey);
    EXPECT_EQ(Find().ResultList()->columnCount(), 3);
    EXPECT_EQ(Find().FindStruct()->GetSpButton(QStringLiteral("but_gde"))->text(),
              QStringLiteral("По номеру детали"));
}

TEST_F(SearchWindow, NumberSearchListsEachPartOnceInNumberOrder) {
    Type(QStringLiteral("123"));
    EXPECT_EQ(Column(0), (QStringList{"123", "123", "1234", "1234", "12345"}));
    EXPECT_EQ(Column(1), (QStringList{"Болт крепления", "Крышка", "Корпус фильтра",
                                      "Корпус фильтра", "Шайба ГАЙКИ"}));
    EXPECT_TRUE(Info().isEmpty());
    Type(QStringLiteral("1234"));
    EXPECT_EQ(Column(0), (QStringList{"1234", "1234", "12345"}));
}

TEST_F(SearchWindow, EachRowNamesTheAssemblyThatUsesThePart) {
    EXPECT_EQ(Find().ResultList()->headerItem()->text(2), QStringLiteral("Узел"));
    Type(QStringLiteral("1234"));
    EXPECT_EQ(Column(2), (QStringList{"Узел", "Второй узел", "Узел"}));
    Type(QStringLiteral("777")); // in no parts list
    EXPECT_EQ(Column(2), (QStringList{""}));
    Mode(1);
    Type(QStringLiteral("фильтр"));
    EXPECT_EQ(Column(2), (QStringList{"Узел", "Второй узел"}));
}

// An empty list always comes with the reason on the label.
TEST_F(SearchWindow, TheLabelSaysWhyNothingIsListed) {
    struct RCase {
        int mode;
        const char *text;
        const char *constant;
        int count;
    };
    const RCase cases[] = {
        {0, "9", "label_not_found", 0},
        {0, "5551", "label_other_models", 10}, // 55510 to 55519, all of the other model
        {0, "55", "label_info", 31},
        {1, "нет такого", "label_not_found", 0},
    };
    for (const RCase &c : cases) {
        Mode(c.mode);
        Type(QString::fromUtf8(c.text));
        EXPECT_TRUE(Column(0).isEmpty()) << c.text;
        EXPECT_EQ(Info(), Text(c.constant, c.count)) << c.text;
    }
    Mode(0);
    Type(QStringLiteral("123"));
    EXPECT_TRUE(Info().isEmpty());
    Type(QStringLiteral("9"));
    QTest::keyClick(Find().FindEdit(), Qt::Key_Backspace);
    EXPECT_TRUE(Info().isEmpty()); // nothing searched, nothing to explain
}

TEST_F(SearchWindow, WithoutACatalogueBothModesSaySo) {
    CloseBase();
    for (int mode : {0, 1}) {
        Mode(mode);
        Type(QStringLiteral("12"));
        EXPECT_TRUE(Column(0).isEmpty()) << mode;
        EXPECT_EQ(Info(), Text("label_no_search")) << mode;
    }
}

// The longest text the label shows, at the window's narrowest.
TEST_F(SearchWindow, TheTooManyTextHasRoomOnItsLabel) {
    Find().SetFormSize(Find().minimumWidth(), Find().minimumHeight());
    QCoreApplication::processEvents();
    Type(QStringLiteral("55"));
    TSkLabel *label = Find().InfoLabel();
    ASSERT_FALSE(Info().isEmpty());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->width();
    EXPECT_EQ(label->text(), Info());
}

TEST_F(SearchWindow, ThirtyNumbersOverAllModelsListTheShownModelsThirtyOneDoNot) {
    Type(QStringLiteral("555"));
    EXPECT_EQ(Column(0), (QStringList{"55501", "55502"})); // the other model's 28 are not listed
    EXPECT_TRUE(Info().isEmpty());
    Type(QStringLiteral("55"));
    EXPECT_TRUE(Column(0).isEmpty());
    EXPECT_EQ(Info(), Text("label_info", 31));
}

TEST_F(SearchWindow, NameSearchFindsPiecesAnywhereInAnyLetterCase) {
    Mode(1);
    Type(QStringLiteral("гайки"));
    EXPECT_EQ(Column(1), (QStringList{"Шайба ГАЙКИ", "Шайба ГАЙКИ"}));
    Type(QStringLiteral("фильтр"));
    EXPECT_EQ(Column(0), (QStringList{"1234", "1234"}));
    Type(QStringLiteral("М8")); // only at the very end of the text
    EXPECT_EQ(Column(0), (QStringList{"123", "55501"}));
}

TEST_F(SearchWindow, TheSameTextDoesNotSearchAgainUntilTheModeIsSet) {
    TfrmFind &find = Find();
    find.FindEdit()->setText(QStringLiteral("123"));
    find.RunSearch();
    ASSERT_EQ(Column(0).size(), 5);
    find.ResultList()->ClearRows(false);
    find.FindStruct()->RunAction(QStringLiteral("enter_find"));
    EXPECT_TRUE(Column(0).isEmpty()); // unchanged: no search
    Mode(0);
    find.FindStruct()->RunAction(QStringLiteral("enter_find"));
    EXPECT_EQ(Column(0).size(), 5);
    find.FindEdit()->clear();
    find.RunSearch();
    EXPECT_TRUE(Column(0).isEmpty());
    EXPECT_TRUE(find.LastText().isEmpty());
}

// The text typed stays; what the label said of the other kind of search
// goes with it.
TEST_F(SearchWindow, ChoosingTheOtherKindSearchesTheTypedTextAgain) {
    Type(QStringLiteral("крыш"));
    ASSERT_EQ(Info(), Text("label_not_found")); // not a number
    Mode(1);
    EXPECT_EQ(Column(1), (QStringList{"Крышка"}));
    EXPECT_TRUE(Info().isEmpty());

    QTest::mouseClick(Find().FindStruct()->GetCheckBox(QStringLiteral("ch_fast_find")),
                      Qt::LeftButton);
    ASSERT_FALSE(Find().FastFind());
    Mode(0);
    EXPECT_TRUE(Column(0).isEmpty()); // waits for Enter
    EXPECT_TRUE(Info().isEmpty());
    QTest::keyClick(Find().FindEdit(), Qt::Key_Return);
    EXPECT_EQ(Info(), Text("label_not_found"));
}

TEST_F(SearchWindow, WithoutFastFindOnlyEnterSearches) {
    TfrmFind &find = Find();
    TSkCheckBox *box = find.FindStruct()->GetCheckBox(QStringLiteral("ch_fast_find"));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(find.FastFind());
    EXPECT_TRUE(find.FindStruct()->GetSpButton(QStringLiteral("but_find"))->isEnabled());
    Type(QStringLiteral("123"));
    EXPECT_TRUE(Column(0).isEmpty());
    QTest::keyClick(find.FindEdit(), Qt::Key_Return);
    EXPECT_EQ(Column(0).size(), 5);
}

TEST_F(SearchWindow, TheForgivingOptionIgnoresSeparatorsAndIsRemembered) {
    Type(QStringLiteral("12-3"));
    EXPECT_TRUE(Column(0).isEmpty()); // the exact search
    TSkCheckBox *box = Find().FindStruct()->GetCheckBox(QStringLiteral("ch_loose_find"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(Find().LooseFind());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(Find().LooseFind());
    EXPECT_EQ(Column(0).size(), 5); // searched again at once: 123, 1234, 12345
    Type(QStringLiteral("1 2.3/4"));
    EXPECT_EQ(Column(0), (QStringList{"1234", "1234", "12345"}));

    Window.reset(); // the next run
    Window = std::make_unique<TfrmMain>(FromNativePath(Dir.path()));
    EXPECT_TRUE(Find().LooseFind());
    QTest::mouseClick(Find().FindStruct()->GetCheckBox(QStringLiteral("ch_loose_find")),
                      Qt::LeftButton);
    Window.reset();
    Window = std::make_unique<TfrmMain>(FromNativePath(Dir.path()));
    EXPECT_FALSE(Find().LooseFind());
}

// A mode chosen while a search lets events run: that search's rows would
// stand under the new columns. Searching at every key, the text is searched
// again the new way once that search ends; else it waits for Enter.
TEST_F(SearchWindow, AModeSetDuringASearchDropsItsRowsAndSearchesAgain) {
    TfrmFind &find = Find();
    ASSERT_TRUE(find.FastFind());
    find.FindEdit()->setText(QStringLiteral("123"));
    QTimer::singleShot(0, &find, [this] { Mode(1); });
    find.RunSearch(); // by number, given up for the name search
    EXPECT_EQ(find.SearchMode(), 1);
    EXPECT_TRUE(Column(0).isEmpty());
    EXPECT_EQ(Info(), Text("label_not_found")); // no name holds "123"
    EXPECT_EQ(find.LastText(), QStringLiteral("123"));

    QTest::mouseClick(find.FindStruct()->GetCheckBox(QStringLiteral("ch_fast_find")),
                      Qt::LeftButton);
    ASSERT_FALSE(find.FastFind());
    find.FindEdit()->setText(QStringLiteral("крыш"));
    QTimer::singleShot(0, &find, [this] { Mode(0); });
    find.RunSearch(); // by name, given up for the number search
    EXPECT_TRUE(Column(0).isEmpty());
    EXPECT_TRUE(find.LastText().isEmpty());
    QTest::keyClick(find.FindEdit(), Qt::Key_Return);
    EXPECT_EQ(Info(), Text("label_not_found")); // searched again, by number
    Mode(1);
    QTest::keyClick(find.FindEdit(), Qt::Key_Return);
    EXPECT_EQ(Column(1), (QStringList{"Крышка"}));
}

// A key typed while a search lets events run (a long list filling, the
// first search reading the part index) stays in the edit box, and the
// whole text is searched once that search ends.
TEST_F(SearchWindow, KeysTypedDuringASearchAreKeptAndSearched) {
    TfrmFind &find = Find();
    find.FindEdit()->setText(QStringLiteral("12"));
    QTimer::singleShot(0, &find,
                       [&find] { QTest::keyClicks(find.FindEdit(), QStringLiteral("34")); });
    find.RunSearch();
    EXPECT_EQ(find.FindEdit()->text(), QStringLiteral("1234"));
    EXPECT_EQ(find.LastText(), QStringLiteral("1234"));
    EXPECT_EQ(Column(0), (QStringList{"1234", "1234", "12345"}));
}

TEST_F(SearchWindow, AResultThreeLevelsDownOpensItsPathAndSelectsItsRow) {
    Type(QStringLiteral("1234"));
    ASSERT_EQ(Column(0).first(), QStringLiteral("1234"));
    const int part = Find().ResultList()->GetRowNumber(0);
    DoubleClickRow(0);
    EXPECT_FALSE(Find().isVisible());
    EXPECT_EQ(Window->PageBook()->currentIndex(), Window->WorkStruct()->PageIndex);
    QTreeWidgetItem *selected = Window->AssemblyTree()->selectedItems().value(0);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(TfrmMain::ItemId(selected), kUnit);
    EXPECT_TRUE(selected->parent()->isExpanded());
    EXPECT_TRUE(selected->parent()->parent()->isExpanded());
    const QTreeWidgetItem *top = selected->parent()->parent();
    for (int i = 0; i < top->childCount(); ++i) { // only the path opens
        EXPECT_EQ(top->child(i)->isExpanded(), top->child(i) == selected->parent()) << i;
    }
    ASSERT_EQ(Window->PartsList()->topLevelItemCount(), 4);
    EXPECT_EQ(Window->PartsList()->GetSelectedNumber(), part);
    EXPECT_EQ(Window->PartsList()->selectedItems().value(0)->text(1), QStringLiteral("1234"));
}

// Enter on the row under the focus mark opens it as a double click does.
TEST_F(SearchWindow, EnterOnAResultOpensItsAssembly) {
    Type(QStringLiteral("1234"));
    ASSERT_EQ(Column(2).value(1), QStringLiteral("Второй узел"));
    const int part = Find().ResultList()->GetRowNumber(1);
    FocusRow(1);
    QTest::keyClick(Find().ResultList(), Qt::Key_Return);
    EXPECT_FALSE(Find().isVisible());
    EXPECT_EQ(TfrmMain::ItemId(Window->AssemblyTree()->selectedItems().value(0)), kSecond);
    EXPECT_EQ(Window->PartsList()->GetSelectedNumber(), part);
}

// F3 opens the window again in its query box, the last query selected, so
// that typing replaces it.
TEST_F(SearchWindow, ReopenedTheQueryBoxHasTheFocusAndItsTextSelected) {
    Type(QStringLiteral("123"));
    FocusRow(0);
    Find().close();
    QWidget *focused = nullptr;
    QString selected;
    QTimer::singleShot(0, &Find(), [&] {
        focused = Find().focusWidget();
        selected = Find().FindEdit()->selectedText();
        Find().close();
    });
    Window->WorkStruct()->Activate();
    QTest::keyClick(Window.get(), Qt::Key_F3);
    EXPECT_EQ(focused, Find().FindEdit());
    EXPECT_EQ(selected, QStringLiteral("123"));
}

// F3 makes the search window the first time: the window opens once, and
// stays closed once closed.
TEST_F(CatalogueWindowTest, TheFirstF3OpensTheSearchWindowOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenWindow(SearchCatalogue()));
    int shown = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown++;
            modal->close();
        }
    });
    closer.start(10);
    QTest::keyClick(Window.get(), Qt::Key_F3);
    closer.stop();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(Window->FindWindow(), nullptr);
    EXPECT_FALSE(Window->FindWindow()->isVisible());
}

TEST_F(SearchWindow, AResultInNoPartsListDoesNothing) {
    Type(QStringLiteral("777"));
    ASSERT_EQ(Column(0), (QStringList{"777"}));
    DoubleClickRow(0);
    EXPECT_TRUE(Find().isVisible());
    EXPECT_TRUE(Window->AssemblyTree()->selectedItems().isEmpty());
    EXPECT_EQ(Window->PartsList()->topLevelItemCount(), 0);
}

} // namespace
