#pragma once
// A state machine over clips, driven by boolean parameters. The asset kind "AnimatorController":
//
//     "DoorController": {
//       "parameters": {"Open": false},
//       "entry": "Closed",
//       "states": {
//         "Closed": {},
//         "Opening": {"clip": "DoorOpen"},
//         "Closing": {"clip": "DoorClose", "speed": 1.5}
//       },
//       "transitions": [
//         {"from": "Closed", "to": "Opening", "conditions": {"Open": true}, "fade": 0.2},
//         {"from": "Opening", "to": "Closing", "conditions": {"Open": false}, "fade": 0.2},
//         {"from": "Closing", "to": "Opening", "conditions": {"Open": true}, "fade": 0.2}
//       ]
//     }
//
// A state plays its clip (none: it holds the pose) at its speed, looping when "loop" is true and
// otherwise holding the clip's last pose; "loop" defaults to whether the clip's wrap mode is
// "loop". A transition leaves "from" (a state, or "any" for every state) for "to" when all its
// conditions hold and, with "afterClipEnds", once the state's clip has played to its end; it
// cross-fades over "fade" seconds. Transitions from "any" are looked at first, then those of the
// current state, each in file order; the first that may fire does. "any" is not a state name.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorState {
    std::string name;
    // The clip's asset name, looked up when a scene field names the controller; code that builds
    // a controller sets `clip` itself.
    std::string clipName;
    AssetRef<AnimationClip> clip;
    float speed = 1.0f;
    // Unset: loop when the clip's wrap mode is "loop".
    std::optional<bool> loop;
};

struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float fade = 0.0f;
    bool afterClipEnds = false;
};

class AnimatorController {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int entry = 0;
    std::vector<AnimatorTransition> transitions;

    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

    // Null, with `error` saying where and what, for a definition that cannot be used.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& definition,
                                                        std::string& error);
};

// A scene field naming a controller looks up the clips of its states and binds their events to the
// object holding the field, as clip fields do (ClipFields.cpp).
template <>
struct FieldCodec<AssetRef<AnimatorController>> {
    static std::string TypeName() { return "AnimatorController"; }
    static void Read(AssetRef<AnimatorController>& out, const nlohmann::json& j, FieldReader& r);
};

}  // namespace engine
