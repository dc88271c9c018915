#pragma once
// A device event as one play-script line, both ways: what `--record` writes and what a play
// script feeds back. Keys use the script's own `hold` and `release`; the rest are
//
//   mouse move X Y DX DY          the pointer at X, Y (pixels of the 1280x720 headless screen),
//                                 having moved DX, DY (pixels of the window)
//   mouse down|up left|right|middle
//   wheel NOTCHES                 positive turned away from the player
//   pad down|up BUTTON            South, East, West, North, Start, LeftShoulder, DPadUp, ...
//   axis NAME VALUE               LeftX, LeftY, RightX, RightY (-1 to 1), LeftTrigger,
//                                 RightTrigger (0 to 1)
//   touch down|move|up FINGER X Y X and Y in fractions of the screen
//
// Numbers are written with as many digits as a float holds, so a line read back gives the very
// event that was written.

#include <optional>
#include <string>

#include "app/PlayScript.h"
#include "engine/input/InputTypes.h"

namespace app {

std::string FormatInput(const engine::InputEvent& event);
// The event of a line; nullopt with `error` saying what is wrong when it is not one.
std::optional<engine::InputEvent> ParseInput(const ScriptLine& line, std::string& error);

class PlayRunner;
// The `mouse`, `wheel`, `pad`, `axis` and `touch` commands: each feeds its event, taking no time.
void AddInputCommands(PlayRunner& runner);

}  // namespace app
