/*
 * Hands one shared type registry to the static Register method of one component class after
 * another. A method such as MiganieSveta::Register enters its class under a text name, together
 * with the fields and operations that can be reached by name. Nothing is created here: components
 * come to life later, and their OnCreate and OnStart run then. The groups below follow the game's
 * areas, while the includes follow the folders.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/ConsentPrompt.h"
#include "game/ads/InterstitialAds.h"
#include "game/ads/PersonalizedAds.h"
#include "game/ambience/MiganieSveta.h"
#include "game/ambience/RainSoundAI.h"
#include "game/ambience/floorcrackingAudio.h"
#include "game/ambience/heafRandom.h"
#include "game/ambience/rain.h"
#include "game/ambience/rainAI.h"
#include "game/ambience/svechaRandom.h"
#include "game/flow/Brightness.h"
#include "game/flow/ElapsedTime.h"
#include "game/flow/GameOver.h"
#include "game/flow/Menu.h"
#include "game/flow/Options.h"
#include "game/flow/Pause.h"
#include "game/flow/StartScene.h"
#include "game/flow/oFps.h"
#include "game/flow/startEp2.h"
#include "game/hud/Captions.h"
#include "game/hud/HUDManager.h"
#include "game/hud/KeyHint.h"
#include "game/hud/ShineEffectUI.h"
#include "game/hud/miganie.h"
#include "game/interactables/Docs.h"
#include "game/interactables/Docs2.h"
#include "game/interactables/Docs3.h"
#include "game/interactables/Docs4.h"
#include "game/interactables/Docs5.h"
#include "game/interactables/Door02.h"
#include "game/interactables/DoorSound.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"
#include "game/interactables/IntPart.h"
#include "game/interactables/ItemInfo.h"
#include "game/interactables/Kartina.h"
#include "game/interactables/KeyEnd.h"
#include "game/interactables/KeyPickup.h"
#include "game/interactables/NotePage.h"
#include "game/interactables/OpenChest.h"
#include "game/interactables/PickupParts.h"
#include "game/interactables/TakeBook.h"
#include "game/interactables/gen.h"
#include "game/interactables/kartinaScrim.h"
#include "game/interactables/noOpen.h"
#include "game/localization/Lang.h"
#include "game/localization/SetTranslate.h"
#include "game/pursuer/MAKEYOURDial.h"
#include "game/pursuer/NavMesh.h"
#include "game/pursuer/ScrimAI.h"
#include "game/pursuer/ScrimAI2.h"
#include "game/pursuer/Shagi.h"
#include "game/pursuer/Stuki.h"
#include "game/pursuer/Vidno.h"
#include "game/pursuer/VorgathaMakeDead.h"
#include "game/pursuer/doorClosef.h"
#include "game/pursuer/eyesClosed.h"
#include "game/pursuer/lookatt.h"
#include "game/story/SmokePos.h"
#include "game/story/TheEnd.h"
#include "game/story/TriggerKolodec.h"
#include "game/story/TriggerMake.h"
#include "game/story/TriggerMakeExit.h"
#include "game/story/TriggerMakeOut.h"
#include "game/story/TriggerMakeOut4.h"
#include "game/story/TriggerOutKolodec.h"
#include "game/story/TriggerPashalka.h"
#include "game/story/TriggerPobeg.h"
#include "game/story/Zadanie.h"
#include "game/story/Zadanie2.h"
#include "game/story/ZadanieCry.h"
#include "game/story/ZadanieCry1.h"
#include "game/story/closeExit.h"
#include "game/story/timerTime.h"
#include "game/viewer/MouseOrbit.h"
#include "game/viewer/ViewerUnlock.h"

namespace game {

// A new component needs two edits here, its include and its Register call; leaving out the call
// compiles without complaint, but this function then never enters the class. Calling each class by
// name also makes the program refer to its object file, so a linker taking it from a static
// library can't drop it as unused.
void RegisterGameTypes() {
    // The reference matters: plain auto would ask for a local copy, and whatever was entered there
    // would be lost when this function returns.
    auto& r = engine::TypeRegistry::Get();
    // HUD
    HUDManager::Register(r);
    Captions::Register(r);
    KeyHint::Register(r);
    // Not to be confused with MiganieSveta further down: the two are separate classes with
    // separate headers, and each needs its own call.
    miganie::Register(r);
    ShineEffectUI::Register(r);
    // Interactables
    ItemInfo::Register(r);
    // rainAI holds two references to this class, its main and back door, and reads their open
    // state to set how loud the rain is.
    Doors::Register(r);
    Door02::Register(r);
    FenceDoorOpen::Register(r);
    noOpen::Register(r);
    DoorSound::Register(r);
    OpenChest::Register(r);
    // Keys and parts
    KeyPickup::Register(r);
    KeyEnd::Register(r);
    PickupParts::Register(r);
    IntPart::Register(r);
    gen::Register(r);
    // Notes
    NotePage::Register(r);
    Docs::Register(r);
    Docs2::Register(r);
    Docs3::Register(r);
    Docs4::Register(r);
    Docs5::Register(r);
    // Painting and book
    Kartina::Register(r);
    kartinaScrim::Register(r);
    TakeBook::Register(r);
    // Pursuer
    ScrimAI2::Register(r);
    eyesClosed::Register(r);
    ScrimAI::Register(r);
    NavMesh::Register(r);
    lookatt::Register(r);
    Vidno::Register(r);
    VorgathaMakeDead::Register(r);
    Shagi::Register(r);
    Stuki::Register(r);
    MAKEYOURDial::Register(r);
    doorClosef::Register(r);
    // Story: tasks and the clock
    Zadanie::Register(r);
    Zadanie2::Register(r);
    ZadanieCry::Register(r);
    ZadanieCry1::Register(r);
    timerTime::Register(r);
    // Story: the outbuilding
    TriggerMake::Register(r);
    TriggerMakeOut::Register(r);
    TriggerMakeOut4::Register(r);
    TriggerMakeExit::Register(r);
    closeExit::Register(r);
    // Story: the escape, the well, the easter egg, the finale
    TriggerPobeg::Register(r);
    TriggerKolodec::Register(r);
    TriggerOutKolodec::Register(r);
    TriggerPashalka::Register(r);
    TheEnd::Register(r);
    SmokePos::Register(r);
    // Flow
    ElapsedTime::Register(r);
    StartScene::Register(r);
    oFps::Register(r);
    startEp2::Register(r);
    Pause::Register(r);
    Options::Register(r);
    Brightness::Register(r);
    GameOver::Register(r);
    Menu::Register(r);
    // Localization
    Lang::Register(r);
    SetTranslate::Register(r);
    // Ambience
    heafRandom::Register(r);
    // The name a scene uses is a string literal inside each Register method, here "heafRandom",
    // not something derived from the C++ identifier. Renaming the class alone therefore leaves the
    // registered name as it was.
    svechaRandom::Register(r);
    MiganieSveta::Register(r);
    floorcrackingAudio::Register(r);
    rain::Register(r);
    // This call enters two things: first the enum "rainAI.Triggers", then the class whose myTrig
    // field has that type. At run time the class also reads rain::InHouse, a static flag kept by
    // the class registered just above.
    rainAI::Register(r);
    // Entered with a name and nothing else, as the class has no fields or operations.
    RainSoundAI::Register(r);
    // Adverts
    InterstitialAds::Register(r);
    // The three advert classes are joined by a saved value, not by references: this one writes
    // "PersonalizedAds" and the other two read it, so the order of these calls doesn't tie them
    // together.
    PersonalizedAds::Register(r);
    ConsentPrompt::Register(r);
    // Orbit viewer
    MouseOrbit::Register(r);
    ViewerUnlock::Register(r);
}

}  // namespace game
