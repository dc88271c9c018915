// What the UI costs a frame: the overlay of a pause menu over the HUD (layout of every object,
// quads, glyph lookups), the hit-test a press makes, and a move of the gamepad selection.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

namespace {

using namespace engine;

// Makes a child of `parent` placed by anchored position and size delta, and returns the object
// itself so that callers can chain `AddComponent` onto the call.
GameObject& Box(World& world, const std::string& name, GameObject& parent, glm::vec2 at,
                glm::vec2 size) {
    GameObject& o = world.CreateObject(name, &parent);
    RectTransform* rt = o.AddComponent<RectTransform>();
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return o;
}

// A HUD with a dialog line and a pause menu of eight buttons and two sliders: about sixty
// objects, as many as the game shows at once.
struct Menu {
    World world{1};
    UiSystem* ui;

    // Builds the whole scene once, outside the timed loops: the UI system first, then a HUD canvas
    // and a pause canvas with a higher sort order.
    Menu() {
        ui = &InstallUi(world, {1920, 1080});
        // The maker ignores the pixels and hands back a fixed handle, so the benchmarks run
        // without a graphics device.
        ui->SetTextureMaker([](int, int, std::span<const std::uint8_t>) {
            return gl::TextureHandle{1, 1};
        });
        GameObject& hud = world.CreateObject("HUD");
        hud.AddComponent<Canvas>();
        Box(world, "Crosshair", hud, {0, 0}, {22, 22}).AddComponent<Image>()->sprite =
            SpriteShape::CrosshairDot;
        GameObject& dialog = Box(world, "Dialog", hud, {0, -400}, {1000, 220});
        dialog.AddComponent<Image>()->sprite = SpriteShape::RoundedRectangle;
        Text* line = world.CreateObject("Text", &dialog).AddComponent<Text>();
        line->text =
            "The cellar door will not open. Something is breathing upstairs, and the "
            "key must be somewhere in the kitchen.";
        line->fontSize = 41;

        GameObject& pause = world.CreateObject("Pause");
        pause.AddComponent<Canvas>()->sortOrder = 10;
        GameObject& panel = Box(world, "Panel", pause, {-560, 0}, {640, 1000});
        panel.AddComponent<Image>()->sprite = SpriteShape::RoundedRectangle;
        // Buttons step down by 92 and are 80 high, which leaves gaps of 12: the first sits at y =
        // 400, the last at 400 - 92 * 7 = -244, and the sliders follow at -360 and -450.
        for (int i = 0; i < 8; ++i) {
            GameObject& b =
                Box(world, "Button" + std::to_string(i), panel, {0, 400 - 92.0f * i}, {560, 80});
            Image* image = b.AddComponent<Image>();
            image->sprite = SpriteShape::RoundedRectangle;
            b.AddComponent<Button>()->targetGraphic = image;
            Text* label = world.CreateObject("Label", &b).AddComponent<Text>();
            label->text = "Menu entry " + std::to_string(i);
            label->fontSize = 38;
            label->alignment = text::HorizontalAlign::Center;
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& s =
                Box(world, "Slider" + std::to_string(i), panel, {0, -360 - 90.0f * i}, {560, 36});
            GameObject& fill = Box(world, "Fill", s, {0, 0}, {0, 0});
            fill.AddComponent<Image>();
            GameObject& handle = Box(world, "Handle", s, {0, 0}, {34, 34});
            handle.AddComponent<Image>()->sprite = SpriteShape::Circle;
            Slider* slider = s.AddComponent<Slider>();
            slider->fillRect = fill.GetComponent<RectTransform>();
            slider->handleRect = handle.GetComponent<RectTransform>();
            slider->SetValue(0.5f);
        }
        // One full step and frame end happen here, so work done only on the first step stays out
        // of the measurements.
        world.Step(1.0 / 60);
        world.EndFrame();
    }
};

// The same overlay is reused and emptied before each build, so quads from earlier iterations do
// not pile up and the counter after the loop tells the size of a single build.
void BM_BuildOverlay(benchmark::State& state) {
    Menu menu;
    gl::Overlay overlay;
    for (auto _ : state) {
        overlay.quads.clear();
        menu.ui->BuildOverlay(overlay, {1920, 1080});
        benchmark::DoNotOptimize(overlay.quads.data());
    }
    state.counters["quads"] = static_cast<double>(overlay.quads.size());
}
BENCHMARK(BM_BuildOverlay);

// Asks about one fixed point in a menu that does not change between iterations; no world step is
// timed along with the query.
void BM_HitTest(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) benchmark::DoNotOptimize(menu.ui->HitTest({400.0f, 300.0f}));
}
BENCHMARK(BM_HitTest);

// The selection carries over from one iteration to the next, so each call starts where the last
// one ended. A false result means there was nowhere to go, and turns the direction round for the
// next call.
void BM_Navigate(benchmark::State& state) {
    Menu menu;
    bool down = true;
    for (auto _ : state) {
        // Down to the bottom, then back up, so every move goes somewhere.
        if (!menu.ui->Navigate(down ? NavDirection::Down : NavDirection::Up)) down = !down;
    }
}
BENCHMARK(BM_Navigate);

}  // namespace

BENCHMARK_MAIN();
