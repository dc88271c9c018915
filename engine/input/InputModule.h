#pragma once
// The input module's entry: the touch controls for scene files, and the input system for a world.
//
//     RegisterInputTypes();
//     InputSystem& input = InstallInput(world);
//     while (SDL_PollEvent(&e)) if (auto in = FromSdlEvent(e)) input.Feed(*in);   // SdlInput.h

namespace engine {

class InputSystem;
class World;

// TouchStick, TouchLookArea, TouchButton, their fields and the InputAction names. Safe to call
// more than once.
void RegisterInputTypes();

InputSystem& InstallInput(World& world);

}  // namespace engine
