/*
 * Registers the commands that control media and Flash players. Parameter 1 names the player; a
 * command whose player is not found does nothing. Commands without further input share one
 * template, and the two load commands are written out.
 */
#include "skMediaCommands.h"

#include "skFlash.h"
#include "skMedia.h"
#include "skUseStract.h"

namespace {

// Runs the step on the player that parameter 1 names, when there is one.
template <auto Step> constexpr TCommandHandler OnMedia = OnNamed<&TSkStract::GetMedia, Step>;
// The member function is a template argument, so every command becomes a plain TCommandHandler
// without a body of its own.
template <auto Step> constexpr TCommandHandler OnFlash = OnNamed<&TSkStract::GetFlash, Step>;

// Written out because the step needs parameter 2 as well.
void MediaLoad(const RCommandCall &call) {
    if (TSkMedia *media = call.stract.GetMedia(call.p1)) {
        media->LoadMedia(call.p2);
    }
}

void FlashLoad(const RCommandCall &call) {
    if (TSkFlash *flash = call.stract.GetFlash(call.p1)) {
        flash->LoadMovie(call.p2);
        // Unlike media_load, this command also starts what it has loaded.
        flash->Play();
    }
}

} // namespace

void AddMediaCommands(TCommandTable &table) {
    table.insert(QStringLiteral("media_load"), MediaLoad);
    table.insert(QStringLiteral("media_pause"), OnMedia<&TSkMedia::PauseMedia>);
    table.insert(QStringLiteral("media_stop"), OnMedia<&TSkMedia::StopMedia>);
    table.insert(QStringLiteral("media_play"), OnMedia<&TSkMedia::PlayMedia>);
    table.insert(QStringLiteral("flash_view"), OnFlash<&TSkFlash::OpenExternal>);
    table.insert(QStringLiteral("flash_load"), FlashLoad);
    table.insert(QStringLiteral("flash_pause"), OnFlash<&TSkFlash::TogglePause>);
    table.insert(QStringLiteral("flash_play"), OnFlash<&TSkFlash::Play>);
    // Stopping a movie is done by Rewind.
    table.insert(QStringLiteral("flash_stop"), OnFlash<&TSkFlash::Rewind>);
}
