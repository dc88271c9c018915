/*
 * Connects the events of a clip to operations that components have registered by name.
 * `PrepareEventCall` chooses the operation and converts the argument; `BindEvents` uses it to
 * check a clip against an object in advance, and `SendEvents` uses it again to make the calls
 * during playback. Assets found on the way are stored in the event, so a later call need not
 * search the library again.
 */
#include "engine/anim/AnimationEvents.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace engine {

namespace {

const char* ArgumentName(const EventArgument& a) {
    if (std::holds_alternative<double>(a)) return "a number";
    if (std::holds_alternative<std::string>(a)) return "a text";
    return "no argument";
}

// The event must hold a text, or `std::get` throws. Results are kept per asset type because one
// name may be wanted as different types by different components. A failed search is not kept, so
// the next call tries again.
std::shared_ptr<void> FindEventAsset(AnimationEvent& event, const OpInfo& op, AssetLibrary& assets,
                                     std::string& error) {
    for (const auto& [type, asset] : event.assets)
        if (type == op.assetType) return asset;
    std::shared_ptr<void> asset =
        assets.Find(op.assetType, std::get<std::string>(event.argument), error);
    if (asset) event.assets.emplace_back(op.assetType, asset);
    return asset;
}

std::string Describe(const AnimationEvent& event, const AnimationClip& clip) {
    return fmt::format("event {} at {} s of clip {}", event.operation, event.time, clip.name);
}

}  // namespace

// There are three outcomes: a null `op` with an empty text means the class has no such operation;
// an `op` with an empty text means `arg` is ready to pass; an `op` with a text means the name
// exists but cannot be called with this argument.
std::string PrepareEventCall(const ClassInfo& info, AnimationEvent& event, AssetLibrary& assets,
                             const OpInfo*& op, OpArg& arg) {
    op = nullptr;
    // Derived classes first, so that an operation a class redefines wins over its base's.
    std::vector<const OpInfo*> named;
    for (const ClassInfo* c = &info; c; c = c->base)
        for (const OpInfo& o : c->ops)
            if (event.operation == o.name) named.push_back(&o);
    if (named.empty()) return "";

    // The kind is the outer loop, so a better-fitting kind wins even from a base class. For a
    // number, a base's Float operation is chosen over a derived class's Int one; the derived class
    // wins only within the same kind.
    auto pick = [&](std::initializer_list<ParamKind> kinds) -> const OpInfo* {
        for (ParamKind kind : kinds)
            for (const OpInfo* o : named)
                if (o->param == kind) return o;
        return nullptr;
    };
    // None comes last for numbers and texts: an operation without parameters still runs, and the
    // argument is dropped.
    const EventArgument& a = event.argument;
    if (std::holds_alternative<double>(a))
        op = pick({ParamKind::Float, ParamKind::Int, ParamKind::None});
    else if (std::holds_alternative<std::string>(a))
        op = pick({ParamKind::Text, ParamKind::Asset, ParamKind::None});
    else
        op = pick({ParamKind::None});
    if (!op) {
        // Setting `op` here lets `SendEvents` tell a wrong argument from a missing receiver.
        op = named.front();
        return fmt::format("{} of {} takes {}, the event gives {}", op->name, info.name,
                           ParamKindName(op->param), ArgumentName(a));
    }

    switch (op->param) {
        case ParamKind::None:
            arg = std::monostate{};
            break;
        case ParamKind::Float:
            arg = static_cast<float>(std::get<double>(a));
            break;
        case ParamKind::Int: {
            const double n = std::get<double>(a);
            // The limit of 2e9 lies within a 32-bit int, so the cast cannot overflow. 3.0 passes
            // as 3, while 2.5 is refused.
            if (n != std::floor(n) || std::abs(n) > 2e9)
                return fmt::format("{} of {} takes a whole number, the event gives {}", op->name,
                                   info.name, n);
            arg = static_cast<int>(n);
            break;
        }
        case ParamKind::Text:
            arg = std::get<std::string>(a);
            break;
        case ParamKind::Asset: {
            std::string error;
            std::shared_ptr<void> asset = FindEventAsset(event, *op, assets, error);
            if (!asset)
                return fmt::format("{} of {} takes an asset: {}", op->name, info.name, error);
            arg = std::move(asset);
            break;
        }
        case ParamKind::Bool:
            return fmt::format("{} of {} takes true or false, which events cannot pass", op->name,
                               info.name);
    }
    return "";
}

// Stops at the first problem and returns its description, or an empty text if all is well. An
// event that no component answers is not a problem here.
std::string BindEvents(GameObject& object, AnimationClip& clip, AssetLibrary& assets) {
    for (AnimationEvent& event : clip.events) {
        for (const auto& c : object.components()) {
            const ClassInfo* info = c->classInfo();
            if (!info) continue;
            const OpInfo* op = nullptr;
            OpArg arg;
            std::string problem = PrepareEventCall(*info, event, assets, op, arg);
            if (!problem.empty()) return Describe(event, clip) + ": " + problem;
        }
    }
    return "";
}

void SendEvents(GameObject& target, const std::vector<ClipPlayback::FiredEvent>& fired,
                AssetLibrary& assets) {
    // An invoked operation may destroy the object or its components, so both are held through
    // `Ref` and tested again before use.
    Ref<GameObject> object = &target;
    std::vector<Ref<Component>> receivers;
    for (const ClipPlayback::FiredEvent& f : fired) {
        // An earlier event may have switched the object off (or taken the scene away).
        if (!object || !object->activeInHierarchy()) return;
        AnimationEvent& event = f.clip->events[f.index];
        receivers.clear();
        // The receivers are copied for each event because an operation may add or remove
        // components, which would upset a loop over the live list.
        for (const auto& c : object->components()) receivers.emplace_back(c.get());
        bool received = false;
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.get();
            const ClassInfo* info = c ? c->classInfo() : nullptr;
            if (!info) continue;
            const OpInfo* op = nullptr;
            OpArg arg;
            const std::string problem = PrepareEventCall(*info, event, assets, op, arg);
            if (!op) continue;
            // Counts as received even if the argument does not fit, so only the more exact message
            // below is logged.
            received = true;
            if (!problem.empty()) {
                LogDebug("{} on {}: {}", Describe(event, *f.clip), object->Path(), problem);
                continue;
            }
            c->world().Guard(c, op->name, [&] { op->invoke(*c, arg); });
        }
        // The object is tested again because `Path` needs it alive after the calls.
        if (!received && object)
            LogDebug("{} on {} found no receiver", Describe(event, *f.clip), object->Path());
    }
}

}  // namespace engine
