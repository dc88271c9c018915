#pragma once
// A point in a clip at which the animated object is told something: when the playhead passes
// `time`, the operation named `operation` runs on every component of the animated object that
// registered one (engine/core/TypeRegistry.h), with the argument.
//
// The argument is nothing, a number or a text. A text given to an operation that takes an asset
// (an audio clip, say) is that asset's name; it is looked up by the operation's asset type when
// the scene loads, and the assets found are kept here.

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using EventArgument = std::variant<std::monostate, double, std::string>;

struct AnimationEvent {
    AnimationEvent() = default;
    AnimationEvent(float at, std::string operationName, EventArgument value = {})
        : time(at), operation(std::move(operationName)), argument(std::move(value)) {}

    float time = 0.0f;
    std::string operation;
    EventArgument argument;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> assets;
};

}  // namespace engine
