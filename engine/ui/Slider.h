#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Its value is always clamped to
// the range, and rounded when it takes whole numbers only. It keeps its fill rectangle (anchored
// from the left edge to the value) and its handle (anchored at the value) in step, and calls
// onValueChanged with the new value whenever the value really changes, whether a person or code
// changed it. A press on it jumps to the pressed point; left and right move it a step (one for
// whole numbers, a tenth of the range otherwise).

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect{"fillRect"};
    Ref<RectTransform> handleRect{"handleRect"};
    UiEvent<float> onValueChanged{"onValueChanged"};

    float value() const { return value_; }
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    // Not-a-number is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }

  protected:
    void OnCreate() override;
    // On the first frame, so a fill and handle set by code after the slider was added follow.
    void OnStart() override { UpdateVisuals(); }
    void OnPointerDown(glm::vec2 position) override { SetFromPointer(position); }
    void OnPointerDrag(glm::vec2 position) override { SetFromPointer(position); }
    bool OnMove(NavDirection direction) override;

  private:
    friend void RegisterUiTypes();

    float Fit(float value) const;
    void Set(float value, bool notify);
    void SetFromPointer(glm::vec2 position);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace engine
