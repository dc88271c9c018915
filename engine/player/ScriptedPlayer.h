#pragma once
// A player for play scripts and tests that drives the game only through the input a person has:
// the left stick to walk, mouse motion to look, keys and buttons to press. Each command is a
// start call that returns its poll; the caller polls once before every frame until the poll
// gives "" (done) or a message saying what went wrong, nullopt meaning "still going". Nothing
// here moves the player directly, so a script that passes proves the game can be played.
//
//     ScriptedPlayer player(world);
//     ScriptPoll walk = player.GoTo(*world.FindPath("/House/Kitchen"), 1.0f);
//     for (auto r = walk(); !r; r = walk()) runtime.Frame(1.0 / 60);
//
// The player is the active object tagged "Player" with a CharacterController.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Handle.h"
#include "engine/input/InputTypes.h"

namespace engine {

class CharacterController;
class GameObject;
class InputSystem;
class World;

// Polled once per frame: nullopt while still going, "" when done, else what went wrong.
using ScriptPoll = std::function<std::optional<std::string>()>;

struct ScriptedPlayerSettings {
    // A walk fails when the player has come no nearer for this long (a closed door, a frozen
    // player), in seconds of real time, so a paused game fails too rather than waiting forever.
    double stuckSeconds = 3.0;
    // A turn to face something fails after this long.
    double faceSeconds = 3.0;
    // How fast the view is turned, as a person would with a mouse.
    float turnDegreesPerSecond = 360.0f;
    // Looking within this of the target counts as facing it.
    float faceToleranceDegrees = 1.0f;
};

class ScriptedPlayer {
  public:
    explicit ScriptedPlayer(World& world, const ScriptedPlayerSettings& settings = {});
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Walks over the navigation mesh until the player's feet are within `radius` of the target
    // across (heights aside), turning the view the way it walks. Fails at once when the mesh has
    // no way there, and after the stuck time when the way is barred.
    ScriptPoll GoTo(GameObject& target, float radius = 1.0f);
    // Turns the view onto the target: the middle of its first collider, else its position.
    ScriptPoll Face(GameObject& target);
    // Presses and lets go the interact control.
    ScriptPoll Interact();
    ScriptPoll Hold(Key key);
    ScriptPoll Release(Key key);
    ScriptPoll Tap(Key key);
    // Holds or lets go the eyes control.
    ScriptPoll SetEyesClosed(bool closed);

    // "" when the object at `path` stands within `tolerance` of `expected`, else where it is.
    static std::string CheckPosition(World& world, std::string_view path, glm::vec3 expected,
                                     float tolerance = 0.5f);

  private:
    struct Walk;

    InputSystem* Input() const;
    CharacterController* Player() const;
    std::string NoPlayer() const;
    // Lets go of the stick; every command starts with it.
    void StopWalking();
    void Look(float yawDegrees, float pitchDegrees);
    ScriptPoll Press(Key key);
    std::optional<std::string> StepWalk(Walk& walk);

    World& world_;
    ScriptedPlayerSettings settings_;
    bool walking_ = false;
};

}  // namespace engine
