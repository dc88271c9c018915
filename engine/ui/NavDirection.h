#pragma once

namespace engine {

// A gamepad's stick or pad, or the arrow keys, moving the selection on screen.
enum class NavDirection { Up, Down, Left, Right };

}  // namespace engine
