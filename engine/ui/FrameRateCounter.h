#pragma once
// Writes the frames drawn per second of real time into the Text on its object, as "60 FPS". The
// count is taken over `interval` seconds so the figure can be read, and it runs on unscaled time,
// so a paused game still shows how fast it draws. Until the first interval has passed the label
// shows the rate of the frames seen so far.

#include "engine/core/Component.h"

namespace engine {

class FrameRateCounter : public Component {
  public:
    float interval = 0.5f;

    // Frames per second over the last full interval (or the frames so far, before the first).
    int framesPerSecond() const { return shown_; }

  protected:
    void OnEnable() override;
    void OnUpdate() override;

  private:
    double elapsed_ = 0.0;
    int frames_ = 0;
    int shown_ = 0;
    bool measured_ = false;
};

}  // namespace engine
