#pragma once
// A keyframed motion: tracks that each drive one local property of one object, and events along
// the way. The asset kind "AnimationClip" of a scene's or prefab's "assets" section:
//
//     "DoorOpen": {
//       "length": 1.2, "wrap": "once",
//       "tracks": [{"path": "Leaf", "property": "rotation", "interpolation": "smooth",
//                   "keys": [[0, [0, 0, 0]], [1.2, [0, 95, 0]]]}],
//       "events": [{"time": 0, "operation": "PlaySound", "argument": "door_creak"}]
//     }
//
// Wrap modes: "once" plays to the end and stops (the pose stays where the end left it), "loop"
// starts over at the end, "clamp" holds the last pose and counts as playing until stopped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class WrapMode : std::uint8_t { Once, Loop, Clamp };

class AnimationClip {
  public:
    // The name it was defined under: ClipPlayer finds its clips by it.
    std::string name;
    float length = 1.0f;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    // In time order; events at the same time keep the order they were added in.
    std::vector<AnimationEvent> events;

    void AddEvent(AnimationEvent event);

    // Null, with `error` saying where and what, for a definition that cannot be used.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& definition,
                                                   std::string& error);
};

// A scene field naming a clip also binds the clip to the object holding the field: the clip learns
// the name it was defined under, and, once the whole scene is read, the operations and asset
// arguments of its events are checked against that object's components (ClipFields.cpp).
template <>
struct FieldCodec<AssetRef<AnimationClip>> {
    static std::string TypeName() { return "AnimationClip"; }
    static void Read(AssetRef<AnimationClip>& out, const nlohmann::json& j, FieldReader& r);
};

}  // namespace engine
