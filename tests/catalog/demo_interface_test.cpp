// The demo's described windows as a user meets them: each window's minimum
// size fits a 1024x768 screen, at every size from its minimum up no button
// is cut off or overlaps another, each window stores its place for the next
// start, and only the start page gives the program its title.
#include "gPack.h"
#include "platform.h"
#include "skDiagram.h"
#include "skImage.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// What a 1024x768 screen leaves a window's inside: 4-pixel borders, a
// 30-pixel title bar and a 40-pixel task bar taken off.
constexpr int kRoomWidth = 1024 - 2 * 4;
constexpr int kRoomHeight = 768 - 30 - 40 - 4;
constexpr int kLargestWidth = 1920;

struct RPlacedButton {
    QString name;
    QRect place; // on the page
};

std::vector<RPlacedButton> ShownButtons(const QWidget *page) {
    std::vector<RPlacedButton> buttons;
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        if (button->isVisibleTo(page)) {
            buttons.push_back(
                {button->objectName(), QRect(button->mapTo(page, QPoint(0, 0)), button->size())});
        }
    }
    return buttons;
}

// Every button cut off by the page's edges or overlapping another, as
// "name" or "name/other" texts.
QStringList Collisions(const QWidget *page) {
    const std::vector<RPlacedButton> buttons = ShownButtons(page);
    QStringList found;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!page->rect().contains(buttons[i].place)) {
            found.append(buttons[i].name);
        }
        for (size_t k = i + 1; k < buttons.size(); ++k) {
            if (buttons[i].place.intersects(buttons[k].place)) {
                found.append(buttons[i].name + u'/' + buttons[k].name);
            }
        }
    }
    return found;
}

// A demo description loaded into a window of its own, which is shown:
// panels follow the window's size at its resize events, which a hidden
// window does not get.
struct RLoadedWindow {
    explicit RLoadedWindow(const QString &description)
        : Window(std::make_unique<TfrmFORM>(nullptr)),
          Stract(std::make_unique<TSkStract>(Window.get(), description)) {
        Stract->LoadStruct();
        Stract->Activate();
        Window->show();
    }

    std::unique_ptr<TfrmFORM> Window;
    std::unique_ptr<TSkStract> Stract; // goes before its window
};

// The built interface archive, with the registry in a folder of the test's.
class DemoInterface : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Config.isValid());
        qputenv("ORVELO_CONFIG_DIR", Config.path().toLocal8Bit());
        // Types the program makes itself (its tree and lists) are unknown
        // here; nothing tested depends on them.
        SetMessageHook([](const QString &, TMessageKind) {});
        ASSERT_TRUE(OpenArchive(FromNativePath(QStringLiteral(INTERFACE_ARCHIVE))));
    }

    void TearDown() override {
        CloseArchive();
        SetMessageHook({});
    }

    QTemporaryDir Config;
};

TEST_F(DemoInterface, OnlyTheStartPageNamesTheProgram) {
    const RLoadedWindow start(QStringLiteral("struct_main.txt"));
    const QString title = QGuiApplication::applicationDisplayName();
    for (const char *description :
         {"struct_work.txt", "struct_find.txt", "struct_history.txt", "struct_viewpic.txt",
          "struct_pictures.txt", "struct_order.txt", "struct_used.txt"}) {
        const RLoadedWindow other{QString::fromLatin1(description)};
        EXPECT_EQ(QGuiApplication::applicationDisplayName().toStdString(), title.toStdString())
            << description;
    }
}

// The demo of the picture controls shows its picture fitted into its panel
// and one bar per line of its values file in the program folder.
TEST_F(DemoInterface, ThePictureDemoShowsItsImageAndItsDiagram) {
    const QString saved = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(ORVELO_PROGRAM_DIR));
    const RLoadedWindow demo(QStringLiteral("struct_pictures.txt"));
    QDir::setCurrent(saved);
    auto *image =
        qobject_cast<TSkImage *>(demo.Stract->GetControl(QStringLiteral("image_pistons")));
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap().isNull());
    const QWidget *panel = image->parentWidget();
    EXPECT_LE(image->width(), panel->width() - 2);
    EXPECT_LE(image->height(), panel->height() - 2);
    auto *diagram =
        qobject_cast<TskDiagram *>(demo.Stract->GetControl(QStringLiteral("diagram_sales")));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->Strips().size(), 6);
    EXPECT_EQ(diagram->MaxValue(), 2315);
    EXPECT_EQ(diagram->height(), 6 * 26);
}

class DemoWindow : public DemoInterface, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override {
        DemoInterface::SetUp();
        Loaded = std::make_unique<RLoadedWindow>(QString::fromLatin1(GetParam()));
        Window = Loaded->Window.get();
    }

    void TearDown() override {
        Loaded.reset();
        DemoInterface::TearDown();
    }

    void Resize(int width, int height) {
        Window->SetFormSize(width, height);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<RLoadedWindow> Loaded;
    TfrmFORM *Window = nullptr;
};

TEST_P(DemoWindow, MinimumSizeFitsASmallScreen) {
    EXPECT_LE(Window->minimumWidth(), kRoomWidth);
    EXPECT_LE(Window->minimumHeight(), kRoomHeight);
}

TEST_P(DemoWindow, NoButtonIsCutOffOrCoveredAtAnyAllowedSize) {
    const QWidget *page = Window->Page(0);
    ASSERT_NE(page, nullptr);
    std::map<QString, QString> firstSize; // collision -> the first size it was seen at
    for (const int height : {Window->minimumHeight(), kRoomHeight}) {
        for (int width = Window->minimumWidth(); width <= kLargestWidth; width += 10) {
            Resize(width, height);
            for (const QString &collision : Collisions(page)) {
                firstSize.try_emplace(collision, QString::number(Window->width()) + u'x' +
                                                     QString::number(Window->height()));
            }
        }
    }
    QStringList found;
    for (const auto &[collision, size] : firstSize) {
        found.append(collision + QStringLiteral(" at ") + size);
    }
    EXPECT_EQ(found.join(QStringLiteral(", ")).toStdString(), "");
}

// Where the window stood is left to the interpreter's own tests: it depends
// on the frame the system draws around the window.
TEST_P(DemoWindow, StoresItsSizeForTheNextStart) {
    Window->setObjectName(QStringLiteral("frmDemo"));
    const int width = Window->minimumWidth() + 10;
    const int height = Window->minimumHeight() + 20;
    Resize(width, height);
    const QString path = Loaded->Stract->RegPath;
    Loaded->Stract.reset(); // stores the place
    const QStringList stored = RegReadString(path, QStringLiteral("pos_frmDemo")).split(u';');
    ASSERT_EQ(stored.size(), 5) << stored.join(u';').toStdString();
    EXPECT_EQ(stored.mid(2), (QStringList{QString::number(width), QString::number(height), "0"}))
        << stored.join(u';').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Descriptions, DemoWindow,
                         ::testing::Values("struct_main.txt", "struct_work.txt", "struct_find.txt",
                                           "struct_history.txt", "struct_media.txt",
                                           "struct_order.txt", "struct_used.txt"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             const std::string file = info.param;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
