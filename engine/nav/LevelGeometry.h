#pragma once
// The level as the navigation mesh sees it: the triangles of every static, non-trigger collider
// that is switched on and marked navigationStatic. Boxes are exact; balls and capsules become
// twelve-sided prisms round them, which is close enough for an obstacle.
//
// The mesh is wanted on the level's walkable grounds, not on all the ground it stands on. A
// ground whose footprint holds every other collider's (a plane that runs on into the fog) is
// baked only as far as kOpenGround beyond the rest of the level: the house, its porches, fences
// and trees, and the open ground round them where the player walks up to the house. Further out
// there is nothing to go to; an agent sent there stops at the edge of the mesh.

#include "engine/nav/backend/NavTypes.h"

namespace engine {

class Collider;
class PhysicsSystem;

// How far beyond the rest of the level a ground under it is baked, in metres.
inline constexpr float kOpenGround = 10.0f;

// Whether the collider is part of the baked level.
bool IsNavigationStatic(const Collider& collider);

// Appends the collider's surface, each triangle wound to face outwards.
void AppendColliderTriangles(const Collider& collider, nav::NavGeometry& out);

nav::NavGeometry LevelGeometry(const PhysicsSystem& physics);

}  // namespace engine
