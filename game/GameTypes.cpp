#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/InterstitialAds.h"
#include "game/ads/PersonalizedAds.h"
#include "game/ambience/MiganieSveta.h"
#include "game/ambience/RainSoundAI.h"
#include "game/ambience/floorcrackingAudio.h"
#include "game/ambience/heafRandom.h"
#include "game/ambience/rain.h"
#include "game/ambience/svechaRandom.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/startEp2.h"
#include "game/hud/ShineEffectUI.h"
#include "game/hud/miganie.h"
#include "game/interactables/DoorSound.h"
#include "game/interactables/OpenChest.h"
#include "game/flow/oFps.h"
#include "game/localization/Lang.h"
#include "game/localization/SetTranslate.h"

namespace game {

void RegisterGameTypes() {
    auto& r = engine::TypeRegistry::Get();
    // HUD
    miganie::Register(r);
    ShineEffectUI::Register(r);
    // Interactables
    DoorSound::Register(r);
    OpenChest::Register(r);
    // Flow
    ElapsedTime::Register(r);
    oFps::Register(r);
    startEp2::Register(r);
    // Localization
    Lang::Register(r);
    SetTranslate::Register(r);
    // Ambience
    heafRandom::Register(r);
    svechaRandom::Register(r);
    MiganieSveta::Register(r);
    floorcrackingAudio::Register(r);
    rain::Register(r);
    RainSoundAI::Register(r);
    // Adverts
    InterstitialAds::Register(r);
    PersonalizedAds::Register(r);
}

}  // namespace game
