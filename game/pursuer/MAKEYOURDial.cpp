/*
 * Starts a timed sequence from StartMake: the sound first, then the knocking through Stuki
 * together with a HUD line.
 */
#include "game/pursuer/MAKEYOURDial.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"
#include "game/pursuer/Stuki.h"

namespace game {

void MAKEYOURDial::Register(engine::TypeRegistry& r) {
    r.Class<MAKEYOURDial>("MAKEYOURDial")
        .Field("ultraSound", &MAKEYOURDial::ultraSound)
        .Field("aus", &MAKEYOURDial::aus)
        .Field("st", &MAKEYOURDial::st)
        .Op("StartMake", &MAKEYOURDial::StartMake)
        .UsesTerm("dialogwhere");
}

void MAKEYOURDial::StartMake() {
    StartSequence(MakeDial());
}

engine::Sequence MAKEYOURDial::MakeDial() {
    aus->SetClip(ultraSound);
    aus->Play();
    // The delay runs from the start of the sound, not its end, so a clip longer than 2 s is still
    // playing when the knocking begins.
    co_await engine::Wait(2.0);
    st->StartStuk();
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), "dialogwhere"), 7.0f);
}

}  // namespace game
