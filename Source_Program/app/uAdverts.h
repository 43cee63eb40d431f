#pragma once

// The adverts of the start page: up to five animated GIF pictures from the
// folder "adv" of the program folder, in the GIF objects "adv_p1" to
// "adv_p5" of the panel "panel_adv".

#include <QList>
#include <QString>

#include <functional>

class TSkStract;

inline constexpr int kAdvertPlaces = 5;

// A random integer r with 0 <= r < bound.
using TRandomBelow = std::function<int(int bound)>;

// The picture of each advert place, as indices into count pictures: drawn at
// random, without repeats once there are more pictures than places less
// one. Empty when there are no pictures.
QList<int> ChooseAdverts(int count, const TRandomBelow &random);
// The hint of an advert picture: its file name up to its first "."; empty
// when the name has none.
QString AdvertHint(const QString &path);

// Hides the advert panel and, when the folder "adv" holds GIF pictures,
// loads the chosen ones with their hints and shows the panel sized to them.
// A double click on an advert runs "show_dop_inf*" and the advert's name as
// an action of the start page: the application opens its add-on page.
void LoadAdverts(TSkStract &start, const QString &programFolder, const TRandomBelow &random);
