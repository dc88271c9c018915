#pragma once
// The base of everything a handle can point at: game objects and components. An object belongs to
// one world from the moment the engine attaches it until it is destroyed.

#include "engine/core/Handle.h"

namespace engine {

class World;

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    World& world() const { return *world_; }
    bool attached() const { return world_ != nullptr; }

    HandleTable* handleTable() const;
    HandleTable::Id handleId() const { return id_; }

  protected:
    // Called by the engine when the object enters a world; registers its handle.
    void AttachTo(World& world);
    // Called by the engine when the object is destroyed; every Ref to it reads empty afterwards.
    void ReleaseHandle();

  private:
    friend class World;
    friend class GameObject;
    World* world_ = nullptr;
    HandleTable::Id id_{};
};

}  // namespace engine
