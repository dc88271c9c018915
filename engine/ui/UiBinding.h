#pragma once
// One call a control makes when it is used: an operation registered in engine::TypeRegistry on
// a target component, with a fixed argument or none. Scenes write a list of them,
//
//     "onClick": [{"target": "/Menu/Languages", "component": "LanguageMenu",
//                  "operation": "SetLanguage", "argument": "fr"}]
//
// ("component" is optional: without it the first component of the target object that has the
// operation is used). Without an argument, a slider passes its new value and a toggle its
// state to an operation that takes one. Every binding is resolved and checked when the scene
// loads; a call to a target destroyed since then ends with one debug line.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct UiBinding {
    Ref<Component> target;
    std::string operation;
    // A fixed argument; monostate for none.
    OpArg argument;
};

// "" when a control that passes a `passes` value (None for a button) can call `op` with
// `argument`; else what is wrong, for a content error or an exception.
std::string CheckBinding(const OpInfo& op, const OpArg& argument, ParamKind passes);

// A binding made in code; throws std::invalid_argument when the target's class has no such
// operation or the argument does not fit it.
UiBinding MakeBinding(Component& target, std::string operation, OpArg argument, ParamKind passes,
                      const char* label);

// Reads a list of bindings from a scene; targets are resolved once the whole file is read.
void ReadBindings(std::vector<UiBinding>& out, const nlohmann::json& j, FieldReader& r,
                  ParamKind passes);

// Runs one binding guarded: a missing target or a failing operation ends only this call.
void InvokeBinding(const UiBinding& binding, const OpArg& value, const Component& control,
                   const char* eventName);

}  // namespace engine
