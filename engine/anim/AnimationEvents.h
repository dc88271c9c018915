#pragma once
// Delivering animation events: the operation an event names, run with its argument on every
// component of the animated object that registered one, as World::SendMessage does for operations
// that take nothing. A class may register several operations of one name; the one that takes the
// kind of argument the event carries is called (a number: a float or whole-number one; a text: a
// text or asset one), else one that takes nothing.

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class AssetLibrary;
class GameObject;

// Finds the operation of `info` that `event` calls and the value to call it with. Returns "" when
// it can be called; else why not. `op` is null when the class has no operation of that name.
std::string PrepareEventCall(const ClassInfo& info, AnimationEvent& event, AssetLibrary& assets,
                             const OpInfo*& op, OpArg& arg);

// For a scene being loaded: checks that every event of `clip` can be delivered to the components
// of `object` that take it, and looks up the assets they pass. Returns "" or the first problem.
std::string BindEvents(GameObject& object, AnimationClip& clip, AssetLibrary& assets);

// Sends the events, in order, to the components of `target`. An event no component takes writes
// one debug line; an operation that finds a reference empty ends just that call.
void SendEvents(GameObject& target, const std::vector<ClipPlayback::FiredEvent>& fired,
                AssetLibrary& assets);

}  // namespace engine
