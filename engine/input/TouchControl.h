#pragma once
// An on-screen control that touches drive, placed by the scene on the game's canvas: its area is
// its object's rectangle (a RectTransform under a Canvas), so it keeps its place on any screen,
// and an Image on the same object draws it. A touch belongs to the control it went down on, the
// one enabled last where they overlap, until it lifts. Controls on a canvas that is switched off
// take no touches. The input system reads them as it latches a frame.

#include "engine/core/Component.h"

namespace engine {

class TouchControl : public Component {
  public:
    // Whether a touch is on it now.
    bool held() const { return held_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class InputSystem;
    bool held_ = false;
};

}  // namespace engine
