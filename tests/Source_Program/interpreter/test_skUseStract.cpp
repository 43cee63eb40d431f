// Loading descriptions: creation order, pages, look-ups, unknown types,
// errors, the splash window and the interpreter's lifetime.

#include "described_fixture.h"

#include "skButton.h"
#include "skCheckBox.h"
#include "skControl.h"
#include "skEditBox.h"
#include "skLabel.h"
#include "skPanel.h"
#include "skPopMenu.h"
#include "skRButton.h"
#include "skSkinFrame.h"
#include "skSpeedButton.h"
#include "uUtils.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>

namespace {

using Loading = DescribedWindowTest;

// The names come out in list order, so comparing them checks the order of creation as well as
// membership.
QStringList Names(const QList<QObject *> &objects) {
    QStringList names;
    for (const QObject *object : objects) {
        names.append(object->objectName());
    }
    return names;
}

// Each object's children are made before its next sibling. B0 stands ahead of Q in the file, yet
// the walk goes P, B1, Q, B2 and only then B0, because B1 and Q name P as master and B2 names Q.
// An object without a master lands on the form's page.
TEST_F(Loading, ObjectsAreCreatedDepthFirstInFileOrder) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[P]
type=panel
[B1]
type=button
master=P
[B0]
type=button
[Q]
type=panel
master=P
[B2]
type=button
master=Q
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(Names(stract.Objects().Objects(TKind::Button)), QStringList({"B1", "B2", "B0"}));
    EXPECT_EQ(Names(stract.Objects().Objects(TKind::Panel)), QStringList({"P", "Q"}));
    QWidget *page = Window->Page(0);
    EXPECT_EQ(stract.GetPanel("P")->parentWidget(), page);
    EXPECT_EQ(stract.GetButton("B1")->parentWidget(), stract.GetPanel("P"));
    EXPECT_EQ(stract.GetButton("B2")->parentWidget(), stract.GetPanel("Q"));
    // Asked for in another case than the section name, so this also shows that look-ups ignore
    // case.
    EXPECT_EQ(stract.GetButton("b0")->parentWidget(), page);
    EXPECT_EQ(ThemeObject(stract.GetButton("B0")), "default");
    EXPECT_EQ(ThemeObject(stract.GetPanel("P")), "default");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

// The master line says Main while the section is called MAIN. The match ignores case, and a master
// that is the form itself means the form's page, not the window.
TEST_F(Loading, MasterNamingTheFormInAnotherCasePlacesOnThePage) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[MAIN]\ntype=form\n[B]\ntype=Button\nmaster=Main\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    ASSERT_NE(stract.GetButton("B"), nullptr); // "Button" is lower-cased
    EXPECT_EQ(stract.GetButton("B")->parentWidget(), Window->Page(0));
}

// Without a caption a check box falls back to its section name, while a radio button stays blank.
// A caption, where given, replaces the fallback.
TEST_F(Loading, CheckBoxShowsItsNameRadioButtonNothing) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[Opt]
type=check_box
[Radio]
type=r_button
[Named]
type=check_box
caption=Shown
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(stract.GetCheckBox("Opt")->text(), "Opt");
    EXPECT_EQ(stract.GetCheckBox("Named")->text(), "Shown");
    auto *radio = qobject_cast<TSkRadioButton *>(stract.GetControl("Radio"));
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->text().isEmpty());
}

// A section of type none makes no control, so Lost has no parent to go into. That costs one
// message and does not stop the loading: After is still made.
TEST_F(Loading, ObjectsUnderANoneSectionAreReportedAndNotPlaced) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[Nothing]
type=none
[Lost]
type=button
master=Nothing
[After]
type=button
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // Silenced only after loading, so the look-up of Lost below adds no message and the count of
    // one covers the loading alone.
    stract.ShowErrors = false;
    EXPECT_EQ(stract.GetControl("Lost"), nullptr);
    EXPECT_NE(stract.GetControl("After"), nullptr);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("d.txt\r\n"));
    EXPECT_TRUE(Messages[0].contains("Lost"));
}

