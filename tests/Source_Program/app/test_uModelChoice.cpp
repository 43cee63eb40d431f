/*
 * Drives the main window by action strings such as "model_go*102" and checks what a change of
 * model does to the session, the assembly tree, the history, the picture and the start page. The
 * fixture opens a window before each test, and Restart() builds another on the same program
 * folder, so what survives it must have been stored outside the window. Expected tree captions
 * come from the JSON sources of the models instead of being repeated here. Messages shown by the
 * program are checked through the list Messages.
 */
#include "demo_fixture.h"

#include "platform.h"
#include "skListView.h"
#include "skPanel.h"
#include "skPictureView.h"
#include "skPopMenu.h"
#include "skTreeViewEx.h"
#include "skUseStract.h"
#include "uBase.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

constexpr int32_t kDefaultModel = 101;
constexpr int32_t kOtherModel = 102;

// The top-level assembly names of a model's source file.
QStringList SourceTopLevel(const QString &file) {
    // DEMO_SOURCE_DIR must be a string literal: the compiler joins it with "/models/" before
    // QStringLiteral sees it.
    QFile source(QStringLiteral(DEMO_SOURCE_DIR "/models/") + file);
    // A source that can't be opened gives an empty list, so the comparison with a filled tree
    // fails instead of passing unnoticed.
    if (!source.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList names;
    for (const QJsonValue &assembly :
         QJsonDocument::fromJson(source.readAll()).object().value(u"assemblies").toArray()) {
        names.append(assembly.toObject().value(u"name").toString());
    }
    return names;
}

class ModelChoice : public DemoCatalogue {
protected:
    void SetUp() override {
        DemoCatalogue::SetUp();
        Open();
    }
    void Run(const QString &action) { Window->MainStruct()->RunAction(action); }
    QStringList TopLevel() const {
        QStringList captions;
        for (int i = 0; i < Window->AssemblyTree()->topLevelItemCount(); ++i) {
            captions.append(Window->AssemblyTree()->topLevelItem(i)->text(0));
        }
        return captions;
    }
    void Restart() {
        // The old window has to be gone before the next is built: assigning alone would construct
        // the new one first, and two would be alive at once on one folder.
        Window.reset();
        Window = std::make_unique<TfrmMain>(FromNativePath(ProgramFolder()));
        Window->show();
    }
};

TEST_F(ModelChoice, TheStartPageListsTheModelsWithTheirYears) {
    Run(QStringLiteral("show_models"));
    QStringList captions;
    QStringList checked;
    for (const TSkItem *item : Window->ModelsMenu()->MenuItems()) {
        captions.append(item->text());
        if (item->isChecked()) {
            checked.append(item->ItemAction);
        }
    }
    EXPECT_EQ(captions, (QStringList{"Зареон Стриж 1.6/1.8, седан (2014–2021)",
                                     "Зареон Кречет 1.4 Т, универсал (с 2017)"}));
    // No model was chosen in this test, so the only check mark is on the default.
    EXPECT_EQ(checked, QStringList{"model_go*101"});
}

TEST_F(ModelChoice, AnotherModelReplacesTreeHistoryAndPictureAndHoldsForTheNextStart) {
    ASSERT_EQ(TopLevel(), SourceTopLevel(QStringLiteral("strizh.json")));
    // Two assemblies are visited so that there is a history to lose; the assertion on but_history
    // proves it before the switch.
    ShowAssembly(5);
    ShowAssembly(4);
    ASSERT_TRUE(WorkButtonEnabled(QStringLiteral("but_history")));

    Run(QStringLiteral("model_go*102"));
    EXPECT_EQ(Window->Session().Model(), kOtherModel);
    EXPECT_EQ(TopLevel(), SourceTopLevel(QStringLiteral("krechet.json")));
    EXPECT_TRUE(Window->Session().History().isEmpty());
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_history")));
    EXPECT_FALSE(WorkButtonEnabled(QStringLiteral("but_prev")));
    EXPECT_EQ(Window->PartsList()->topLevelItemCount(), 0);
    EXPECT_TRUE(Window->Picture()->isHidden());
    EXPECT_TRUE(Window->CalloutButtons().isEmpty());

    // The start page's group tiles open assemblies of the default model only.
    EXPECT_TRUE(Window->MainStruct()->GetPanel(QStringLiteral("panel_groups"))->isHidden());

    Restart();
    EXPECT_EQ(Window->Session().Model(), kOtherModel);
    EXPECT_EQ(TopLevel(), SourceTopLevel(QStringLiteral("krechet.json")));
    EXPECT_TRUE(Window->MainStruct()->GetPanel(QStringLiteral("panel_groups"))->isHidden());
    // Going back to the default shows the tiles again, so their hiding follows the current model
    // and is not kept for good.
    Run(QStringLiteral("model_go*101"));
    EXPECT_FALSE(Window->MainStruct()->GetPanel(QStringLiteral("panel_groups"))->isHidden());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();
}

TEST_F(ModelChoice, AModelTheCatalogueLacksIsRefusedWithAMessage) {
    Run(QStringLiteral("model_go*999"));
    EXPECT_EQ(Messages, QStringList{"Модели 999 нет в этом каталоге."});
    EXPECT_EQ(Window->Session().Model(), kDefaultModel);
    Restart(); // nothing was remembered
    EXPECT_EQ(Window->Session().Model(), kDefaultModel);
}

TEST_F(ModelChoice, AStoredChoiceTheCatalogueLacksMeansTheDefault) {
    // Writing the setting directly bypasses the refusal that model_go*999 meets, so the number has
    // to be checked again at the start.
    Window->MainStruct()->WriteReg(QStringLiteral("model"), QStringLiteral("999"));
    Restart();
    EXPECT_EQ(Window->Session().Model(), kDefaultModel);
}

TEST_F(ModelChoice, AFavouriteOpensInItsOwnModel) {
    Run(QStringLiteral("model_go*102"));
    // The id is read from the tree of model 102, so the test doesn't depend on how that model
    // numbers its assemblies.
    const int32_t top = TfrmMain::ItemId(Window->AssemblyTree()->topLevelItem(0));
    ShowAssembly(top);
    Window->WorkStruct()->RunAction(QStringLiteral("add_favore"));
    const QString entry = Window->Session().Favorites().value(0);
    // The entry holds the path of ids, then "@" and the model, then the caption after the
    // semicolon.
    EXPECT_EQ(entry, QString::number(top) + QStringLiteral(".@102;Двигатель"));

    Run(QStringLiteral("model_go*101"));
    // Model 101 is current here, so opening the entry has to switch to 102 before it can select
    // the assembly.
    Window->GoFavorite(entry);
    EXPECT_EQ(Window->Session().Model(), kOtherModel);
    ASSERT_FALSE(Window->AssemblyTree()->selectedItems().isEmpty());
    EXPECT_EQ(TfrmMain::ItemId(Window->AssemblyTree()->selectedItems().first()), top);

    // An entry of the specified form, without a model, means the default one.
    Window->GoFavorite(QStringLiteral("5.2.1.;Клапаны"));
    // Model 102 was current, so the missing "@" part really causes a switch. Of the path 5.2.1.
    // the tree selects assembly 5, its first number.
    EXPECT_EQ(Window->Session().Model(), kDefaultModel);
    EXPECT_EQ(TfrmMain::ItemId(Window->AssemblyTree()->selectedItems().value(0)), 5);
}

} // namespace
