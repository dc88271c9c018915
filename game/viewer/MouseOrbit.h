#pragma once
// A camera that orbits a target: dragging the pointer (the mouse, or one finger on a phone) turns
// it round the target and up and down within limits, and a flick keeps it turning for a moment
// after the pointer lets go; the wheel moves it nearer or further within limits. A press and
// release on the same point that lands on the target plays the target's clip forward, the next
// one backward, and so on in turn.
//
// It runs on real time, so a paused game still lets the player look. Presses on the interface
// never reach it.

#include <cstdint>
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class MouseOrbit : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target{"target"};
    // The point orbited, from the target's origin (a figure's chest rather than its feet).
    glm::vec3 targetOffset{0.0f};
    float distance = 4.0f;
    float distanceMin = 1.5f;
    float distanceMax = 8.0f;
    // Metres nearer per notch of the wheel turned away from the player.
    float zoomStep = 0.5f;
    // Degrees turned per pixel dragged, round the target and up and down.
    float xSpeed = 0.3f;
    float ySpeed = 0.3f;
    // How far the camera may go below and above the target, in degrees of pitch.
    float yMinLimit = -10.0f;
    float yMaxLimit = 70.0f;
    // How fast a flick dies away: the turning speed falls by e each 1 / smoothTime seconds.
    float smoothTime = 4.0f;
    // The target's clip; empty plays its clip player's default clip.
    std::string clip;
    // How far a press may move, in pixels, and still count as staying on its point: no hand holds
    // a mouse perfectly still.
    float clickTolerance = 4.0f;

    // Degrees of yaw and pitch the camera sits at, and degrees per second it still turns.
    float rotationYAxis = 0.0f;
    float rotationXAxis = 0.0f;
    glm::vec2 velocity{0.0f};
    // Whether the next click plays the clip forward.
    bool forward = true;

    // Plays the clip the next way round.
    void ToggleClip();

    static void Register(engine::TypeRegistry& registry);

  protected:
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    struct Finger {
        glm::vec2 start;
        glm::vec2 position;
    };

    // Pixels dragged this frame by the mouse or the first finger down; clicks at once.
    glm::vec2 PointerDrag();
    void Click(glm::vec2 screenPoint);
    bool HitsTarget(glm::vec2 screenPoint);
    void Place();

    bool pressed_ = false;
    glm::vec2 pressPosition_{0.0f};
    std::map<std::int64_t, Finger> fingers_;
};

}  // namespace game
