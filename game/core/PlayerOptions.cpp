/*
 * Reads the player's options from the saved values and turns whatever is stored there into a
 * usable setting. Reads and writes go through Store, so a world without platform services yields
 * defaults and ignores saves instead of throwing as Services does.
 */
#include "game/core/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/services/PlatformServices.h"

namespace game::options {

namespace {

engine::services::SavedValues* Store(engine::World& world) {
    auto* services = world.GetSystem<engine::services::PlatformServices>();
    return services ? &services->saved() : nullptr;
}

// The number under `key` when it is one of `choices`, else the first of them.
template <std::size_t N>
float Choice(engine::World& world, std::string_view key, const std::array<float, N>& choices) {
    auto* store = Store(world);
    if (!store || !store->HasKey(key)) return choices[0];
    // NaN equals nothing, itself included, so if this default comes back it matches no choice and
    // the first one is used.
    const float value = store->LoadFloat(key, std::numeric_limits<float>::quiet_NaN());
    return std::find(choices.begin(), choices.end(), value) != choices.end() ? value : choices[0];
}

// A value outside the range is replaced by the fallback, not clamped to the nearer limit.
float InRange(engine::World& world, std::string_view key, float low, float high, float fallback) {
    auto* store = Store(world);
    if (!store || !store->HasKey(key)) return fallback;
    const float value = store->LoadFloat(key, std::numeric_limits<float>::quiet_NaN());
    // Both limits are themselves allowed.
    return std::isfinite(value) && value >= low && value <= high ? value : fallback;
}

}  // namespace

std::string SavedText(engine::World& world, std::string_view key) {
    auto* store = Store(world);
    return store && store->HasKey(key) ? store->LoadText(key) : std::string();
}

void SaveText(engine::World& world, std::string_view key, std::string_view value) {
    if (auto* store = Store(world)) store->SaveText(key, value);
}

void SaveFloat(engine::World& world, std::string_view key, float value) {
    if (auto* store = Store(world)) store->SaveFloat(key, value);
}

bool Captions(engine::World& world) {
    // Anything but exactly "on", a missing entry included, counts as off.
    return SavedText(world, kCaptions) == "on";
}

bool ReducedFlashes(engine::World& world) {
    return SavedText(world, kReducedFlashes) == "reduced";
}

float ScreamLoudness(engine::World& world) {
    // A saved loudness below the minimum therefore becomes 1, full loudness, not the minimum.
    return InRange(world, kScreamLoudness, kMinScreamLoudness, 1.0f, 1.0f);
}

float ReactionSeconds(engine::World& world) {
    return Choice(world, kReaction, kReactionChoices);
}

bool EyesToggle(engine::World& world) {
    return SavedText(world, kEyesMode) == "toggle";
}

float FieldOfView(engine::World& world) {
    // The fallback of 0 is returned when no usable angle is saved, so callers must be ready for
    // it.
    return InRange(world, kFieldOfView, kMinFieldOfView, kMaxFieldOfView, 0.0f);
}

bool InvertLook(engine::World& world) {
    return SavedText(world, kInvertLook) == "on";
}

float SubtitleScale(engine::World& world) {
    return Choice(world, kSubtitleSize, kSubtitleChoices);
}

}  // namespace game::options
