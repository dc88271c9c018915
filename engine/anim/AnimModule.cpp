/*
 * Makes the animation components known to the type registry and connects animation to a world and
 * its asset library. Type registration is process-wide and takes effect once, while installation
 * is done per world. The two asset kinds registered here carry the functions that turn JSON
 * definitions into clips and controllers.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

void RegisterAnimTypes() {
    // The registry is filled once; a second round would list every field twice.
    static bool registered = false;
    if (registered) return;
    registered = true;
    TypeRegistry& r = TypeRegistry::Get();
    // `Play` is listed twice under one name, and the casts select the overloads. An event's
    // argument later decides between them.
    r.Class<ClipPlayer>("ClipPlayer")
        .Field("clips", &ClipPlayer::clips)
        .Field("defaultClip", &ClipPlayer::defaultClip)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Op("Play", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Play))
        .Op("Play", static_cast<void (ClipPlayer::*)(const std::string&)>(&ClipPlayer::Play))
        .Op("PlayBackward", &ClipPlayer::PlayBackward)
        .Op("Stop", &ClipPlayer::Stop)
        .Op("SetDefaultClip", &ClipPlayer::SetDefaultClip);
    r.Class<Animator>("Animator").Field("controller", &Animator::controller);
}

void InstallAnim(World& world, AssetLibrary& assets) {
    // A repeated call keeps the system already there, but still registers both asset kinds.
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem<AnimationSystem>(assets);
    assets.RegisterKind(
        {"AnimationClip", typeid(AnimationClip),
         [](const nlohmann::json& definition, std::string& error) -> std::shared_ptr<void> {
             // Converting to `shared_ptr<void>` keeps the clip's own deleter, so it is still
             // destroyed properly.
             return AnimationClip::FromJson(definition, error);
         },
         nullptr});
    assets.RegisterKind(
        {"AnimatorController", typeid(AnimatorController),
         [](const nlohmann::json& definition, std::string& error) -> std::shared_ptr<void> {
             return AnimatorController::FromJson(definition, error);
         },
         nullptr});
}

}  // namespace engine
