/*
 * Turns a camera round a target from mouse, touch and wheel input. In each late update PointerDrag
 * refreshes the press state and returns the pixels moved, OnLateUpdate turns them into yaw and
 * pitch or lets the stored velocity coast, and Place derives the transform from the angles and
 * distance. A press that ends close to where it began goes through Click and HitsTarget to
 * ToggleClip. The angles, not the transform, hold the orbit's state, so a pose set on the
 * transform elsewhere is overwritten by the next Place.
 */
#include "game/viewer/MouseOrbit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"

namespace game {

namespace {

// Below this a flick has died away (degrees per second).
constexpr float kStill = 0.01f;

// An angle read back from a transform, in [0, 360), as the signed angle it stands for.
float Signed(float degrees) {
    // 350 becomes -10; left as 350, a camera starting slightly below the target would be clamped
    // to yMaxLimit.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

}  // namespace

void MouseOrbit::Register(engine::TypeRegistry& r) {
    r.Class<MouseOrbit>("MouseOrbit")
        .Field("target", &MouseOrbit::target)
        .Field("targetOffset", &MouseOrbit::targetOffset)
        .Field("distance", &MouseOrbit::distance)
        .Field("distanceMin", &MouseOrbit::distanceMin)
        .Field("distanceMax", &MouseOrbit::distanceMax)
        .Field("zoomStep", &MouseOrbit::zoomStep)
        .Field("xSpeed", &MouseOrbit::xSpeed)
        .Field("ySpeed", &MouseOrbit::ySpeed)
        .Field("yMinLimit", &MouseOrbit::yMinLimit)
        .Field("yMaxLimit", &MouseOrbit::yMaxLimit)
        .Field("smoothTime", &MouseOrbit::smoothTime)
        .Field("clip", &MouseOrbit::clip)
        .Field("clickTolerance", &MouseOrbit::clickTolerance)
        .Op("ToggleClip", &MouseOrbit::ToggleClip);
}

void MouseOrbit::OnStart() {
    // The scene points the camera; the orbit starts from there.
    const glm::vec3 angles = transform().eulerAngles();
    rotationXAxis = std::clamp(Signed(angles.x), yMinLimit, yMaxLimit);
    rotationYAxis = angles.y;
    distance = std::clamp(distance, distanceMin, distanceMax);
    Place();
}

void MouseOrbit::OnLateUpdate() {
    const auto& input = RequireSystem<engine::InputSystem>();
    const auto seconds = static_cast<float>(world().time().unscaledDeltaTime);
    // This must come before the test below, since it updates pressed_ and fingers_. On the frame
    // the last pointer lifts, the drag goes unused and the coasting starts.
    const glm::vec2 drag = PointerDrag();
    if (pressed_ || !fingers_.empty()) {
        // Held, the orbit follows the pointer; the speed it leaves with is the last frame's.
        const glm::vec2 turn(drag.x * xSpeed, drag.y * ySpeed);
        rotationYAxis += turn.x;
        rotationXAxis += turn.y;
        // A frame of zero length would divide by zero. Holding still sets the velocity to zero, so
        // letting go then leaves no flick.
        if (seconds > 0.0f) velocity = turn / seconds;
    } else {
        rotationYAxis += velocity.x * seconds;
        rotationXAxis += velocity.y * seconds;
        // Exponential decay does not depend on the frame rate: two frames of 0.01 s shrink the
        // speed as much as one of 0.02 s.
        velocity *= std::exp(-smoothTime * seconds);
        if (glm::length(velocity) < kStill) velocity = glm::vec2(0.0f);
    }
    rotationYAxis = std::fmod(rotationYAxis, 360.0f);
    if (rotationXAxis < yMinLimit || rotationXAxis > yMaxLimit) {
        rotationXAxis = std::clamp(rotationXAxis, yMinLimit, yMaxLimit);
        // Only the vertical speed stops at a limit; a sideways flick runs on.
        velocity.y = 0.0f;
    }
    distance = std::clamp(distance - input.mouseWheel() * zoomStep, distanceMin, distanceMax);
    Place();
}

glm::vec2 MouseOrbit::PointerDrag() {
    const auto& input = RequireSystem<engine::InputSystem>();
    glm::vec2 drag(0.0f);
    // The frame a press begins, the motion seen may have come before it.
    if (input.WasMouseButtonPressed(engine::MouseButton::Left)) {
        pressed_ = true;
        pressPosition_ = input.mousePosition();
    } else if (pressed_) {
        drag += input.mouseDelta();
    }
    if (pressed_ && input.WasMouseButtonReleased(engine::MouseButton::Left)) {
        pressed_ = false;
        if (glm::distance(input.mousePosition(), pressPosition_) <= clickTolerance)
            Click(input.mousePosition());
    }

    // On a touch screen the first finger down turns the view; a finger lifted where it went down
    // is a click.
    std::map<std::int64_t, Finger> fingers;
    for (const auto& touch : input.touches()) fingers[touch.finger] = {touch.start, touch.position};
    if (!input.touches().empty()) {
        const auto& first = input.touches().front();
        // Motion is measured per finger id, so a new finger adds nothing on its first frame, and
        // the view does not jump when another finger becomes the first.
        if (auto was = fingers_.find(first.finger); was != fingers_.end())
            drag += first.position - was->second.position;
    }
    // An id gone since the last frame is a lifted finger, judged by its last known position.
    for (const auto& [id, finger] : fingers_)
        if (!fingers.contains(id) && glm::distance(finger.position, finger.start) <= clickTolerance)
            Click(finger.position);
    fingers_ = std::move(fingers);
    return drag;
}

void MouseOrbit::Click(glm::vec2 screenPoint) {
    if (HitsTarget(screenPoint)) ToggleClip();
}

bool MouseOrbit::HitsTarget(glm::vec2 screenPoint) {
    const auto& camera = Require<engine::Camera>();
    const glm::vec2 screen(RequireSystem<engine::UiSystem>().screenSize());
    if (screen.x <= 0 || screen.y <= 0) return false;
    // The ray through the point, from the camera: pixels have y down, the view has y up.
    const glm::vec2 ndc(2.0f * screenPoint.x / screen.x - 1.0f,
                        1.0f - 2.0f * screenPoint.y / screen.y);
    // The field of view is taken as vertical, so the sideways reach is scaled by the aspect: on a
    // 1280x720 screen, pixel (1280, 360) gives ndc (1, 0) and a sideways term of tanHalf * 1.78.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const engine::Transform& eye = transform();
    const glm::vec3 direction =
        glm::normalize(eye.forward() + eye.right() * (ndc.x * tanHalf * screen.x / screen.y) +
                       eye.up() * (ndc.y * tanHalf));
    const auto hit = engine::Raycast(world(), eye.position(), direction, camera.farClipPlane);
    if (!hit) return false;
    const engine::GameObject* object = hit->gameObject.get();
    // A hit on an object parented under the target counts as the target.
    return object && (object == target.get() || object->IsChildOf(*target));
}

void MouseOrbit::ToggleClip() {
    auto& player = Require<engine::ClipPlayer>(*target);
    const std::string name = clip.empty() ? player.defaultClip : clip;
    if (forward)
        player.Play(name);
    else
        player.PlayBackward(name);
    forward = !forward;
}

void MouseOrbit::Place() {
    const glm::quat rotation = engine::QuatFromEuler({rotationXAxis, rotationYAxis, 0.0f});
    const glm::vec3 pivot = target->transform().position() + targetOffset;
    transform().SetRotation(rotation);
    // Stepping back along the rotated z axis keeps the pivot in the middle of the view: with both
    // angles 0 and distance 4, the camera sits at the pivot's z minus 4.
    transform().SetPosition(pivot - rotation * glm::vec3(0.0f, 0.0f, distance));
}

}  // namespace game
