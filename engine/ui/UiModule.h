#pragma once
// The UI module's entry: the component classes for scene files, and the UI system for a world.
//
//     RegisterUiTypes();
//     UiSystem& ui = InstallUi(world, textSystem, {1920, 1080});
//     ui.SetTextureMaker([&renderer](int w, int h, std::span<const std::uint8_t> rgba) {
//         return renderer.CreateTexture(w, h, rgba);
//     });
//     ...every frame: ui.BuildOverlay(frame.overlay, targetSize);

#include <glm/glm.hpp>

#include "engine/ui/UiSystem.h"

namespace engine::text {
class TextSystem;
}

namespace engine {

class World;

// Canvas, RectTransform, Image, Text, CanvasGroup, Button, Slider, Toggle (and Selectable, their
// base), their fields, operations and enumerations. Safe to call more than once.
void RegisterUiTypes();

// With the text system to use; it must outlive the world.
UiSystem& InstallUi(World& world, text::TextSystem& text, glm::ivec2 screenSize);
// With a text system of its own.
UiSystem& InstallUi(World& world, glm::ivec2 screenSize);

}  // namespace engine
