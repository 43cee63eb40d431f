/*
 * Fills the advert places of a start page with GIF pictures found on disk and ties their double
 * clicks back to the page. LoadAdverts lists the pictures, has ChooseAdverts draw indices into
 * that list, then loads each chosen picture with a hint from AdvertHint. The panel is hidden
 * first, so it stays hidden when no picture is found.
 */
#include "uAdverts.h"

#include "skGif.h"
#include "skPanel.h"
#include "skUseStract.h"
#include "uUtils.h"

QList<int> ChooseAdverts(int count, const TRandomBelow &random) {
    QList<int> chosen;
    if (count <= 0) {
        return chosen;
    }
    // Five pictures can fill five places without repeats; with four, insisting on distinct picks
    // would never let the loop end.
    const bool distinct = count > kAdvertPlaces - 1;
    while (chosen.size() < kAdvertPlaces) {
        const int pick = random(count);
        if (!distinct || !chosen.contains(pick)) {
            chosen.append(pick);
        }
    }
    return chosen;
}

QString AdvertHint(const QString &path) {
    const QString name = ExtractFileName(path);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

void LoadAdverts(TSkStract &start, const QString &programFolder, const TRandomBelow &random) {
    const TQuietErrors quiet(start); // a start page may have fewer places, or none
    TSkPanel *panel = start.GetPanel(QStringLiteral("panel_adv"));
    if (panel != nullptr) {
        panel->hide();
    }
    const QString folder = AddTrailingBackslash(programFolder) + QStringLiteral("adv\\");
    QStringList pictures;
    if (FindDiskFolder(folder).isEmpty() || !ListFiles(folder, QStringLiteral("*.gif"), pictures) ||
        pictures.isEmpty()) {
        return;
    }
    const QList<int> chosen = ChooseAdverts(static_cast<int>(pictures.size()), random);
    for (int place = 0; place < chosen.size(); ++place) {
        TSkGif *advert = start.GetGif(QStringLiteral("adv_p") + QString::number(place + 1));
        if (advert == nullptr) {
            continue;
        }
        const QString &picture = pictures[chosen[place]];
        advert->LoadGif(picture);
        advert->setToolTip(AdvertHint(picture));
        // A second load would otherwise stack another connection and run the action twice per
        // double click.
        QObject::disconnect(advert, &TSkGif::DoubleClicked, nullptr, nullptr);
        QObject::connect(advert, &TSkGif::DoubleClicked, &start, [&start](TSkGif *clicked) {
            start.RunAction(QStringLiteral("show_dop_inf*") + clicked->objectName());
        });
    }
    if (panel != nullptr) {
        const QRect content = panel->childrenRect();
        // Repeats the left and top margins on the far sides: children spanning x 8 to 107 give a
        // width of 107 + 1 + 8 = 116.
        panel->resize(content.right() + 1 + content.left(), content.bottom() + 1 + content.top());
        panel->show();
    }
}