// The maker receives the parent, the section name, the section's lines as written (the type line
// included) and the type. What it creates belongs to the application: look-ups do not find it, and
// it cannot serve as a master.
TEST_F(Loading, UnknownTypeGoesToTheApplicationsMaker) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[Tree]
type=tree_view
left=5
anchor=1 2 * *
[Inside]
type=button
master=Tree
)"));
    // The handler has to be in place before the objects are made, so the interpreter is created
    // here and loaded by hand further down.
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    QStringList seen;
    QPointer<QWidget> made;
    stract.OnMakeObject = [&](QWidget *parent, const QString &name, const QStringList &lines,
                              const QString &type) {
        seen << name << type << lines;
        made = new QWidget(parent);
        made->setObjectName(name);
    };
    stract.LoadStruct();
    EXPECT_EQ(seen,
              QStringList({"Tree", "tree_view", "type=tree_view", "left=5", "anchor=1 2 * *"}));
    // Nothing of what the application made is the interpreter's; it is no
    // container, so what names it as master stays unplaced.
    stract.ShowErrors = false;
    EXPECT_EQ(stract.GetControl("Tree"), nullptr);
    ASSERT_EQ(Messages.size(), 1);
    // The single message concerns Inside, which found no container. With a maker installed, the
    // unknown type itself is not reported.
    EXPECT_FALSE(Messages[0].contains("MakeObject."));
    // Destroys the interpreter. The QPointer would turn null if the maker's widget went with it.
    Stracts.clear();
    EXPECT_NE(made, nullptr); // the application's control outlives the interpreter
}

// The type is reported in lower case, so Gadget reads gadget. A section without a type line counts
// as an unknown type with an empty name, which is why the second message ends in a space. Neither
// report ends the loading.
TEST_F(Loading, UnknownTypeWithoutMakerIsReported) {
    AddMember(QStringLiteral("d.txt"),
              QStringLiteral("[Main]\ntype=form\n[X]\ntype=Gadget\n[Y]\ncaption=a\n"));
    Load(QStringLiteral("d.txt"));
    EXPECT_EQ(Messages, QStringList({"d.txt\r\nMakeObject. Объект X имеет неизвестный тип gadget",
                                     "d.txt\r\nMakeObject. Объект Y имеет неизвестный тип "}));
}

// A description holding only a comment counts as empty and gives one message. A missing one gives
// two, first that the file was not found and then that there is no data. In the empty case no page
// book is created, and painting must be on again afterwards.
TEST_F(Loading, EmptyOrMissingDescriptionBuildsNothing) {
    AddMember(QStringLiteral("empty.txt"), QStringLiteral("; nothing here\n"));
    Load(QStringLiteral("empty.txt"));
    EXPECT_EQ(Messages, QStringList({"Нету данных в empty.txt. Это безусловно End..."}));
    EXPECT_EQ(Window->PageBook(), nullptr);
    EXPECT_TRUE(Window->updatesEnabled()); // the window still paints
    Messages.clear();
    Load(QStringLiteral("missing.txt"));
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_EQ(Messages[0], "Не найден файл \r\nmissing.txt");
    EXPECT_EQ(Messages[1], "Нету данных в missing.txt. Это безусловно End...");
}

// Each description gets its own page in the window's one book, and its PageIndex is its place
// there. The first page is named Default and the second p1. Activate brings the description's own
// page to the front.
TEST_F(Loading, TwoDescriptionsShareOneWindowOnTwoPages) {
    AddMember(QStringLiteral("one.txt"), QStringLiteral("[First]\ntype=form\n[A]\ntype=button\n"));
    AddMember(QStringLiteral("two.txt"), QStringLiteral("[Second]\ntype=form\n[B]\ntype=button\n"));
    TSkStract &one = Make(QStringLiteral("one.txt"));
    one.LoadStruct();
    TSkStract &two = LoadMore(QStringLiteral("two.txt"));
    QStackedWidget *book = Window->PageBook();
    ASSERT_EQ(book->count(), 2);
    EXPECT_EQ(book->widget(0)->objectName(), "Default");
    EXPECT_EQ(book->widget(1)->objectName(), "p1");
    EXPECT_EQ(one.PageIndex, 0);
    EXPECT_EQ(two.PageIndex, 1);
    EXPECT_EQ(two.GetButton("B")->parentWidget(), book->widget(1));
    one.Activate();
    EXPECT_EQ(book->currentIndex(), 0);
    two.Activate();
    EXPECT_EQ(book->currentIndex(), 1);
    EXPECT_EQ(Window->StructFile, "two.txt");
}

