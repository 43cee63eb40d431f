// The developer's preview loads every description of the program, the
// objects the program's windows make themselves included, without the
// catalogue and without a message.
#include "gPack.h"
#include "skListView.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uFORM.h"
#include "uHooks.h"
#include "uShow.h"
#include "uUtils.h"

#include "skPictureView.h"
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each row becomes one test. The three names are looked up as three different widget classes, so
// an object with the right name but the wrong class fails too.
struct RPreviewCase {
    const char *description;
    const char *tree;     // the object of type "tree_view"; none: ""
    const char *list;     // "list_view"
    const char *paintBox; // "paint_box"
};

class Preview : public ::testing::TestWithParam<RPreviewCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(Config.isValid());
        qputenv("ORVELO_CONFIG_DIR", Config.path().toLocal8Bit());
        // Collects the messages so that the test can demand that there are none. The lambda holds
        // this fixture, which is why TearDown has to remove the hook before the fixture is
        // destroyed.
        SetMessageHook([this](const QString &text, TMessageKind) { Messages.append(text); });
        ASSERT_TRUE(
            OpenArchive(FromNativePath(QStringLiteral(ORVELO_PROGRAM_DIR "/interface.dat"))));
    }
    void TearDown() override {
        CloseArchive();
        SetMessageHook({});
    }

    QTemporaryDir Config;
    QStringList Messages;
};

// The form holds an object of that name and type; "" asks for nothing.
template <class T> void ExpectMade(const TfrmFORM &form, const char *name) {
    if (*name != '\0') {
        // Looks the name up as a plain QObject and casts afterwards, so a missing object and one
        // of another class both end as a null pointer.
        EXPECT_NE(qobject_cast<T *>(form.findChild<QObject *>(QString::fromLatin1(name))), nullptr)
            << name;
    }
}

TEST_P(Preview, LoadsTheDescriptionWithTheProgramsOwnObjects) {
    const RPreviewCase &param = GetParam();
    // Declared before the description that points to it, so the form is also destroyed after it.
    TfrmFORM form(nullptr);
    TSkStract stract(&form, QString::fromLatin1(param.description));
    EXPECT_EQ(LoadPreview(form, stract), 0);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
    ExpectMade<TSkTreeEx>(form, param.tree);
    ExpectMade<TSkListView>(form, param.list);
    ExpectMade<TSkPictureView>(form, param.paintBox);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramDescriptions, Preview,
    ::testing::Values(RPreviewCase{"struct_main.txt", "", "", ""},
                      RPreviewCase{"struct_work.txt", "tree_detal", "list_detal", "paint_detal"},
                      RPreviewCase{"struct_find.txt", "", "list_find", ""},
                      RPreviewCase{"struct_history.txt", "", "list_history", ""},
                      RPreviewCase{"struct_order.txt", "", "list_order", ""},
                      RPreviewCase{"struct_used.txt", "", "list_used", ""}),
    [](const ::testing::TestParamInfo<RPreviewCase> &info) {
        // Names of parameterised tests may not contain a dot, so the extension is cut off: in
        // "struct_work.txt" the dot is at index 11, which leaves "struct_work".
        const std::string file = info.param.description;
        return file.substr(0, file.find('.'));
    });

} // namespace
