#include "skMediaKeys.h"

#include "skFlash.h"
#include "skGif.h"
#include "skMedia.h"
#include "skSharedKeys.h"
#include "skUseStract.h"
#include "uUtils.h"

namespace {

void KeyFlashTrackBar(const RKeyTarget &target, const QString &value) {
    if (TSkTrackBar *bar = target.stract.GetTrackBar(value)) {
        KeyObject<TSkFlash>(target)->LinkTrackBar(bar);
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
    flash->SetFrameNum(1);
}

void KeyMediaTrackBar(const RKeyTarget &target, const QString &value) {
    if (TSkTrackBar *bar = target.stract.GetTrackBar(value)) {
        KeyObject<TSkMedia>(target)->LinkTrackBar(bar);
    }
}

void KeyMediaLoad(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkMedia>(target)->LoadMedia(GetExeFolder() + value);
}

void KeyGifLoad(const RKeyTarget &target, const QString &value) {
    KeyObject<TSkGif>(target)->LoadGif(value);
}

} // namespace

const TKeyTable &FlashKeys() {
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("track_bar"), KeyFlashTrackBar},
        {QStringLiteral("loop"), KeyFlashLoop},
        {QStringLiteral("load"), KeyFlashLoad},
    };
    return keys;
}

const TKeyTable &MediaKeys() {
    static const TKeyTable keys = {
        {QStringLiteral("anchor"), KeyAnchor},
        {QStringLiteral("load"), KeyMediaLoad},
        {QStringLiteral("track_bar"), KeyMediaTrackBar},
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
