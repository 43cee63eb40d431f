#include "skPictureCommands.h"

#include "skImage.h"
#include "skObjectLists.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

TSkImage *Image(const RCommandCall &call) {
    return qobject_cast<TSkImage *>(call.stract.GetComponent(call.p1, TKind::Image));
}

template <auto Step> void OnImage(const RCommandCall &call) {
    if (TSkImage *image = Image(call)) {
        (image->*Step)();
    }
}

void ImageLoad(const RCommandCall &call) {
    if (TSkImage *image = Image(call)) {
        image->LoadImage(call.p2);
    }
}

void ImageVisible(const RCommandCall &call) {
    if (TSkImage *image = Image(call)) {
        image->setVisible(TextToBool(call.p2, true));
    }
}

template <auto Step> void EachImage(TSkStract &stract) {
    for (QObject *object : stract.Objects().Objects(TKind::Image)) {
        (static_cast<TSkImage *>(object)->*Step)();
    }
}

} // namespace

void AddPictureCommands(TCommandTable &table) {
    table.insert(QStringLiteral("img_load"), ImageLoad);
    table.insert(QStringLiteral("img_save_as"), OnImage<&TSkImage::SaveAsJpeg>);
    table.insert(QStringLiteral("img_wallpaper"), OnImage<&TSkImage::MakeWallpaper>);
    table.insert(QStringLiteral("img_print"), OnImage<&TSkImage::PrintImage>);
    table.insert(QStringLiteral("img_visible"), ImageVisible);
}

void SuspendImageScaling(TSkStract &stract) {
    EachImage<&TSkImage::SuspendScale>(stract);
}

void ResumeImageScaling(TSkStract &stract) {
    EachImage<&TSkImage::ResumeScale>(stract);
}
