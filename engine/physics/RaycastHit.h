#pragma once
// What a ray cast found: the nearest body along the ray and the object it belongs to.

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    Ref<GameObject> gameObject;
    // Empty when the body is not a collider's (the player's capsule).
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // Unit length, facing the ray.
    float distance = 0.0f;
};

}  // namespace engine
