// The demo's start page with its adverts, in the real main window.
#include "demo_fixture.h"

#include "skGif.h"
#include "skPanel.h"
#include "skUseStract.h"

#include <QSet>

namespace {

// Opens the real main window on the demo catalogue and checks that its start page shows the advert
// panel with five filled places, each holding a valid movie.
TEST_F(DemoCatalogue, TheStartPageShowsTheDemosAdverts) {
    Open();
    TSkStract &start = *Window->MainStruct();
    EXPECT_FALSE(start.GetPanel(QStringLiteral("panel_adv"))->isHidden());
    const QSet<QString> demo = {QStringLiteral("filters"), QStringLiteral("oil"),
                                QStringLiteral("brakes")};
    // Five places share three adverts, so tooltips may repeat and only membership is checked.
    for (int place = 1; place <= 5; ++place) {
        const TSkGif *advert = start.GetGif(QStringLiteral("adv_p%1").arg(place));
        EXPECT_TRUE(demo.contains(advert->toolTip())) << advert->toolTip().toStdString();
        EXPECT_TRUE(advert->Movie().isValid());
    }
}

} // namespace
