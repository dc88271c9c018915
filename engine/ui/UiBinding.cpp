/*
 * Builds, checks and runs the calls that controls make. A binding comes either from code, where
 * MakeBinding checks it at once, or from a scene, where ReadBindings checks the shape of the JSON
 * and leaves the target lookup to a deferred function. Both routes end in CheckBinding, so they
 * follow the same rules for operation, fixed argument and passed value. InvokeBinding then finds
 * the operation again by name on the target and picks between the fixed argument and the control's
 * value.
 */
#include "engine/ui/UiBinding.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The cases are positions of the alternatives in OpArg and must follow its order; index 0, the
// monostate, falls to None.
ParamKind KindOf(const OpArg& argument) {
    switch (argument.index()) {
        case 1:
            return ParamKind::Bool;
        case 2:
            return ParamKind::Int;
        case 3:
            return ParamKind::Float;
        case 4:
            return ParamKind::Text;
        case 5:
            return ParamKind::Asset;
        default:
            return ParamKind::None;
    }
}

// CheckBinding returns earlier for a control that passes None, so what is not a Float here is
// taken as a Bool.
std::string_view PassedBy(ParamKind passes) {
    return passes == ParamKind::Float ? "a slider passes a number" : "a toggle passes a bool";
}

// The argument as the operation takes it; "" on success.
std::string ArgumentFromJson(const nlohmann::json& j, const OpInfo& op, OpArg& out) {
    const auto wrong = [&] {
        return fmt::format("operation {} takes {}, but the argument is {}", op.name,
                           ParamKindName(op.param), JsonKindName(j));
    };
    // The operation's parameter kind, not the JSON value's, picks the alternative stored in the
    // argument, so the result meets CheckBinding's exact match.
    switch (op.param) {
        case ParamKind::None:
            return fmt::format("operation {} takes no argument, but one is given", op.name);
        case ParamKind::Bool:
            if (!j.is_boolean()) return wrong();
            out = j.get<bool>();
            return "";
        case ParamKind::Int:
            if (int n = 0; JsonAsInt(j, n)) {
                out = n;
                return "";
            }
            // An integer that failed to convert is out of int's range: 3000000000 is reported as
            // too large, a text as a plain mismatch.
            return j.is_number_integer() ? wrong() + " too large" : wrong();
        case ParamKind::Float:
            if (float n = 0; JsonAsFloat(j, n)) {
                out = n;
                return "";
            }
            return j.is_number() ? wrong() + " too large" : wrong();
        case ParamKind::Text:
            if (!j.is_string()) return wrong();
            out = j.get<std::string>();
            return "";
        // Refused only in scenes: a binding made in code may hold an asset, which CheckBinding
        // matches by kind.
        case ParamKind::Asset:
            break;
    }
    return fmt::format("operation {} takes an asset, which a control cannot pass", op.name);
}

const char* const kBindingShape =
    "a binding is {\"target\": object path, \"component\": class (optional), \"operation\": "
    "name, \"argument\": value (optional)}";

}  // namespace

// A fixed argument takes precedence over the passed value and must match the parameter's kind
// exactly, with no widening from Int to Float. Without one, the operation must take nothing or
// just what the control passes: a slider fits a Float operation, while an Int one needs a fixed
// argument.
std::string CheckBinding(const OpInfo& op, const OpArg& argument, ParamKind passes) {
    const ParamKind given = KindOf(argument);
    if (given != ParamKind::None) {
        if (op.param == given) return "";
        if (op.param == ParamKind::None)
            return fmt::format("operation {} takes no argument, but one is given", op.name);
        return fmt::format("operation {} takes {}, but the argument is {}", op.name,
                           ParamKindName(op.param), ParamKindName(given));
    }
    if (op.param == ParamKind::None || op.param == passes) return "";
    if (passes == ParamKind::None)
        return fmt::format("operation {} takes {}: give the binding an \"argument\"", op.name,
                           ParamKindName(op.param));
    return fmt::format("operation {} takes {}, but {}: give the binding an \"argument\"", op.name,
                       ParamKindName(op.param), PassedBy(passes));
}

UiBinding MakeBinding(Component& target, std::string operation, OpArg argument, ParamKind passes,
                      const char* label) {
    const ClassInfo* info = target.classInfo();
    // A component without class information is treated like one that lacks the operation.
    const OpInfo* op = info ? info->FindOp(operation) : nullptr;
    if (!op)
        throw std::invalid_argument(
            fmt::format("{} has no operation {}", target.typeName(), operation));
    if (std::string error = CheckBinding(*op, argument, passes); !error.empty())
        throw std::invalid_argument(error);
    UiBinding binding;
    binding.target.SetLabel(label);
    binding.target = &target;
    binding.operation = std::move(operation);
    binding.argument = std::move(argument);
    return binding;
}

