#pragma once
// The two-room level built as a physics world: static boxes and ramp meshes, the door as a
// static box that can be switched on and off, and a trigger volume across the corridor.

#include "engine/physics/backend/PhysicsWorld.h"
#include "tests/engine/physics/TwoRoomsLevel.h"

namespace engine::test {

struct TwoRoomsWorld {
    static constexpr physics::UserId kDoorUser = 1000;
    static constexpr physics::UserId kTriggerUser = 2000;
    static constexpr int kDoorLayer = 5;

    explicit TwoRoomsWorld(bool doorClosed = false) {
        for (const LevelBox& box : TwoRoomsLevel::Boxes())
            AddBox(box, physics::BodyKind::Static, 0, 0);
        for (const LevelRamp& ramp : {TwoRoomsLevel::GentleRamp(), TwoRoomsLevel::SteepRamp()}) {
            const Triangles mesh = TwoRoomsLevel::RampMesh(ramp);
            physics::BodyDesc desc;
            desc.shape = physics::MeshShape{mesh.vertices, mesh.indices};
            world.CreateBody(desc);
        }
        door = AddBox(TwoRoomsLevel::Door(), physics::BodyKind::Static, kDoorUser, kDoorLayer);
        world.SetEnabled(door, doorClosed);
        trigger =
            AddBox(TwoRoomsLevel::CorridorTrigger(), physics::BodyKind::Trigger, kTriggerUser, 0);
    }

    physics::BodyId AddBox(const LevelBox& box, physics::BodyKind kind, physics::UserId user,
                           int layer) {
        physics::BodyDesc desc;
        desc.kind = kind;
        desc.shape = physics::BoxShape{box.half};
        desc.pose.position = box.centre;
        desc.userId = user;
        desc.layer = layer;
        return world.CreateBody(desc);
    }

    physics::PhysicsWorld world;
    physics::BodyId door;
    physics::BodyId trigger;
};

}  // namespace engine::test
