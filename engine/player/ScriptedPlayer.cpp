/*
 * Plays the game through fed input events and watches the world to see whether they worked. A
 * command does its checks and planning when called, then returns a poll that carries the rest from
 * frame to frame; a failed check becomes a poll that gives its message. Walks push the left stick
 * and turn the view with mouse motion, and `walking_` remembers that the stick is pushed, so the
 * next command can let it go. The polls of walks, turns and presses hold a pointer to the
 * ScriptedPlayer, which must outlive them.
 */
#include "engine/player/ScriptedPlayer.h"

// Sections: walking; looking; keys; checks.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/player/CameraController.h"
#include "engine/player/CharacterController.h"

namespace engine {

namespace {

constexpr float kWaypointReach = 0.15f;  // Metres from a corner at which the next one is aimed for.
constexpr float kProgressStep = 0.1f;    // Coming this much nearer counts as getting somewhere.

// Hold and Release hand this function back as their whole poll, since their work is over before
// the first poll.
std::optional<std::string> Done() {
    return std::string();
}

// Height is dropped: from (0, 0, 0) to (3, 5, 4) is 5 m across.
float Across(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

std::string Point(glm::vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// The turn from one heading to another, the short way round, in (-180, 180].
float Turn(float from, float to) {
    // fmod keeps the sign of its first argument, so d lies between -360 and 360 and one correction
    // is enough. From 350 to 10 gives -340, then 20; from 10 to 350 gives 340, then -20. Exactly
    // -180 becomes 180.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float HeadingOf(glm::vec3 direction) {
    // Heading 0 is along +z and 90 along +x, which matches the forward vector StepWalk builds from
    // the yaw. Swapping the arguments would break that match.
    return glm::degrees(std::atan2(direction.x, direction.z));
}

// Where a person would look at an object: the middle of what can be seen of it.
glm::vec3 AimPoint(const GameObject& target) {
    // Only a collider with a body is asked for its pose. If the one found has none, no other is
    // tried and the object's own position is used.
    if (const Collider* c = target.GetComponentInChildren<Collider>(); c && c->HasBody())
        return c->WorldPose().position;
    return target.transform().position();
}

}  // namespace

// What one walk remembers between polls. `next` starts at 1 because corner 0 is taken to be where
// the player already stands. `nearest` is the shortest way left so far, and `lastProgress` is the
// unscaled time at which it was last lowered.
struct ScriptedPlayer::Walk {
    Ref<GameObject> target;
    std::string name;
    float radius = 1.0f;
    std::vector<glm::vec3> corners;
    std::size_t next = 1;
    float nearest = 0.0f;
    double lastProgress = 0.0;
};

ScriptedPlayer::ScriptedPlayer(World& world, const ScriptedPlayerSettings& settings)
    : world_(world), settings_(settings) {}

// Lets go of the stick if a walk was dropped halfway. This reaches into the world, so the world
// must still exist here.
ScriptedPlayer::~ScriptedPlayer() {
    StopWalking();
}

InputSystem* ScriptedPlayer::Input() const {
    return world_.GetSystem<InputSystem>();
}

// Looked up afresh on each call rather than kept, so a player that is replaced or lost in the
// middle of a command is noticed at the next poll.
CharacterController* ScriptedPlayer::Player() const {
    GameObject* player = world_.FindWithTag("Player");
    return player ? player->GetComponent<CharacterController>() : nullptr;
}

std::string ScriptedPlayer::NoPlayer() const {
    if (!Input()) return "this world has no input system";
    return "there is no player: no active object tagged Player with a CharacterController";
}

void ScriptedPlayer::StopWalking() {
    // Zeros are fed only when a walk has pushed the stick, so commands given while standing still
    // add no axis events.
    if (!walking_) return;
    walking_ = false;
    if (InputSystem* input = Input()) {
        input->Feed(GamepadAxisEvent{GamepadAxis::LeftX, 0.0f});
        input->Feed(GamepadAxisEvent{GamepadAxis::LeftY, 0.0f});
    }
}

void ScriptedPlayer::Look(float yawDegrees, float pitchDegrees) {
    InputSystem* input = Input();
    // Mouse motion is fed in pixels, so the angle is divided by the sensitivity: at 0.1 degrees a
    // pixel, 6 degrees are 60 pixels. Callers must have made sure of an input system and a
    // sensitivity above 0, as neither is checked here.
    const float perPixel = input->mouseDegreesPerPixel();
    input->Feed(
        MouseMotionEvent{input->mousePosition(), glm::vec2(yawDegrees, pitchDegrees) / perPixel});
}

// --- Walking -------------------------------------------------------------------------------------

ScriptPoll ScriptedPlayer::GoTo(GameObject& target, float radius) {
    StopWalking();
    CharacterController* player = Player();
    NavigationSystem* navigation = world_.GetSystem<NavigationSystem>();
    // The name is copied now because the poll may need it in a message after the target is gone.
    const std::string name = target.Path();
    if (!player || !Input()) return [failure = NoPlayer()] { return failure; };
    if (!navigation) return [] { return std::string("this world has no navigation system"); };
    // Between frames no scene is half handed over, so a scene loaded since can be baked now.
    navigation->BakeIfPending();

    auto walk = std::make_shared<Walk>();
    walk->target = &target;
    walk->name = name;
    walk->radius = radius;
    const glm::vec3 from = player->transform().position();
    const glm::vec3 to = target.transform().position();
    const nav::PathStatus status = navigation->FindPath(from, to, walk->corners);
    if (status == nav::PathStatus::None)
        return [message = fmt::format("no way over the navigation mesh from {} to {} at {}",
                                      Point(from), name, Point(to))] { return message; };
    // The way may end short of the target and still serve if its end lies within the radius. With
    // a radius of 1, an end 0.8 m off is accepted and one 1.2 m off fails here, before a step is
    // taken. Reading back() relies on a found path having at least one corner.
    if (const float gap = Across(walk->corners.back(), to); gap > radius)
        return [message = fmt::format("{} at {} cannot be reached over the navigation mesh: the "
                                      "nearest the way leads is {:.2f} m from it",
                                      name, Point(to), gap)] { return message; };
    // Infinity makes the first poll count as progress, so the stuck clock starts from there.
    walk->nearest = std::numeric_limits<float>::infinity();
    walk->lastProgress = world_.time().unscaledTime;
    // The poll shares ownership of the Walk, so copies of the poll advance the same walk and the
    // state lasts as long as one of them does.
    return [this, walk] { return StepWalk(*walk); };
}

std::optional<std::string> ScriptedPlayer::StepWalk(Walk& walk) {
    CharacterController* player = Player();
    InputSystem* input = Input();
    if (!player || !input) {
        StopWalking();
        return NoPlayer();
    }
    GameObject* target = walk.target.get();
    if (!target) {
        StopWalking();
        return walk.name + " is gone";
    }
    const glm::vec3 at = player->transform().position();
    // The goal is read anew on each poll, while the corners stay as planned in GoTo. Arrival is
    // therefore judged by where the target is now, but the way is not planned again.
    const glm::vec3 goal = target->transform().position();
    if (Across(at, goal) <= walk.radius) {
        StopWalking();
        return Done();
    }
    // A loop, so several corners lying close together are passed in one poll instead of one a
    // frame.
    while (walk.next < walk.corners.size() && Across(at, walk.corners[walk.next]) < kWaypointReach)
        ++walk.next;
    // Once the last corner is passed the player heads straight for the target, which covers a way
    // that ends a little short of it.
    const glm::vec3 aim = walk.next < walk.corners.size() ? walk.corners[walk.next] : goal;

    // How far is left along the way: to the corner aimed for, then corner to corner.
    float left = Across(at, aim);
    // With four corners and `next` at 1, this adds the legs 1 to 2 and 2 to 3. Measuring along the
    // way lets a detour count as progress even while it leads away from the target.
    for (std::size_t i = walk.next; i + 1 < walk.corners.size(); ++i)
        left += Across(walk.corners[i], walk.corners[i + 1]);
    const double now = world_.time().unscaledTime;
    // Small jitter must not restart the stuck clock. With `nearest` at 5.0, 4.95 left does not
    // count but 4.89 does; `nearest` moves only on such a gain, so slow steps still add up.
    if (left < walk.nearest - kProgressStep) {
        walk.nearest = left;
        walk.lastProgress = now;
    } else if (now - walk.lastProgress > settings_.stuckSeconds) {
        StopWalking();
        return fmt::format(
            "could not get to {}: came no nearer for {:.0f} s, stuck at {}, {:.2f} m "
            "from it along the way",
            walk.name, settings_.stuckSeconds, Point(at), left);
    }

    // The stick points at the corner from where the view faces, and the view turns that way.
    glm::vec3 way = aim - at;
    way.y = 0.0f;
    // Normalizing a vector of almost no length would give meaningless numbers, so such a poll
    // feeds nothing.
    if (glm::length(way) < 1e-4f) return std::nullopt;
    way = glm::normalize(way);
    const float yaw = glm::radians(player->yaw());
    // At yaw 90, forward is (1, 0, 0) and right is (0, 0, -1), so a way along +x becomes stick X
    // 0, Y 1. Both vectors and `way` have length 1, so the push is a full one in whatever
    // direction it points.
    const glm::vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    // Set before the events are fed, so that StopWalking knows there is a stick to let go.
    walking_ = true;
    input->Feed(GamepadAxisEvent{GamepadAxis::LeftX, glm::dot(way, right)});
    input->Feed(GamepadAxisEvent{GamepadAxis::LeftY, glm::dot(way, forward)});
    const float step =
        settings_.turnDegreesPerSecond * static_cast<float>(world_.time().unscaledDeltaTime);
    // At 360 degrees a second and a 1/60 s frame the view turns at most 6 degrees a poll. The
    // clamp also hands over a smaller remainder whole, so the turn does not overshoot.
    const float turn = std::clamp(Turn(player->yaw(), HeadingOf(way)), -step, step);
    // The stick is already worked out against the present yaw, so a walk can go on without turning
    // when the sensitivity is 0.
    if (turn != 0.0f && input->mouseDegreesPerPixel() > 0.0f) Look(turn, 0.0f);
    return std::nullopt;
}

// --- Looking -------------------------------------------------------------------------------------

ScriptPoll ScriptedPlayer::Face(GameObject& target) {
    StopWalking();
    if (!Player() || !Input()) return [failure = NoPlayer()] { return failure; };
    // Written as a negated comparison so that NaN is refused along with 0 and negative values.
    if (!(Input()->mouseDegreesPerPixel() > 0.0f))
        return [] { return std::string("the look sensitivity is 0: the view cannot be turned"); };
    Ref<GameObject> aimAt = &target;
    const std::string name = target.Path();
    const double started = world_.time().unscaledTime;
    // Both angles are measured again on each poll from the present eye and target, so a moving
    // target is followed and an earlier turn that fell short is made up.
    return [this, aimAt, name, started]() -> std::optional<std::string> {
        CharacterController* player = Player();
        if (!player || !Input()) return NoPlayer();
        const GameObject* target = aimAt.get();
        if (!target) return name + " is gone";
        const CameraController* camera = player->camera();
        const glm::vec3 eye =
            camera ? camera->transform().position() : player->transform().position();
        const glm::vec3 to = AimPoint(*target) - eye;
        const float flat = glm::length(glm::vec2(to.x, to.z));
        const float yaw = Turn(player->yaw(), HeadingOf(to));
        // Positive pitch looks down, hence the minus: a target 1 m ahead and 1 m below the eye
        // needs 45 degrees, less what the camera already has. Without a camera the pitch counts as
        // 0 and only the yaw is judged.
        const float pitch = camera ? glm::degrees(std::atan2(-to.y, flat)) - camera->pitch() : 0.0f;
        const float tolerance = settings_.faceToleranceDegrees;
        // Tested before the time limit, so a turn that comes right on a late poll still succeeds.
        if (std::abs(yaw) <= tolerance && std::abs(pitch) <= tolerance) return Done();
        if (world_.time().unscaledTime - started > settings_.faceSeconds)
            return fmt::format(
                "could not turn to face {}: still {:.1f} degrees off across and "
                "{:.1f} up or down after {:.0f} s",
                name, yaw, pitch, settings_.faceSeconds);
        // The last few degrees in one go; larger turns at a person's pace.
        const float step = settings_.turnDegreesPerSecond *
                           static_cast<float>(std::max(world_.time().unscaledDeltaTime, 1.0 / 60));
        // The frame time is taken as at least 1/60 s, so a poll made while the delta is 0 still
        // turns the view. At 360 degrees a second that is 6 degrees a poll: a 50 degree turn takes
        // eight full steps and one of 2.
        Look(std::clamp(yaw, -step, step), std::clamp(pitch, -step, step));
        return std::nullopt;
    };
}

// --- Keys ----------------------------------------------------------------------------------------

ScriptPoll ScriptedPlayer::Press(Key key) {
    // Down now, up before the frame after the one that saw it go down.
    auto polls = std::make_shared<int>(0);
    // The key goes down during the call itself, before the first poll. Callers have already
    // checked that there is an input system.
    Input()->Feed(KeyEvent{key, true});
    return [this, key, polls]() -> std::optional<std::string> {
        // The first poll comes before the frame that sees the key down, so it only counts. The
        // second comes after that frame and feeds the release. The count is held by pointer so
        // that copies of the poll share it.
        if ((*polls)++ == 0) return std::nullopt;
        if (InputSystem* input = Input()) input->Feed(KeyEvent{key, false});
        return Done();
    };
}

ScriptPoll ScriptedPlayer::Interact() {
    StopWalking();
    if (!Input()) return [] { return std::string("this world has no input system"); };
    // The key comes from the current bindings, so a rebound control still works; the first key
    // listed is the one pressed.
    const auto& keys = Input()->bindings().of(InputAction::Interact).keys;
    if (keys.empty()) return [] { return std::string("no key is bound to interact"); };
    return Press(keys.front());
}

ScriptPoll ScriptedPlayer::Tap(Key key) {
    StopWalking();
    if (!Input()) return [] { return std::string("this world has no input system"); };
    return Press(key);
}

ScriptPoll ScriptedPlayer::Hold(Key key) {
    StopWalking();
    if (!Input()) return [] { return std::string("this world has no input system"); };
    // Fed at once and not from the poll, so the key goes down even if the poll is never called,
    // and no release is fed here.
    Input()->Feed(KeyEvent{key, true});
    return Done;
}

ScriptPoll ScriptedPlayer::Release(Key key) {
    StopWalking();
    if (!Input()) return [] { return std::string("this world has no input system"); };
    Input()->Feed(KeyEvent{key, false});
    return Done;
}

ScriptPoll ScriptedPlayer::SetEyesClosed(bool closed) {
    if (!Input()) return [] { return std::string("this world has no input system"); };
    const auto& keys = Input()->bindings().of(InputAction::Eyes).keys;
    if (keys.empty()) return [] { return std::string("no key is bound to the eyes"); };
    // Closed eyes mean a held key, so the closing call leaves the key down until a later call with
    // false releases it. Hold and Release also end a walk in progress.
    return closed ? Hold(keys.front()) : Release(keys.front());
}

// --- Checks --------------------------------------------------------------------------------------

std::string ScriptedPlayer::CheckPosition(World& world, std::string_view path, glm::vec3 expected,
                                          float tolerance) {
    const GameObject* o = world.FindPath(path);
    if (!o) return fmt::format("there is no object {}", path);
    const glm::vec3 at = o->transform().position();
    // Height counts here, unlike in the walking checks: an object 0.6 m off across and 0.8 m too
    // high is 1 m off and fails the default tolerance.
    const float off = glm::distance(at, expected);
    if (off <= tolerance) return "";
    return fmt::format("{} is at {}, {:.2f} m from {} (tolerance {})", path, Point(at), off,
                       Point(expected), tolerance);
}

}  // namespace engine
