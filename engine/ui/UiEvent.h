#pragma once
// The bindings a control calls when it is used (a button's onClick, a slider's or toggle's
// onValueChanged), each in its own guarded call, in the order the scene lists them. V is the
// value the control passes: void for a button, float for a slider, bool for a toggle.

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiBinding.h"

namespace engine {

template <class V>
constexpr ParamKind kPassedKind = std::is_same_v<V, float>  ? ParamKind::Float
                                  : std::is_same_v<V, bool> ? ParamKind::Bool
                                                            : ParamKind::None;

template <class V = void>
class UiEvent {
  public:
    // The value passed; a button passes none, and its events only name a placeholder type.
    using Value = std::conditional_t<std::is_void_v<V>, std::monostate, V>;

    // The name shows in the debug line of a call that fails.
    explicit UiEvent(const char* name) : name_(name) {}

    std::vector<UiBinding> bindings;

    void Add(Component& target, std::string operation, OpArg argument = {}) {
        bindings.push_back(
            MakeBinding(target, std::move(operation), std::move(argument), kPassedKind<V>, name_));
    }

    void Invoke(const Component& control) const requires std::is_void_v<V> {
        for (const UiBinding& b : bindings) InvokeBinding(b, OpArg{}, control, name_);
    }
    void Invoke(const Component& control, Value value) const requires(!std::is_void_v<V>) {
        for (const UiBinding& b : bindings) InvokeBinding(b, OpArg{value}, control, name_);
    }

  private:
    const char* name_;
};

template <class V>
struct FieldCodec<UiEvent<V>> {
    static std::string TypeName() { return "list of bindings"; }
    static void Read(UiEvent<V>& out, const nlohmann::json& j, FieldReader& r) {
        ReadBindings(out.bindings, j, r, kPassedKind<V>);
    }
};

}  // namespace engine
