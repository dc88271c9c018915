#pragma once
// The level as the navigation mesh sees it: the triangles of every static, non-trigger collider
// that is switched on and marked navigationStatic. Boxes are exact; balls and capsules become
// twelve-sided prisms round them, which is close enough for an obstacle.

#include "engine/nav/backend/NavTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;

// Whether the collider is part of the baked level.
bool IsNavigationStatic(const Collider& collider);

// Appends the collider's surface, each triangle wound to face outwards.
void AppendColliderTriangles(const Collider& collider, nav::NavGeometry& out);

nav::NavGeometry LevelGeometry(const PhysicsSystem& physics);

}  // namespace engine
