/*
 * Ties an object to its world's handle table: attaching adds it and keeps the id, and releasing or
 * destroying it removes that id.
 */
#include "engine/core/Object.h"

#include "engine/core/World.h"

namespace engine {

Object::~Object() {
    ReleaseHandle();
}

HandleTable* Object::handleTable() const {
    return world_ ? &world_->handles() : nullptr;
}

void Object::AttachTo(World& world) {
    world_ = &world;
    id_ = world.handles().Add(this);
}

void Object::ReleaseHandle() {
    if (world_ && id_.generation != 0) world_->handles().Remove(id_);
    id_ = {};
}

}  // namespace engine
