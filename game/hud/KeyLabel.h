#pragma once
// The name of the key or pad button that does an action, as a prompt shows it to the player: of
// the device used last ("E", "Esc", "A", "Start"), in the interface language where keyboards
// print a word ("Échap"). Nothing on a touch screen, where the player presses the control itself.

#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/input/InputTypes.h"

namespace game {

std::string KeyLabel(engine::World& world, engine::InputAction action);

// The terms KeyLabel looks up, for the components that declare what they use.
inline constexpr std::string_view kKeyTerms[] = {"key_esc", "key_space", "key_shift"};

}  // namespace game
