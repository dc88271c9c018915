#pragma once
// The options a player sets beyond the pause menu's three, each under its own key of the
// saved-value store. A key never saved, or holding something out of range, reads as the default,
// and every default is the game as it was built: no captions, full flashes, the scream at full
// loudness, 3 s to shut the eyes, eyes shut while the control is held, the scene's field of view,
// look not inverted, subtitles at their size. A world without the platform services (a bare test)
// reads the defaults.
//
// Bindings are kept as key and button names ("bind.interact" = "F", "pad.interact" = "West") and
// applied to the input system by Options::ApplyBindings.

#include <array>
#include <string_view>

#include "engine/core/World.h"

namespace game::options {

inline constexpr std::string_view kCaptions = "captions";         // "on" / "off"
inline constexpr std::string_view kReducedFlashes = "flashes";    // "reduced" / "full"
inline constexpr std::string_view kScreamLoudness = "screamvol";  // 0.1 to 1
inline constexpr std::string_view kReaction = "reaction";         // 3, 4 or 5 seconds
inline constexpr std::string_view kEyesMode = "eyesmode";         // "hold" / "toggle"
inline constexpr std::string_view kFieldOfView = "fov";           // 50 to 90 degrees
inline constexpr std::string_view kInvertLook = "invert";         // "on" / "off"
inline constexpr std::string_view kSubtitleSize = "subsize";      // 1, 1.25 or 1.5

inline constexpr float kDefaultReaction = 3.0f;
inline constexpr std::array<float, 3> kReactionChoices{3.0f, 4.0f, 5.0f};
inline constexpr std::array<float, 3> kSubtitleChoices{1.0f, 1.25f, 1.5f};
inline constexpr float kMinScreamLoudness = 0.1f;
inline constexpr float kMinFieldOfView = 50.0f;
inline constexpr float kMaxFieldOfView = 90.0f;

bool Captions(engine::World& world);
bool ReducedFlashes(engine::World& world);
// The most the screamer's voice may have, 0.1 to 1 of its own volume.
float ScreamLoudness(engine::World& world);
// Seconds the player has to shut the eyes once she shows.
float ReactionSeconds(engine::World& world);
bool EyesToggle(engine::World& world);
// 0 when the player keeps the scene's own.
float FieldOfView(engine::World& world);
bool InvertLook(engine::World& world);
float SubtitleScale(engine::World& world);

// The saved text under `key`, "" when there is none (or no store).
std::string SavedText(engine::World& world, std::string_view key);
void SaveText(engine::World& world, std::string_view key, std::string_view value);
void SaveFloat(engine::World& world, std::string_view key, float value);

}  // namespace game::options
