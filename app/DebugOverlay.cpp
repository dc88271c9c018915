/*
 * Writes the state of the running game as lines of text and keeps them in a panel that F3 toggles.
 * OnLateFrame drives it: it handles the key, has Show build the objects when they are absent, and
 * puts fresh text from Describe into the label at intervals. Describe is static and only reads the
 * world, so it works without a panel. Frame profiling is switched together with the panel.
 */
#include "app/DebugOverlay.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ambience/rain.h"
#include "game/ambience/rainAI.h"
#include "game/flow/ElapsedTime.h"
#include "game/interactables/Doors.h"
#include "game/interactables/FenceDoorOpen.h"
#include "game/pursuer/ScrimAI.h"
#include "game/pursuer/ScrimAI2.h"
#include "game/pursuer/Vidno.h"

namespace app {

namespace {

// Text is rewritten this often, so that it can be read and costs little.
constexpr long kRefreshFrames = 10;
// Holds for game::Doors alone; the fence gates are listed after them without a limit.
constexpr int kMaxDoors = 12;
// Room round the text inside the panel, in canvas units.
constexpr float kPanelPadding = 24.0f;

std::string Point(glm::vec3 p) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
}

const char* YesNo(bool b) {
    return b ? "yes" : "no";
}

}  // namespace

// Builds the whole text anew at each call, in a fixed order of sections, so a fact keeps roughly
// the same place between refreshes.
std::string DebugOverlay::Describe(engine::World& world) {
    std::string out =
        fmt::format("frame {}  game time {:.2f} s  time scale {}\n", world.time().frameCount,
                    world.time().time, world.time().timeScale);
    // A scene without a stopwatch simply has no such line.
    if (auto* stopwatch = world.FindFirst<game::ElapsedTime>())
        out += fmt::format("stopwatch {}\n", stopwatch->GetElapsedTime());

    out += "\nghost\n";
    for (auto* attacks : world.FindAll<game::ScrimAI2>(true)) {
        if (!attacks->IsActiveAndEnabled()) {
            out += "  attacks: off\n";
            continue;
        }
        out += fmt::format(
            "  attacks: next in {:.1f} s, attack {}, {:.1f} s to shut the eyes, game over {}\n",
            attacks->timer, YesNo(attacks->scrimActive), attacks->timerGameOver,
            YesNo(attacks->gameOver));
    }
    for (auto* chase : world.FindAll<game::ScrimAI>(true)) {
        const engine::NavMeshAgent* agent = chase->agent.get();
        // A chase without an agent is reported as off too, because the line below reads the path
        // and destination through that pointer.
        if (!chase->IsActiveAndEnabled() || !agent) {
            out += "  chase: off\n";
            continue;
        }
        out +=
            fmt::format("  chase at {}: {} to {}, {:.1f} m left\n",
                        Point(chase->transform().position()), agent->HasPath() ? "path" : "no path",
                        Point(agent->destination()), agent->remainingDistance());
    }

    out += "\ndoors\n";
    int doors = 0;
    for (auto* door : world.FindAll<game::Doors>()) {
        // The count goes up before the test, so the twelfth door is printed and the thirteenth
        // ends the loop.
        if (++doors > kMaxDoors) break;
        out += fmt::format("  {}: {}{}\n", door->gameObject().name(), door->open ? "open" : "shut",
                           door->locked ? ", locked" : "");
    }
    for (auto* gate : world.FindAll<game::FenceDoorOpen>())
        out += fmt::format("  {}: {}\n", gate->gameObject().name(), gate->open ? "open" : "shut");

    out += fmt::format("\nflags  in the house {}  in the kitchen {}  she glides {}\n",
                       YesNo(game::rain::InHouse), YesNo(game::rainAI::inKitchen),
                       YesNo(game::Vidno::vidnoo));

    // This is a copy, so sorting it leaves the world's own profile in its order. The total is
    // summed over all slices, so it can be more than the eight printed lines add up to.
    auto profile = world.frameProfile();
    double total = 0.0;
    for (const auto& slice : profile) total += slice.seconds;
    std::sort(profile.begin(), profile.end(),
              [](const auto& a, const auto& b) { return a.seconds > b.seconds; });
    out += fmt::format("\nlast frame {:.2f} ms of logic\n", total * 1000.0);
    for (std::size_t i = 0; i < profile.size() && i < 8; ++i) {
        std::string name = profile[i].name;
        // Cuts the name after its last "::", so "game::Doors" is shown as "Doors". A name without
        // colons stays whole.
        if (const auto colons = name.rfind("::"); colons != std::string::npos)
            name = name.substr(colons + 2);
        out += fmt::format("  {:.3f} ms  {}\n", profile[i].seconds * 1000.0, name);
    }
    return out;
}

// Builds canvas, panel and label as parent and child, so hiding or losing the canvas takes the
// others with it. The label has no text yet and the panel no height; OnLateFrame supplies both.
void DebugOverlay::Show(engine::World& world) {
    engine::GameObject& root = world.CreateObject("Debug overlay");
    root.AddComponent<engine::Canvas>()->sortOrder = 90;
    root.AddComponent<engine::RectTransform>();
    engine::GameObject& panel = world.CreateObject("Panel", &root);
    auto* rect = panel.AddComponent<engine::RectTransform>();
    // Anchors and pivot share the top left corner, so the panel grows downwards when its height
    // changes.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 1.0f};
    rect->anchoredPosition = {24.0f, -110.0f};
    rect->sizeDelta = {1000.0f, 0.0f};
    panel.AddComponent<engine::Image>()->color = {0.0f, 0.0f, 0.0f, 0.72f};
    engine::GameObject& label = world.CreateObject("Text", &panel);
    auto* labelRect = label.AddComponent<engine::RectTransform>();
    labelRect->anchorMin = {0.0f, 0.0f};
    labelRect->anchorMax = {1.0f, 1.0f};
    // The label is stretched over the panel, so its size is given as a difference: 1000 - 32 = 968
    // wide. The height taken off here is what OnLateFrame adds: text 480 high makes a panel of 504
    // and a label of 480 again.
    labelRect->sizeDelta = {-32.0f, -kPanelPadding};
    auto* text = label.AddComponent<engine::Text>();
    text->fontSize = 24.0f;
    text->color = {0.62f, 0.9f, 0.63f, 1.0f};
    text->wrap = false;
    canvas_ = &root;
    panel_ = &panel;
    text_ = text;
}

void DebugOverlay::OnLateFrame(engine::World& world) {
    auto* input = world.GetSystem<engine::InputSystem>();
    if (input && input->WasKeyPressed(engine::Key::F3)) {
        shown_ = !shown_;
        world.SetProfiling(shown_);
        // The canvas is absent before the first showing and after a scene change; Show then makes
        // it further down.
        if (canvas_) canvas_->SetActive(shown_);
        // Starting again from 0 makes the refresh test below pass at once, so the text is current
        // in the frame the key was pressed.
        frame_ = 0;
    }
    if (!shown_) return;
    // A scene change took it away with the rest of the scene.
    if (!canvas_ || !text_) Show(world);
    // The count is tested before it goes up: 0 refreshes, 1 to 9 return here, 10 refreshes again.
    if (frame_++ % kRefreshFrames != 0) return;
    text_->SetText(Describe(world));
    // The panel grows with what it lists: a scene with many doors or systems stays inside it.
    if (auto* rect = panel_ ? panel_->GetComponent<engine::RectTransform>() : nullptr)
        rect->sizeDelta.y = text_->PreferredHeight() + kPanelPadding;
}

}  // namespace app
