/*
 * Holds the key tables of the Flash, media and GIF controls. The players share the track bar
 * handler as a template, while each control has its own load handler, because they treat the path
 * differently and only Flash starts playing at once.
 */
#include "skMediaKeys.h"

#include "skFlash.h"
#include "skGif.h"
#include "skMedia.h"
#include "skSharedKeys.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

// The named track bar becomes the player's seek bar.
template <class T> void KeyTrackBar(const RKeyTarget &target, const QString &value) {
    // An unknown bar name leaves the player without a new link.
    if (TSkTrackBar *bar = target.stract.GetTrackBar(value)) {
        KeyObject<T>(target)->LinkTrackBar(bar);
    }
}

void KeyFlashLoop(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkFlash>(target)->SetLoop(TextToBool(value, false));
}

// A described movie starts at its frame 1.
void KeyFlashLoad(const RKeyTarget &target, const QString &value) {
    auto *flash = KeyObject<TSkFlash>(target);
    flash->LoadMovie(ExpandExePath(value));
    flash->Play();
    // Set last, after loading and starting; the flash_load command does not do this step.
    flash->SetFrameNum(1);
}

void KeyMediaLoad(const RKeyTarget &target, const QString &value) {
    // The program folder is put in front unconditionally, so the value has to be a path relative
    // to it.
    KeyObject<TSkMedia>(target)->LoadMedia(GetExeFolder() + value);
}

void KeyGifLoad(const RKeyTarget &target, const QString &value) {
    // The value is passed on as written, with no folder added here.
    KeyObject<TSkGif>(target)->LoadGif(value);
}

} // namespace

const TKeyTable &FlashKeys() {
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("track_bar"), KeyTrackBar<TSkFlash>},
        {QStringLiteral("loop"), KeyFlashLoop},
        {QStringLiteral("load"), KeyFlashLoad},
    };
    return keys;
}

const TKeyTable &MediaKeys() {
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("load"), KeyMediaLoad},
        {QStringLiteral("track_bar"), KeyTrackBar<TSkMedia>},
    };
    return keys;
}

const TKeyTable &GifKeys() {
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("load"), KeyGifLoad},
    };
    return keys;
}
