#pragma once
// Pieces of an episode scene that the game's fixture scenes share: the player with the pause menu's
// component set as the episodes set it, the pause menu with its controls bound, and the content
// prefabs they need. Each is a run of scene objects to splice into a fixture's "objects" list.

#include <initializer_list>

namespace game::test {

// The player tagged "Player" at the origin, carrying Pause (and IntPart when a test adds it).
inline constexpr const char* kPlayerWithPause = R"(
    {"prefab": "player", "name": "Player", "position": [0, 0.05, 0], "components": [
      {"type": "Pause", "canvasPause": "/Pause menu/Menu", "groupPanelBlack": "/Pause menu/Black panel",
       "textSlVol": "/Pause menu/Menu/Panel/Volume label",
       "textSliderSens": "/Pause menu/Menu/Panel/Sensitivity label",
       "sld": "/Pause menu/Menu/Panel/Volume", "sliderSens": "/Pause menu/Menu/Panel/Sensitivity",
       "fpsGO": "/Pause menu/FPS", "toggle": "/Pause menu/Menu/Panel/Frame rate/Toggle"}]})";

inline constexpr const char* kPauseMenu = R"(
    {"prefab": "pause", "name": "Pause menu", "set": {
      "Pause button/Button": {"Button": {"onClick": [{"target": "/Player", "component": "Pause", "operation": "PauseOn"}]}},
      "Menu/Panel/Resume": {"Button": {"onClick": [{"target": "/Player", "component": "Pause", "operation": "PauseOff"}]}},
      "Menu/Panel/Restart": {"Button": {"onClick": [{"target": "/Player", "component": "Pause", "operation": "Replay"}]}},
      "Menu/Panel/Main menu": {"Button": {"onClick": [{"target": "/Player", "component": "Pause", "operation": "MainMenu"}]}},
      "Menu/Panel/Volume": {"Slider": {"onValueChanged": [{"target": "/Player", "component": "Pause", "operation": "VolumeGame"}]}},
      "Menu/Panel/Sensitivity": {"Slider": {"onValueChanged": [{"target": "/Player", "component": "Pause", "operation": "Sensitivity"}]}},
      "Menu/Panel/Frame rate/Toggle": {"Toggle": {"onValueChanged": [{"target": "/Player", "component": "Pause", "operation": "ToggleFPS"}]}}}})";

inline constexpr const char* kFloorAndHud = R"(
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30], "components": [{"type": "BoxCollider"}]},
    {"name": "Lamp", "position": [0, 2.8, 1], "components": [{"type": "Light", "intensity": 6, "range": 10}]},
    {"prefab": "hud", "name": "HUD"})";

inline constexpr std::initializer_list<const char*> kEpisodePrefabs = {
    "player",   "hud",      "pause",       "menu_button", "menu_slider", "key_hint",
    "door",     "note",     "note_page",   "key",         "part",        "table",
    "painting", "gameover", "link_button", "episode_end"};

}  // namespace game::test
