// A picture with more callouts than the catalogue page makes marks for.

#include "catalog_writer.h"
#include "cp1251codec.h"
#include "skTreeViewEx.h"
#include "uBase.h"
#include "uHooks.h"
#include "uMain.h"
#include "uUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kModel = 101; // the model the built interface opens
constexpr int32_t kUnit = 1;
constexpr int kCallouts = 2500;
constexpr int kMarksMade = 2000;

std::string Png(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// One assembly whose picture holds kCallouts callouts, each at its own point.
catalog::Catalogue CrowdedCatalogue() {
    catalog::Catalogue cat;
    cat.sdata.add(1, ToCp1251(QStringLiteral("Модели")).toStdString());
    cat.nsdata.add(1, "-");
    cat.models.children.push_back({1, {1, kModel, 0, 0}, {}});
    catalog::ModelData &model = cat.modelData[kModel];
    model.pool.add(1, ToCp1251(QStringLiteral("Узел")).toStdString());
    model.assemblies.children.push_back({kUnit, {1, 0, 1, 0}, {}});
    catalog::Picture &picture = cat.pictures[1];
    picture.image = Png({500, 500});
    for (int i = 0; i < kCallouts; ++i) {
        picture.callouts.push_back({i % 500, i / 500 * 20, std::to_string(i)});
    }
    return cat;
}

class CrowdedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Dir.isValid());
        SavedFolder = QDir::currentPath();
        qputenv("ORVELO_CONFIG_DIR", Dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("data")).toLocal8Bit());
        catalog::writeCatalogue(Dir.path().toStdString(), CrowdedCatalogue());
        const QDir built(QStringLiteral(ORVELO_PROGRAM_DIR));
        ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("interface.dat")),
                                Dir.filePath(QStringLiteral("interface.dat"))));
        SetMessageHook([](const QString &, TMessageKind) {});
        ASSERT_TRUE(OpenBase(FromNativePath(Dir.path())));
        Window = std::make_unique<TfrmMain>(FromNativePath(Dir.path()));
        Window->show();
    }
    void TearDown() override {
        Window.reset();
        CloseBase();
        SetMessageHook({});
        QDir::setCurrent(SavedFolder);
    }
    QString Log() const {
        QString text;
        const QDir folder(Dir.filePath(QStringLiteral("log")));
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile log(folder.filePath(name));
            if (log.open(QIODevice::ReadOnly)) {
                text += QString::fromUtf8(log.readAll());
            }
        }
        return text;
    }
    void ShowUnit() {
        TSkTreeEx *tree = Window->AssemblyTree();
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        tree->SelectItem(tree->topLevelItem(0));
        Window->ShowAssembly();
    }

    QTemporaryDir Dir;
    QString SavedFolder;
    std::unique_ptr<TfrmMain> Window;
};

TEST_F(CrowdedPicture, MarksPastTheLimitAreNotMadeAndTheLogSaysSoOnce) {
    ShowUnit();
    EXPECT_EQ(Window->CalloutButtons().size(), kMarksMade);
    ShowUnit();
    EXPECT_EQ(Window->CalloutButtons().size(), kMarksMade);
    EXPECT_EQ(Log().count(QStringLiteral("Рисунок 1: меток 2500, показаны первые 2000")), 1)
        << Log().toStdString();
}

} // namespace
