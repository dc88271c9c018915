/*
 * Loads the saved brightness when the episode starts, takes new values from the slider, and puts
 * the result on screen. OnStart and SetBrightness both set value_ and then call Apply, which hands
 * it to the scene's RenderSettings and redraws the two marks and the label from it. Apply never
 * saves; its callers write the store where that is needed.
 */
#include "game/flow/Brightness.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/ToneMap.h"
#include "game/core/Platform.h"

namespace game {

void Brightness::Register(engine::TypeRegistry& r) {
    r.Class<Brightness>("Brightness")
        .Field("slider", &Brightness::slider)
        .Field("label", &Brightness::label)
        .Field("dimMark", &Brightness::dimMark)
        .Field("clearMark", &Brightness::clearMark)
        .Op("SetBrightness", &Brightness::SetBrightness)
        .UsesTerm("brightness");
}

void Brightness::OnStart() {
    auto& saved = Services(world()).saved();
    value_ = kDefault;
    if (saved.HasKey("brightness")) {
        // Not-a-number is the fallback, so a saved value that cannot be loaded as a float fails
        // the test below like one out of range.
        const float v = saved.LoadFloat("brightness", std::numeric_limits<float>::quiet_NaN());
        if (std::isfinite(v) && v >= kLowest && v <= kHighest) {
            value_ = v;
        } else {
            engine::LogWarning(
                "The saved setting \"brightness\" is damaged (it should be a number from {} to "
                "{}); using {} instead and saving that over it.",
                kLowest, kHighest, kDefault);
            saved.SaveFloat("brightness", kDefault);
        }
    }
    // Quietly: moving the slider here is no change of the setting to save.
    slider->SetValueWithoutNotify(value_);
    Apply();
}

void Brightness::SetBrightness(float value) {
    if (!std::isfinite(value)) return;
    value_ = std::clamp(value, kLowest, kHighest);
    Services(world()).saved().SaveFloat("brightness", value_);
    Apply();
}

void Brightness::Apply() {
    float exposure = 1.0f;
    if (auto* settings = world().FindFirst<engine::RenderSettings>()) {
        settings->brightness = value_;
        // The scene's exposure is read but not written, so repeated calls do not compound. At
        // exposure 1.2 and value 1.5 the marks are drawn at 1.8 and the label reads 150%.
        exposure = settings->exposure;
    }
    exposure *= value_;
    for (auto [mark, light] : {std::pair{dimMark.get(), kDimMark}, {clearMark.get(), kClearMark}}) {
        if (!mark) continue;
        const float shown = engine::gl::ToneMap(glm::vec3(light), exposure).x;
        mark->color = {shown, shown, shown, 1.0f};
    }
    label->SetText(fmt::format("{}: {}%", Tr(world(), "brightness"), std::lround(value_ * 100.0f)));
}

}  // namespace game
