/*
 * Swings a door with the clip player on GO and keeps its state in open. Interact either starts the
 * lock sequence or flips open and calls OpenCloseDoor, which reads that flag to choose the
 * message, sound, clip and rain volume. LeafMoving holds back a new swing while a clip is playing.
 */
#include "game/interactables/Doors.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/ambience/rain.h"
#include "game/core/Platform.h"
#include "game/hud/GlobalHUD.h"
#include "game/hud/HUDManager.h"

namespace game {

void Doors::Register(engine::TypeRegistry& r) {
    r.Enum<SendMessageType>("Doors.SendMessageType", {{"Open", SendMessageType::Open},
                                                      {"Close", SendMessageType::Close},
                                                      {"Both", SendMessageType::Both}});
    r.Class<Doors>("Doors")
        .Base<ItemInfo>()
        .Field("open", &Doors::open)
        .Field("locked", &Doors::locked)
        .Field("lockSound", &Doors::lockSound)
        .TermField("needKeyTextTranslation", &Doors::needKeyTextTranslation)
        .Field("anim", &Doors::anim)
        .Field("doorOpen", &Doors::doorOpen)
        .Field("animNazad", &Doors::animNazad)
        .Field("doorClosed", &Doors::doorClosed)
        .Field("GO", &Doors::GO)
        .Field("useRainSound", &Doors::useRainSound)
        .Field("audioSourceRain", &Doors::audioSourceRain)
        .Field("useSendMessage", &Doors::useSendMessage)
        .Field("sendMessageType", &Doors::sendMessageType)
        .Field("sendMessageForOpen", &Doors::sendMessageForOpen)
        .Field("sendMessageForClose", &Doors::sendMessageForClose)
        .Field("sendMessageGameObject", &Doors::sendMessageGameObject)
        .Op("OpenCloseDoor", &Doors::OpenCloseDoor)
        .UsesTerm("open")
        .UsesTerm("close");
}

void Doors::OnItemCreate() {
    aus = GetComponent<engine::AudioSource>();
}

void Doors::OnItemStart() {
    // The door starts shut whatever value the registered field held; locked is left as it was set.
    open = false;
    canInteract = true;
}

bool Doors::LeafMoving() const {
    const auto* leaf = GO->GetComponent<engine::ClipPlayer>();
    // A leaf without a clip player counts as still.
    return leaf && leaf->IsPlaying();
}

std::string Doors::AbilityMessage() {
    return Tr(world(), open ? "close" : "open");
}

bool Doors::CanInteract(engine::GameObject&) {
    return !LeafMoving() && enabled() && canInteract;
}

void Doors::Interact(engine::GameObject&) {
    if (locked) {
        // Presses during the rattle are dropped here, so the lock sequence does not overlap
        // itself; DoorLock clears proverka after its wait.
        if (proverka) return;
        StartSequence(DoorLock());
        proverka = true;
        return;
    }
    if (enabled() && !LeafMoving()) {
        // The flip must come before the call: a shut door goes from false to true, and
        // OpenCloseDoor then picks doorOpen and anim.
        open = !open;
        OpenCloseDoor();
    }
}

void Doors::OpenCloseDoor() {
    const bool opening = open;
    // With the type set to Close, an opening door compares Close with Open and sends nothing; Both
    // passes in either direction.
    if (useSendMessage &&
        (sendMessageType == SendMessageType::Both ||
         sendMessageType == (opening ? SendMessageType::Open : SendMessageType::Close)))
        world().SendMessage(*sendMessageGameObject,
                            opening ? sendMessageForOpen : sendMessageForClose);
    aus->SetClip(opening ? doorOpen : doorClosed);
    const engine::AssetRef<engine::AnimationClip>& clip = opening ? anim : animNazad;
    aus->Play();
    Require<engine::ClipPlayer>(*GO).CrossFade(clip->name, 0.3f);
    // The rain is heard through the door only from inside the house.
    if (useRainSound && rain::InHouse) {
        // The earlier fade is ended first, or a door shut within a second of opening would have
        // one fade pulling the volume to 1 and another to 0.
        world().tweens().Kill(*audioSourceRain);
        engine::FadeVolume(world(), *audioSourceRain, opening ? 1.0f : 0.0f, 1.0);
    }
}

engine::Sequence Doors::DoorLock() {
    canInteract = false;
    aus->SetClip(lockSound);
    aus->Play();
    co_await engine::Wait(lockSound->Length());
    if (HUDManager* hud = GlobalHUD::HUDManager(world()))
        hud->TextDialog(Tr(world(), needKeyTextTranslation), 5.0f);
    // Both flags are released only after the rattle, and locked is untouched, so another try plays
    // the sound and the message again.
    proverka = false;
    canInteract = true;
}

}  // namespace game