// A look-up by kind treats an object of another kind as missing, so asking for the button Go as a
// panel gives null and a message. The prefix tells the two look-ups apart: GetComponent for a
// typed one, GetControl for the general one. ShowErrors turns off the message, not the null
// result.
TEST_F(Loading, LookUpsReportMissingNamesUnlessQuiet) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\n[Go]\ntype=button\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_NE(stract.GetControl("GO"), nullptr);
    EXPECT_EQ(stract.GetPanel("Go"), nullptr); // not of that kind
    EXPECT_EQ(stract.GetControl("Nope"), nullptr);
    EXPECT_EQ(Messages, QStringList({"d.txt\r\nGetComponent. Не найден контрол: Go",
                                     "d.txt\r\nGetControl. Не найден контрол: Nope"}));
    Messages.clear();
    stract.ShowErrors = false;
    EXPECT_EQ(stract.GetControl("Nope"), nullptr);
    EXPECT_TRUE(Messages.isEmpty());
}

// An action is a command, then its arguments after the first star. With the command alone the
// first match wins, here S1; with arguments both parts must match, ignoring case, so PAGE*2 finds
// S2. No match gives null without a message.
TEST_F(Loading, SpeedButtonsAreFoundByTheirAction) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[S1]
type=sp_button
action=show*Page*1
[S2]
type=sp_button
action=SHOW*page*2
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    EXPECT_EQ(stract.FindSpButtonByAction("show"), stract.GetSpButton("S1"));
    EXPECT_EQ(stract.FindSpButtonByAction("show", "PAGE*2"), stract.GetSpButton("S2"));
    EXPECT_EQ(stract.FindSpButtonByAction("show", "page*3"), nullptr);
    EXPECT_TRUE(Messages.isEmpty());
}

// Bad is created before its width is read, so it exists although "wide" does not convert. The
// exception ends the walk there: Before stays and After is never made. Painting and the splash
// window must be put right on this path too, or the window would stay frozen behind the splash.
TEST_F(Loading, ConversionErrorEndsLoadingAndKeepsWhatWasMade) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
splash=logo.bmp*5
[Before]
type=button
[Bad]
type=button
width=wide
[After]
type=button
)"));
    TSkStract &stract = Make(QStringLiteral("d.txt"));
    EXPECT_THROW(stract.LoadStruct(), EConvertError);
    stract.ShowErrors = false;
    EXPECT_NE(stract.GetControl("Before"), nullptr);
    EXPECT_NE(stract.GetControl("Bad"), nullptr);
    EXPECT_EQ(stract.GetControl("After"), nullptr);
    EXPECT_TRUE(Window->updatesEnabled()); // the window paints again
    EXPECT_EQ(stract.Splash().Window(), nullptr);
}

// The page is taken even when the form's own keys fail, be it a width or a colour. The three
// descriptions therefore hold pages 0, 1 and 2 in the order they were tried, and a failed one can
// still be activated.
TEST_F(Loading, FormSectionThatDoesNotConvertStillGetsItsPage) {
    AddMember(QStringLiteral("bad.txt"), QStringLiteral("[Bad]\ntype=form\nwidth=wide\n"));
    AddMember(QStringLiteral("colour.txt"), QStringLiteral("[Colour]\ntype=form\ncolor=red\n"));
    AddMember(QStringLiteral("good.txt"), QStringLiteral("[Good]\ntype=form\n"));
    TSkStract &bad = Make(QStringLiteral("bad.txt"));
    EXPECT_THROW(bad.LoadStruct(), EConvertError);
    // Built by hand on the same window, so that the LoadStruct call that throws stands inside the
    // expectation.
    Stracts.push_back(std::make_unique<TSkStract>(Window.get(), QStringLiteral("colour.txt")));
    TSkStract &colour = *Stracts.back();
    EXPECT_THROW(colour.LoadStruct(), EConvertError);
    TSkStract &good = LoadMore(QStringLiteral("good.txt"));
    EXPECT_EQ(Window->PageBook()->count(), 3);
    EXPECT_EQ(bad.PageIndex, 0);
    EXPECT_EQ(colour.PageIndex, 1);
    EXPECT_EQ(good.PageIndex, 2);
    bad.Activate();
    EXPECT_EQ(Window->PageBook()->currentIndex(), 0);
}

