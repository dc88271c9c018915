#pragma once
// A walking capsule moved by collide-and-slide: it slides along walls, climbs steps up to a
// height, keeps off slopes steeper than a limit, follows the ground down stairs and falls under
// the world's gravity. Every move is a sweep, so no speed and no step length takes it through a
// wall, however thin. Its capsule is a kinematic body of the world, so trigger volumes see it
// and other queries hit it.
//
// Only static and kinematic bodies stop it; dynamic bodies are pushed aside by the simulation
// through its kinematic capsule. The world must outlive the mover.

#include "engine/physics/backend/PhysicsTypes.h"
#include "engine/physics/backend/PhysicsWorld.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace engine::physics {

struct CharacterSettings {
    float radius = 0.3f;
    float height = 1.8f;  // Feet to crown, at least twice the radius.
    float stepHeight = 0.3f;
    float maxSlopeDegrees = 45.0f;
    // The gap kept between the capsule and what it touches, so that the next sweep starts clear.
    float skinWidth = 0.02f;
    int layer = kPlayerLayer;
    LayerMask collidesWith = kAllLayers;
};

class CharacterMover {
  public:
    // Feet is the lowest point of the capsule.
    CharacterMover(PhysicsWorld& world, const CharacterSettings& settings, glm::vec3 feet,
                   UserId userId);
    ~CharacterMover();
    CharacterMover(const CharacterMover&) = delete;
    CharacterMover& operator=(const CharacterMover&) = delete;

    // One move of dt seconds: walks with the horizontal part of walkVelocity, falls while
    // nothing is underfoot, then poses the capsule body where it ended.
    void Move(glm::vec3 walkVelocity, float dt);
    // Puts the feet at a position at once, through anything, and starts from rest.
    void Teleport(glm::vec3 feet);

    glm::vec3 position() const { return feet_; }
    // What the last move achieved, per second.
    glm::vec3 velocity() const { return velocity_; }
    bool grounded() const { return grounded_; }
    BodyId body() const { return body_; }
    const CharacterSettings& settings() const { return settings_; }

  private:
    enum class SlideMode { Walk, Fall };
    struct SlideResult {
        glm::vec3 end{0.0f};
        bool blocked = false;
        bool landed = false;
    };

    SlideResult Slide(glm::vec3 feet, glm::vec3 displacement, SlideMode mode) const;
    glm::vec3 Walk(glm::vec3 feet, glm::vec3 displacement) const;
    glm::vec3 Fall(glm::vec3 feet, float dt);
    void RecoverFromPenetration();
    std::optional<Hit> SweepFrom(glm::vec3 feet, glm::vec3 direction, float distance) const;
    bool IsWalkable(const Hit& hit) const;
    bool IsWalkableNormal(glm::vec3 normal) const { return normal.y >= minGroundNormalY_; }
    Pose PoseAt(glm::vec3 feet) const;

    PhysicsWorld& world_;
    CharacterSettings settings_;
    CapsuleShape capsule_;
    QueryOptions query_;
    float minGroundNormalY_;
    float centreHeight_;
    BodyId body_;
    glm::vec3 feet_;
    glm::vec3 velocity_{0.0f};
    float fallSpeed_ = 0.0f;
    bool grounded_ = false;
    std::vector<Contact> contacts_;
};

}  // namespace engine::physics
