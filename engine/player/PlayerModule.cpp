/*
 * Publishes the player components to the type registry by name, each field as a name paired with a
 * member pointer, so scene data can set them without this module parsing anything. The names given
 * here are what such data must spell.
 */
#include "engine/player/PlayerModule.h"

#include "engine/core/TypeRegistry.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"
#include "engine/player/FootstepEffects.h"
#include "engine/player/InteractionAbility.h"
#include "engine/player/KinematicObjectManager.h"

namespace engine {

void RegisterPlayerTypes() {
    // The flag goes up before the first class is added, so a second call returns at once and no
    // name is registered twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& r = TypeRegistry::Get();
    r.Class<CharacterController>("CharacterController")
        .Field("walkSpeed", &CharacterController::walkSpeed)
        .Field("runSpeed", &CharacterController::runSpeed)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepHeight", &CharacterController::stepHeight)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("cameraController", &CharacterController::cameraController);
    r.Class<CameraController>("CameraController")
        .Field("minPitch", &CameraController::minPitch)
        .Field("maxPitch", &CameraController::maxPitch)
        .Field("character", &CameraController::character);
    r.Class<KinematicObjectManager>("KinematicObjectManager");
    r.Class<FootstepEffects>("FootstepEffects")
        .Field("footstepSounds", &FootstepEffects::footstepSounds)
        .Field("strideLength", &FootstepEffects::strideLength)
        .Field("source", &FootstepEffects::source);
    // Ability has no fields here. It is listed before InteractionAbility, which names it as its
    // base.
    r.Class<Ability>("Ability");
    r.Class<InteractionAbility>("InteractionAbility")
        .Base<Ability>()
        .Field("reach", &InteractionAbility::reach);
}

}  // namespace engine
