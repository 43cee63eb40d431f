/*
 * Handlers here act on image controls found by name. Most look up the control named by the first
 * parameter and run one member function on it, and AddPictureCommands files them under their
 * command words. Apart from the table, SuspendImageScaling and ResumeImageScaling walk all live
 * images, whatever their names.
 */
#include "skPictureCommands.h"

#include "skImage.h"
#include "skObjectLists.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

TSkImage *Image(TSkStract &stract, const QString &name) {
    // The cast gives null for an object of another class, so a command with such a name does
    // nothing.
    return qobject_cast<TSkImage *>(stract.GetComponent(name, TKind::Image));
}

template <auto Step> constexpr TCommandHandler OnImage = OnNamed<Image, Step>;

void ImageLoad(const RCommandCall &call) {
    if (TSkImage *image = Image(call.stract, call.p1)) {
        image->LoadImage(call.p2);
    }
}

void ImageVisible(const RCommandCall &call) {
    if (TSkImage *image = Image(call.stract, call.p1)) {
        image->setVisible(TextToBool(call.p2, true));
    }
}

template <auto Step> void EachImage(TSkStract &stract) {
    // The list is a fresh copy holding live objects. The static_cast below relies on nothing but
    // TSkImage being filed under TKind::Image.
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
