// The add-on section: its window opens only with the folder "add", at the
// page of an advert or of a base name, and its combo box chooses the page.
#include "../interpreter/described_fixture.h"

#include "platform.h"
#include "skComboBox.h"
#include "skHTML.h"
#include "uAddOn.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <functional>

namespace {

// The string is raw, so the single backslash in load= names the same member that SetUp adds as
// add\\first_00.html in an ordinary literal.
const QString kAddOnWindow = QStringLiteral(R"([frmAddOn]
type=form
[cb_razdel]
type=combo_box
load=sections.txt
action=show_html_dop_info
[html]
type=html
width=300
height=200
load=add\first_00.html
)");

class AddOn : public DescribedWindowTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the members, Main and the section's
        // folder all rest on it.
        DescribedWindowTest::SetUp();
        AddMember(QStringLiteral("struct_add.txt"), kAddOnWindow);
        AddMember(QStringLiteral("sections.txt"),
                  QStringLiteral("Первая;add\\first_00.html\nИнтервалы;add\\service_00.html\n"));
        AddMember(QStringLiteral("add\\first_00.html"), QStringLiteral("<p>Первая</p>"));
        AddMember(QStringLiteral("add\\service_00.html"), QStringLiteral("<p>Интервалы</p>"));
        AddMember(QStringLiteral("main.txt"),
                  QStringLiteral("[Main]\ntype=form\n[adv_p1]\ntype=none\n"));
        Main = &Make(QStringLiteral("main.txt"));
        Main->LoadStruct();
        Section = std::make_unique<TAddOnSection>(nullptr, FromNativePath(Dir.path()) + u'\\');
    }
    void TearDown() override {
        // The section goes before the base fixture takes down what it was built on.
        Section.reset();
        DescribedWindowTest::TearDown();
    }

    // Opens the section; while its window is up, looks at it and closes it.
    bool ShowAndLook(const QString &name, const std::function<void(QWidget &window)> &look) {
        bool opened = false;
        QTimer timer; // goes with this call when no window runs it
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                look(*window);
                window->done(0);
            }
        });
        // Show does not return while its modal window is up, so the timer is started first. It
        // fires in the window's own event loop, where the window is the active modal widget, and
        // done(0) then lets Show return. When nothing opens, opened stays false.
        timer.start(0);
        Section->Show(
            name, *Main,
            [this](const RHelpAction &request) {
                if (request.Action == u"show_html_dop_info") {
                    Section->ShowChosenPage();
                }
            },
            [](const QObject *, const std::exception_ptr &) {});
        return opened;
    }

    TSkStract *Main = nullptr;
    std::unique_ptr<TAddOnSection> Section;
};

TEST_F(AddOn, WithoutTheFolderNothingOpens) {
    // The pages exist as members here, but the folder itself does not; the other tests make it
    // with mkdir.
    EXPECT_FALSE(Section->Available());
    EXPECT_FALSE(ShowAndLook(QString(), [](QWidget &) {}));
}

TEST_F(AddOn, WithoutANameTheDescriptionsFirstPageShows) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("add")));
    QString shown;
    EXPECT_TRUE(ShowAndLook(QString(), [&shown](QWidget &window) {
        shown = window.findChild<TSkHtml *>(QStringLiteral("html"))->CurrentFile();
    }));
    EXPECT_EQ(shown, "add\\first_00.html");
}

TEST_F(AddOn, ANameOpensItsPageAndTheComboBoxChoosesAnother) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("add")));
    QStringList seen;
    // The blanks around the name do not count: it leads to add\service_00.html, and the combo box
    // follows to index 1.
    EXPECT_TRUE(ShowAndLook(QStringLiteral(" service "), [&seen](QWidget &window) {
        auto *pane = window.findChild<TSkHtml *>(QStringLiteral("html"));
        auto *box = window.findChild<TSkComboBox *>(QStringLiteral("cb_razdel"));
        seen.append(pane->CurrentFile());
        seen.append(QString::number(box->currentIndex()));
        box->setCurrentIndex(0);
        // The test sends Changed itself. The action comes back through the function given to Show,
        // which calls ShowChosenPage, and the pane loads the page of index 0.
        emit box->Changed(box);
        seen.append(pane->CurrentFile());
    }));
    EXPECT_EQ(seen, QStringList({"add\\service_00.html", "1", "add\\first_00.html"}));
    Section->ShowChosenPage(); // the window is shut: nothing
}

} // namespace