// The splash value holds the picture, the step, then the bar's left, top, width and height: step 5
// and a bar at 10, 200 sized 300 by 12. Twenty buttons bring the bar to 100; the next one starts
// it over at 5.
TEST_F(Loading, SplashBarAdvancesOncePerObject) {
    // A full path: the splash is read from the disk, not from the archive.
    const QString logoPath = FromNativePath(Dir.filePath(QStringLiteral("logo.bmp")));
    QString text = QStringLiteral("[Main]\ntype=form\nsplash=%1*5*10*200*300*12\n"
                                  "splash_close_auto=0\n")
                       .arg(logoPath);
    for (int i = 1; i <= 21; ++i) {
        text += QStringLiteral("[B%1]\ntype=button\n").arg(i);
        // A probe has an unknown type, so making it calls the handler below in the middle of the
        // loading. One sits right after button 20 and one after button 21.
        if (i == 20 || i == 21) {
            text += QStringLiteral("[Probe%1]\ntype=probe\n").arg(i);
        }
    }
    AddMember(QStringLiteral("d.txt"), text);
    QImage logo(320, 240, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    WriteLooseFile(QStringLiteral("logo.bmp"), bmp);

    TSkStract &stract = Make(QStringLiteral("d.txt"));
    QList<int> seen;
    stract.OnMakeObject = [&](QWidget *, const QString &, const QStringList &, const QString &) {
        seen.append(stract.Splash().Bar()->value());
    };
    stract.LoadStruct();
    // Twenty steps of 5 make 100, and button 21 starts over at 5. The probes do not advance the
    // bar themselves, or the second reading would differ.
    EXPECT_EQ(seen, QList<int>({100, 5}));
    QProgressBar *bar = stract.Splash().Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(10, 200, 300, 12));
    EXPECT_EQ(bar->value(), 100); // stays open, full
    EXPECT_TRUE(stract.Splash().Window()->isVisible());
    EXPECT_EQ(stract.Splash().Window()->size(), QSize(320, 240));
}

// A step that would pass 100 starts over from zero: 60, then 120 is too much, so 60 again. A step
// beyond the range is held at 100 or 0, and the two int limits show that adding it to the current
// value does not overflow. The bar exists even though the picture is missing.
TEST(Splash, BarStaysInRangeForAnyStep) {
    const struct {
        const char *step;
        QList<int> values; // after each of three steps
    } cases[] = {
        {"60", {60, 60, 60}},
        {"2147483647", {100, 100, 100}},
        {"-2147483648", {0, 0, 0}},
    };
    for (const auto &c : cases) {
        TSkSplash splash;
        splash.Show(QStringLiteral("missing.bmp*") + QLatin1String(c.step));
        QList<int> values;
        for (int i = 0; i < 3; ++i) {
            splash.Step();
            values.append(splash.Bar()->value());
        }
        EXPECT_EQ(values, c.values) << c.step;
    }
}

TEST_F(Loading, DestroyingTheInterpreterDestroysItsObjects) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral(R"([Main]
type=form
[M]
type=pop_menu
caption=a
action=x
[P]
type=panel
[B]
type=button
master=P
)"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    // A QPointer turns null when its object is destroyed, so these two can be checked after the
    // interpreter is gone.
    QPointer<QObject> menu = stract.GetPopMenu("M");
    QPointer<QObject> button = stract.GetButton("B");
    Stracts.clear();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(button, nullptr);
    EXPECT_FALSE(Window->isVisible());
}

// The reverse order of destruction: the window goes first and takes the interpreter with it. The
// position must still reach the registry on the way, under the key that reg_dat names, because
// save_pos is on.
TEST_F(Loading, WindowDestroyedFirstTakesItsInterpreterAlong) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\nsave_pos=1\n"
                                                      "reg_dat=Software\\Orvelo\\Early\n"
                                                      "[B]\ntype=button\n"));
    WriteArchive();
    auto window = std::make_unique<TfrmFORM>(nullptr);
    // Never deleted here, since the window's destruction does it. A second owner would delete it
    // twice.
    QPointer<TSkStract> stract = new TSkStract(window.get(), QStringLiteral("d.txt"));
    stract->LoadStruct();
    window->SetFormPos(10, 20);
    window.reset();
    EXPECT_EQ(stract, nullptr);
    EXPECT_FALSE(
        RegReadString(QStringLiteral("Software\\Orvelo\\Early"), QStringLiteral("pos_frmFORM"))
            .isEmpty());
}

// The interpreter must drop an object that someone else deletes. Otherwise the look-up by name
// would go through a dangling pointer.
TEST_F(Loading, ObjectDeletedElsewhereLeavesTheLists) {
    AddMember(QStringLiteral("d.txt"), QStringLiteral("[Main]\ntype=form\n[B]\ntype=button\n"));
    TSkStract &stract = Load(QStringLiteral("d.txt"));
    delete stract.GetButton("B");
    stract.ShowErrors = false;
    EXPECT_EQ(stract.GetControl("B"), nullptr);
}

} // namespace
