// Reading clip and controller fields of scene files. Besides finding the asset by name, a field
// binds it to the object that holds it: once the whole scene is read, the clips a ClipPlayer or
// an Animator of that object will play have their events checked against the object's components
// and the assets those events pass looked up, so a wrong name stops the scene from loading with
// the file and line of the field instead of failing quietly in play.

#include <algorithm>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

namespace {

// Reads the asset name and finds the asset; null (reported, or left empty on purpose) otherwise.
template <class T>
std::shared_ptr<T> FindNamed(AssetRef<T>& out, const nlohmann::json& j, FieldReader& r,
                             const char* kind, std::string& name) {
    out.SetLabel(r.Label());
    out = std::shared_ptr<T>();
    if (j.is_null()) return nullptr;
    if (!j.is_string()) {
        r.Error(std::string("expected the name of an ") + kind + ", got " + JsonKindName(j));
        return nullptr;
    }
    name = j.get<std::string>();
    auto asset = std::static_pointer_cast<T>(r.FindAsset(typeid(T), name));
    out = asset;
    return asset;
}

AssetLibrary* LibraryOf(GameObject& object) {
    AnimationSystem* system = object.world().GetSystem<AnimationSystem>();
    return system ? &system->assets() : nullptr;
}

std::string BindClip(GameObject& object, const std::shared_ptr<AnimationClip>& clip) {
    const auto players = object.GetComponents<ClipPlayer>();
    const bool played = std::any_of(players.begin(), players.end(), [&](const ClipPlayer* p) {
        return std::any_of(p->clips.begin(), p->clips.end(),
                           [&](const auto& c) { return c.get() == clip.get(); });
    });
    AssetLibrary* assets = LibraryOf(object);
    if (!played || !assets) return "";
    return BindEvents(object, *clip, *assets);
}

std::string BindController(GameObject& object, AnimatorController& controller) {
    const auto animators = object.GetComponents<Animator>();
    const bool played = std::any_of(animators.begin(), animators.end(), [&](const Animator* a) {
        return a->controller.get() == &controller;
    });
    AssetLibrary* assets = LibraryOf(object);
    if (!played || !assets) return "";
    for (AnimatorState& state : controller.states) {
        if (!state.clip && !state.clipName.empty()) {
            std::string error;
            auto clip = std::static_pointer_cast<AnimationClip>(
                assets->Find(typeid(AnimationClip), state.clipName, error));
            if (!clip) return "state " + state.name + ": " + error;
            if (clip->name.empty()) clip->name = state.clipName;
            state.clip = clip;
        }
        if (!state.clip) continue;
        std::string problem = BindEvents(object, *state.clip, *assets);
        if (!problem.empty()) return "state " + state.name + ": " + problem;
    }
    return "";
}

}  // namespace

void FieldCodec<AssetRef<AnimationClip>>::Read(AssetRef<AnimationClip>& out,
                                               const nlohmann::json& j, FieldReader& r) {
    std::string name;
    std::shared_ptr<AnimationClip> clip = FindNamed(out, j, r, "AnimationClip", name);
    if (!clip) return;
    if (clip->name.empty()) clip->name = name;
    r.Defer(".", [clip](GameObject* object) { return BindClip(*object, clip); });
}

void FieldCodec<AssetRef<AnimatorController>>::Read(AssetRef<AnimatorController>& out,
                                                    const nlohmann::json& j, FieldReader& r) {
    std::string name;
    std::shared_ptr<AnimatorController> controller =
        FindNamed(out, j, r, "AnimatorController", name);
    if (!controller) return;
    r.Defer(".", [controller](GameObject* object) { return BindController(*object, *controller); });
}

}  // namespace engine
