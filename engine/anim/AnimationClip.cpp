/*
 * Turns the JSON definition of a clip into an `AnimationClip`, or into one message saying where
 * the definition is wrong. The readers pass a path such as the track and key index down with them
 * and throw `DefinitionError` at the first problem; `FromJson` catches it, so a half-read clip
 * never reaches the caller. The length is read before anything else because every key and event
 * time is checked against it.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/anim/DefinitionReading.h"

namespace engine {

// Finds the first event strictly later than the new one and inserts before it, which relies on the
// list being sorted already. With events at 0, 0.5 and 1, another at 0.5 goes to index 2, behind
// its equal.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

namespace {

// Tries the names in turn and collects the rejected ones, so when none fits the message can list
// every accepted name. A value that is not a string matches nothing and ends in the same error.
template <class E>
E ReadName(const nlohmann::json& j, const std::string& where,
           std::initializer_list<std::pair<const char*, E>> names) {
    std::string list;
    for (const auto& [n, v] : names) {
        if (j.is_string() && j.get<std::string>() == n) return v;
        list += (list.empty() ? "" : ", ") + std::string(n);
    }
    throw DefinitionError(where, "expected one of " + list + ", got " + JsonKindName(j));
}

// Both sides of the upper check are floats. For a length of 0.7 the stored float is slightly below
// the double 0.7, so comparing the double would refuse a key at exactly 0.7.
float ReadTime(const nlohmann::json& j, const std::string& where, float length) {
    const double t = ReadNumber(j, where);
    // The length is kept as a float: a key written at the very end must still count as inside.
    if (t < 0 || static_cast<float>(t) > length)
        throw DefinitionError(
            where, fmt::format("{} s is outside the clip; times run from 0 to its length, {} s", t,
                               length));
    return static_cast<float>(t);
}

AnimationTrack ReadTrack(const nlohmann::json& j, const std::string& where, float length) {
    RequireObject(j, where, "a track");
    AllowOnlyKeys(j, where, "a track", {"path", "property", "interpolation", "keys"});
    // Each optional or required key is tested with `contains` first, because `operator[]` on a
    // const JSON object must not be given a missing key. Without a path the track gets an empty
    // one.
    const std::string path =
        j.contains("path") ? ReadText(j["path"], Member(where, "path")) : std::string();
    if (!j.contains("property"))
        throw DefinitionError(Member(where, "property"),
                              "missing; give position, rotation or scale");
    const AnimatedProperty property =
        ReadName<AnimatedProperty>(j["property"], Member(where, "property"),
                                   {{"position", AnimatedProperty::LocalPosition},
                                    {"rotation", AnimatedProperty::LocalRotation},
                                    {"scale", AnimatedProperty::LocalScale}});
    const Interpolation interpolation =
        j.contains("interpolation")
            ? ReadName<Interpolation>(
                  j["interpolation"], Member(where, "interpolation"),
                  {{"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}})
            : Interpolation::Linear;
    AnimationTrack track(path, property, interpolation);

    const std::string keysAt = Member(where, "keys");
    if (!j.contains("keys")) throw DefinitionError(keysAt, "missing; give [[time, value], ...]");
    const nlohmann::json& keys = j["keys"];
    RequireList(keys, keysAt, "[time, value] keys");
    // A track that is read successfully therefore has at least one key.
    if (keys.empty()) throw DefinitionError(keysAt, "a track needs at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = Element(keysAt, i);
        if (!keys[i].is_array() || keys[i].size() != 2)
            throw DefinitionError(at, "expected [time, value], got " + JsonKindName(keys[i]));
        // Times are compared after rounding to float, so two keys that differ only beyond float
        // precision are refused as well. Keys at 0, 0.5 and 0.5 fail at index 2. The first key may
        // lie anywhere inside the clip.
        const float time = ReadTime(keys[i][0], at, length);
        if (i > 0 && time <= track.keyTime(i - 1))
            throw DefinitionError(at, fmt::format("key times must increase; {} s comes after {} s",
                                                  time, track.keyTime(i - 1)));
        track.AddKey(time, ReadVector3(keys[i][1], at, property == AnimatedProperty::LocalScale));
    }
    return track;
}

AnimationEvent ReadEvent(const nlohmann::json& j, const std::string& where, float length) {
    RequireObject(j, where, "an event");
    AllowOnlyKeys(j, where, "an event", {"time", "operation", "argument"});
    AnimationEvent event;
    if (!j.contains("time"))
        throw DefinitionError(Member(where, "time"), "missing; give the time in seconds");
    event.time = ReadTime(j["time"], Member(where, "time"), length);
    if (!j.contains("operation"))
        throw DefinitionError(Member(where, "operation"),
                              "missing; give the name of the operation to call");
    event.operation = ReadText(j["operation"], Member(where, "operation"));
    // An empty name is treated like a missing one.
    if (event.operation.empty())
        throw DefinitionError(Member(where, "operation"), "give the name of the operation to call");
    // Without an argument the event keeps the variant's empty state. Whole and fractional numbers
    // are both stored as double; whether an operation needs a whole number is settled only when
    // the event is matched to it. True, false and null are refused.
    if (j.contains("argument")) {
        const nlohmann::json& a = j["argument"];
        if (a.is_number())
            event.argument = a.get<double>();
        else if (a.is_string())
            event.argument = a.get<std::string>();
        else
            throw DefinitionError(
                Member(where, "argument"),
                "expected a number, a text or the name of an asset, got " + JsonKindName(a));
    }
    return event;
}

}  // namespace

// Writes `error` only on failure, and leaves the clip's `name` unset because the definition does
// not contain it. Only `DefinitionError` becomes a null result; other exceptions pass through to
// the caller.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& definition,
                                                       std::string& error) {
    try {
        RequireObject(definition, "", "a clip");
        AllowOnlyKeys(definition, "", "a clip", {"length", "wrap", "tracks", "events"});
        auto clip = std::make_shared<AnimationClip>();
        if (!definition.contains("length"))
            throw DefinitionError("length", "missing; give the clip's length in seconds");
        const double length = ReadNumber(definition["length"], "length");
        // The negated comparison also catches NaN, for which every ordering test is false.
        if (!(length > 0) || !std::isfinite(length))
            throw DefinitionError("length", "give the clip's length in seconds, more than 0");
        clip->length = static_cast<float>(length);
        if (definition.contains("wrap"))
            clip->wrap = ReadName<WrapMode>(
                definition["wrap"], "wrap",
                {{"once", WrapMode::Once}, {"loop", WrapMode::Loop}, {"clamp", WrapMode::Clamp}});
        // Tracks and events are both optional, so a clip with nothing but a length is valid.
        if (definition.contains("tracks")) {
            const nlohmann::json& tracks = definition["tracks"];
            RequireList(tracks, "tracks", "tracks");
            for (std::size_t i = 0; i < tracks.size(); ++i)
                clip->tracks.push_back(ReadTrack(tracks[i], Element("tracks", i), clip->length));
        }
        if (definition.contains("events")) {
            const nlohmann::json& events = definition["events"];
            RequireList(events, "events", "events");
            // Unlike keys, events may be written in any order, since `AddEvent` sorts them in.
            for (std::size_t i = 0; i < events.size(); ++i)
                clip->AddEvent(ReadEvent(events[i], Element("events", i), clip->length));
        }
        return clip;
    } catch (const DefinitionError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace engine