// A faulty entry is reported and skipped while the others are still read; its slot stays as an
// empty binding, so positions match the JSON list. If the value is no list at all, the bindings
// already held are left alone.
void ReadBindings(std::vector<UiBinding>& out, const nlohmann::json& j, FieldReader& r,
                  ParamKind passes) {
    if (!j.is_array()) {
        r.Error(
            fmt::format("expected a list of bindings, got {}; {}", JsonKindName(j), kBindingShape));
        return;
    }
    // Sized once before reading, so the deferred resolutions can point at the elements.
    out.clear();
    // The list must keep its size and storage until the deferred functions have run, since each
    // holds a reference to its element. Clearing first leaves no target or argument from an
    // earlier read.
    out.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& b = j[i];
        const std::string where = fmt::format("binding {}", i + 1);
        if (!b.is_object()) {
            r.Error(fmt::format("{}: expected an object, got {}; {}", where, JsonKindName(b),
                                kBindingShape));
            continue;
        }
        bool ok = true;
        for (const auto& [key, value] : b.items()) {
            // Accepted with any JSON kind for now: what fits is known only once the operation is
            // found.
            if (key == "argument") continue;
            if (key != "target" && key != "component" && key != "operation") {
                r.Error(fmt::format("{}: unknown key \"{}\"; {}", where, key, kBindingShape));
                ok = false;
            } else if (!value.is_string()) {
                r.Error(fmt::format("{}: \"{}\" must be a text, got {}", where, key,
                                    JsonKindName(value)));
                ok = false;
            }
        }
        // Tested after the loop, so all bad keys of a binding are reported together. Past this
        // point the keys other than the argument are known to be texts, which the string reads
        // below rely on.
        if (!ok) continue;
        if (!b.contains("target") || !b.contains("operation")) {
            r.Error(fmt::format("{}: \"target\" and \"operation\" are required; {}", where,
                                kBindingShape));
            continue;
        }

        const std::string operation = b["operation"].get<std::string>();
        const ClassInfo* named = nullptr;
        if (b.contains("component")) {
            const std::string className = b["component"].get<std::string>();
            named = TypeRegistry::Get().Find(className);
            if (!named) {
                r.Error(fmt::format("{}: unknown component class {}", where, className));
                continue;
            }
            if (!named->FindOp(operation)) {
                r.Error(fmt::format("{}: {} has no operation {}", where, className, operation));
                continue;
            }
        }

        UiBinding& binding = out[i];
        binding.target.SetLabel(r.Label());
        binding.operation = operation;
        // Optional, to keep an absent argument apart from a written null, which counts as given.
        std::optional<nlohmann::json> argument;
        if (b.contains("argument")) argument = b["argument"];
        // Runs after this loop has moved on, so it copies what it needs and refers only to its
        // element of the list. It returns an error text, or an empty one on success.
        r.Defer(b["target"].get<std::string>(), [&binding, named, operation, argument, passes,
                                                 where](GameObject* object) {
            Component* target = nullptr;
            const OpInfo* op = nullptr;
            for (const auto& c : object->components()) {
                const ClassInfo* info = c->classInfo();
                // A class derived from the named one matches too. A component without the
                // operation is passed over, and the first that has it is taken.
                if (!info || (named && !info->IsA(*named))) continue;
                if ((op = info->FindOp(operation))) {
                    target = c.get();
                    break;
                }
            }
            if (!target)
                return named ? fmt::format("{}: {} has no {}", where, object->Path(), named->name)
                             : fmt::format("{}: no component of {} has an operation {}", where,
                                           object->Path(), operation);
            OpArg arg;
            if (argument) {
                if (std::string e = ArgumentFromJson(*argument, *op, arg); !e.empty())
                    return where + ": " + e;
            }
            if (std::string e = CheckBinding(*op, arg, passes); !e.empty()) return where + ": " + e;
            // Written only after the checks have passed, so a binding that fails them keeps an
            // empty target.
            binding.target = target;
            binding.argument = std::move(arg);
            return std::string();
        });
    }
}

void InvokeBinding(const UiBinding& binding, const OpArg& value, const Component& control,
                   const char* eventName) {
    control.world().Guard(&control, eventName, [&] {
        // Dereferenced inside the control's guard, so a missing target ends this call and not the
        // bindings after it.
        Component& target = *binding.target;
        const ClassInfo* info = target.classInfo();
        const OpInfo* op = info ? info->FindOp(binding.operation) : nullptr;
        if (!op)
            throw std::logic_error(
                fmt::format("{} has no operation {}", target.typeName(), binding.operation));
        const bool fixed = binding.argument.index() != 0;
        // What goes wrong inside the operation is the target's own, not the control's.
        target.world().Guard(&target, op->name, [&] {
            // An operation without a parameter gets the binding's empty argument: a slider moved
            // to 0.5 calls it with no value.
            op->invoke(target, fixed || op->param == ParamKind::None ? binding.argument : value);
        });
    });
}

}  // namespace engine
