#pragma once
// An on/off control. Clicking flips it; its graphic (a checkmark) is shown only while it is on,
// and onValueChanged is called with the new state whenever the state really changes, whether a
// person or code changed it.

#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Image;

class Toggle : public Selectable {
  public:
    Ref<Image> graphic{"graphic"};
    UiEvent<bool> onValueChanged{"onValueChanged"};

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  protected:
    // On the first frame, so a checkmark set by code after the toggle was added is in step too.
    void OnStart() override { UpdateGraphic(); }
    void OnClick() override { SetIsOn(!isOn_); }

  private:
    friend void RegisterUiTypes();

    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = false;
};

}  // namespace engine
