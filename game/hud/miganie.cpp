#include "game/hud/miganie.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace game {

void miganie::Register(engine::TypeRegistry& r) {
    r.Class<miganie>("miganie").Field("color", &miganie::color);
}

void miganie::OnCreate() {
    cg = GetComponent<engine::CanvasGroup>();
    text = GetComponent<engine::Text>();
}

// On the first activation both the enable and the first frame start a blink; they run side by
// side on the same curve, and the later colour pick stays.
void miganie::OnEnable() {
    StartSequence(ColorMiganie());
}
void miganie::OnStart() {
    StartSequence(ColorMiganie());
}

engine::Sequence miganie::ColorMiganie() {
    float i = 1.0f;
    cg->alpha = i;
    co_await engine::Wait(0.01);
    i -= 0.01f;
    while (i > 0.0f) {
        cg->alpha = i;
        co_await engine::Wait(0.01);
        i -= 0.01f;
    }
    text->color = color.at(
        static_cast<std::size_t>(world().random().Range(0, static_cast<int>(color.size()))));
    i = 0.0f;
    cg->alpha = i;
    co_await engine::Wait(0.01);
    i += 0.01f;
    while (i < 1.0f) {
        cg->alpha = i;
        co_await engine::Wait(0.01);
        i += 0.01f;
    }
    StartSequence(&miganie::ColorMiganie);
}

}  // namespace game
