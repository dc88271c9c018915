/*
 * Moves the player from one area to another behind a blackout. Pobeg can be reached by walking in
 * or by its registered name, and only the first way shuts doorCrypt and sets trig. It starts the
 * sound sequence and the camera tween side by side; AudioPlay then hides the view, takes input
 * away, waits, and puts everything back around the relocated player.
 */
#include "game/story/TriggerPobeg.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/player/EnableGameplayInput.h"
#include "game/interactables/Door02.h"
#include "game/pursuer/MAKEYOURDial.h"

namespace game {

void TriggerPobeg::Register(engine::TypeRegistry& r) {
    r.Class<TriggerPobeg>("TriggerPobeg")
        .Field("cam", &TriggerPobeg::cam)
        .Field("clip1", &TriggerPobeg::clip1)
        .Field("clip2", &TriggerPobeg::clip2)
        .Field("sourceFon", &TriggerPobeg::sourceFon)
        .Field("canvasController", &TriggerPobeg::canvasController)
        .Field("GAMEOBJECTS", &TriggerPobeg::GAMEOBJECTS)
        .Field("MAKEYOUR", &TriggerPobeg::MAKEYOUR)
        .Field("weaponCamera", &TriggerPobeg::weaponCamera)
        .Field("crosshair", &TriggerPobeg::crosshair)
        .Field("make", &TriggerPobeg::make)
        .Field("doorCrypt", &TriggerPobeg::doorCrypt)
        .Field("playerLayer", &TriggerPobeg::playerLayer)
        .Op("Pobeg", &TriggerPobeg::Pobeg)
        .FindsTag("Player");
}

void TriggerPobeg::OnCreate() {
    trig = false;
    aus = GetComponent<engine::AudioSource>();
    fpc = &Require<engine::CharacterController>(RequireWithTag("Player"));
}

void TriggerPobeg::OnTriggerEnter(engine::GameObject& other) {
    if (!IsPlayer(other, playerLayer) || trig) return;
    // Asked first, so that a door already shut is left alone.
    if (doorCrypt->Open) doorCrypt->OpenClose();
    Pobeg();
    trig = true;
}

void TriggerPobeg::Pobeg() {
    StartSequence(AudioPlay());
    // The picture goes dark in 1.5 s while the sound takes some 2 s to die away.
    world().tweens().Member(*cam, &engine::Camera::farClipPlane, kDarkFarClip, 1.5);
}

engine::Sequence TriggerPobeg::AudioPlay() {
    sourceFon->Stop();
    aus->SetClip(clip1);
    aus->Play();
    // 101 settings from 1 down to just above 0, one per 0.02 s.
    float v = 1.0f;
    do {
        aus->volume = v;
        co_await engine::Wait(0.02);
        v -= 0.01f;
    } while (v > 0.0f);
    aus->SetClip(clip2);
    // The fade left the volume just above 0, so without this clip2 would be all but silent.
    aus->volume = 1.0f;
    aus->Play();
    canvasController->SetActive(false);
    weaponCamera->SetActive(false);
    crosshair->SetActive(false);
    // Input goes off only after the fade, so the player can still move for its 101 x 0.02 = 2.02
    // s.
    fpc->events().Raise(engine::EnableGameplayInput{false});
    co_await engine::Wait(5.0);
    make->StartMake();
    canvasController->SetActive(true);
    // Moved while input is still off; control comes back only once the player stands at the new
    // spot.
    fpc->Teleport(kPlayerPosition, engine::QuatFromEuler(kPlayerRotation));
    fpc->events().Raise(engine::EnableGameplayInput{true});
    GAMEOBJECTS->SetActive(false);
    MAKEYOUR->SetActive(true);
    weaponCamera->SetActive(true);
    crosshair->SetActive(true);
    // The tween left the far plane at 0.1. It ran for 1.5 s and this comes at about 7 s, so it no
    // longer writes over the new value.
    cam->farClipPlane = kFarClipAfter;
}

}  // namespace game
