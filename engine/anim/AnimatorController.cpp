/*
 * Turns a JSON definition into an AnimatorController whose conditions and transitions refer to
 * parameters and states by index. FromJson reads parameters and states first, because the entry
 * and the transitions are resolved against them by name. A problem found on the way is thrown as a
 * DefinitionError carrying its place in the definition, and FromJson turns that into a null result
 * and a message. Clips stay names here; they are looked up when a scene field binds the
 * controller.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/DefinitionReading.h"

namespace engine {

// The index returned is what AnimatorCondition stores and what Animator uses for its own values,
// so the order of parameters must not change once transitions are read.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

// The word used in definitions; in a transition it is stored as AnimatorTransition::kAnyState,
// which is -1 and so cannot clash with a state's index.
constexpr const char* kAnyState = "any";

// Joins the names for error messages, as in "Closed, Closing, Opening".
std::string StateNames(const AnimatorController& c) {
    std::string list;
    for (const AnimatorState& s : c.states) list += (list.empty() ? "" : ", ") + s.name;
    return list;
}

// Needs c.states to be complete: a state read later would be reported as unknown.
int ReadStateName(const AnimatorController& c, const nlohmann::json& j, const std::string& where) {
    const std::string name = ReadText(j, where);
    const int state = c.FindState(name);
    if (state < 0)
        throw DefinitionError(where, "no state \"" + name + "\"; the states are " + StateNames(c));
    return state;
}

AnimatorState ReadState(const std::string& name, const nlohmann::json& j,
                        const std::string& where) {
    RequireObject(j, where, "a state");
    AllowOnlyKeys(j, where, "a state", {"clip", "speed", "loop"});
    // Transitions could not name such a state, since ReadTransition takes the word as the wildcard
    // before it looks for states.
    if (name == kAnyState)
        throw DefinitionError(where,
                              "\"any\" stands for every state in transitions; rename the state");
    AnimatorState state;
    state.name = name;
    // A null clip means the same as a missing one: the state holds the pose. An empty name is
    // refused instead of being taken for that.
    if (j.contains("clip") && !j["clip"].is_null()) {
        state.clipName = ReadText(j["clip"], Member(where, "clip"));
        if (state.clipName.empty())
            throw DefinitionError(Member(where, "clip"),
                                  "give the name of an AnimationClip, or leave it out");
    }
    if (j.contains("speed")) {
        const double speed = ReadNumber(j["speed"], Member(where, "speed"));
        // Written as a negated comparison so that NaN, which fails every comparison, is refused as
        // well. Zero is allowed and keeps the clip at its start.
        if (!(speed >= 0) || !std::isfinite(speed))
            throw DefinitionError(Member(where, "speed"),
                                  "give 0 or more (1 plays the clip as made)");
        state.speed = static_cast<float>(speed);
    }
    // Left unset when absent, which Animator::Enter tells apart from false: unset follows the
    // clip's wrap mode, false clamps even a looping clip.
    if (j.contains("loop")) state.loop = ReadBool(j["loop"], Member(where, "loop"));
    return state;
}

AnimatorTransition ReadTransition(const AnimatorController& c, const nlohmann::json& j,
                                  const std::string& where) {
    RequireObject(j, where, "a transition");
    AllowOnlyKeys(j, where, "a transition", {"from", "to", "conditions", "fade", "afterClipEnds"});
    AnimatorTransition t;
    if (!j.contains("from"))
        throw DefinitionError(Member(where, "from"),
                              "missing; give a state, or \"any\" for every state");
    // For "any" nothing is assigned, as from already starts out as kAnyState.
    if (j["from"] != kAnyState) t.from = ReadStateName(c, j["from"], Member(where, "from"));
    if (!j.contains("to"))
        throw DefinitionError(Member(where, "to"), "missing; give the state to go to");
    t.to = ReadStateName(c, j["to"], Member(where, "to"));
    // A wildcard passes this check whatever its target, because to is 0 or more; Animator skips it
    // while that target is the current state.
    if (t.from == t.to)
        throw DefinitionError(where,
                              "a transition from a state to itself never fires; remove it or "
                              "give another \"to\"");
    if (j.contains("conditions")) {
        const std::string at = Member(where, "conditions");
        const nlohmann::json& conditions = j["conditions"];
        RequireObject(conditions, at, "conditions {parameter: true or false}");
        // Every condition listed must hold for the transition to fire. With none listed, it may
        // fire the first time it is looked at, or once the clip has ended if afterClipEnds is set.
        for (const auto& [name, value] : conditions.items()) {
            const int parameter = c.FindParameter(name);
            if (parameter < 0)
                throw DefinitionError(Member(at, name),
                                      "no such parameter; add it to \"parameters\"");
            t.conditions.push_back({parameter, ReadBool(value, Member(at, name))});
        }
    }
    if (j.contains("fade")) {
        const double fade = ReadNumber(j["fade"], Member(where, "fade"));
        if (!(fade >= 0) || !std::isfinite(fade))
            throw DefinitionError(Member(where, "fade"),
                                  "give the cross-fade in seconds, 0 or more");
        t.fade = static_cast<float>(fade);
    }
    if (j.contains("afterClipEnds"))
        t.afterClipEnds = ReadBool(j["afterClipEnds"], Member(where, "afterClipEnds"));
    return t;
}

}  // namespace

// Builds the controller locally and returns it only when complete, so a definition that fails
// halfway leaves nothing behind but the message. On success error is not touched.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& definition,
                                                                 std::string& error) {
    try {
        RequireObject(definition, "", "a controller");
        AllowOnlyKeys(definition, "", "a controller",
                      {"parameters", "entry", "states", "transitions"});
        auto c = std::make_shared<AnimatorController>();
        if (definition.contains("parameters")) {
            const nlohmann::json& parameters = definition["parameters"];
            RequireObject(parameters, "parameters", "parameters {name: default}");
            // nlohmann::json iterates object keys in sorted order, so indices follow the names and
            // not the file.
            for (const auto& [name, value] : parameters.items())
                c->parameters.push_back({name, ReadBool(value, Member("parameters", name))});
        }
        if (!definition.contains("states"))
            throw DefinitionError("states", "missing; give {name: {\"clip\": ...}}");
        const nlohmann::json& states = definition["states"];
        RequireObject(states, "states", "states {name: state}");
        // The entry must be the index of a real state, which an empty list could not provide.
        if (states.empty())
            throw DefinitionError("states", "a controller needs at least one state");
        // Sorted by name too: the states Closed, Opening and Closing get the indices 0, 2 and 1.
        for (const auto& [name, state] : states.items())
            c->states.push_back(ReadState(name, state, Member("states", name)));
        if (!definition.contains("entry"))
            throw DefinitionError("entry",
                                  "missing; give the state to start in, one of " + StateNames(*c));
        c->entry = ReadStateName(*c, definition["entry"], "entry");
        if (definition.contains("transitions")) {
            const nlohmann::json& transitions = definition["transitions"];
            RequireList(transitions, "transitions", "transitions");
            // A JSON list keeps its order, and that order matters: among transitions that may
            // fire, Animator takes the first.
            for (std::size_t i = 0; i < transitions.size(); ++i)
                c->transitions.push_back(
                    ReadTransition(*c, transitions[i], Element("transitions", i)));
        }
        return c;
    } catch (const DefinitionError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
