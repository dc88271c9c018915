/*
 * Keeps a value within its range and moves the fill and handle to match. Presses, drags and left
 * or right moves become SetValue calls and end in Set, which fits the value, updates the visuals
 * and only then notifies, so a listener finds the slider already moved.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // An empty range reads as 0, which avoids a division by zero.
    return range == 0.0f ? 0.0f : std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::OnCreate() {
    value_ = Fit(value_);
}

float Slider::Fit(float value) const {
    // std::clamp needs its limits in order, while minValue may be the larger one.
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    const float fitted = Fit(value);
    // Compared after fitting, so dragging on past an end, or within the same whole number,
    // notifies nobody.
    if (fitted == value_) return;
    value_ = fitted;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(*this, value_);
}

void Slider::SetFromPointer(glm::vec2 position) {
    const UiSystem* ui = world().GetSystem<UiSystem>();
    if (!ui) return;
    // The area the handle slides in (or the fill fills) is the track a person aims at.
    const GameObject* area = &gameObject();
    if (RectTransform* handle = handleRect.get(); handle && handle->gameObject().parent())
        area = handle->gameObject().parent();
    else if (RectTransform* fill = fillRect.get(); fill && fill->gameObject().parent())
        area = fill->gameObject().parent();
    const Rect track = ui->ScreenRectOf(*area);
    if (!(track.width() > 0.0f)) return;
    // On a track from x = 100 to 300, a press at 150 gives t = 0.25, which is 12.5 in a range of
    // 10 to 20.
    const float t = std::clamp((position.x - track.min.x) / track.width(), 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

bool Slider::OnMove(NavDirection direction) {
    if (direction != NavDirection::Left && direction != NavDirection::Right) return false;
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value_ + (direction == NavDirection::Right ? step : -step));
    // The move counts as used even at the end of the range, where the value stays put.
    return true;
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

}  // namespace engine
