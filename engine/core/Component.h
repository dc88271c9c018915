#pragma once
// A piece of behaviour on a game object. The engine drives it and the component hooks in: it
// overrides the protected calls below and never calls them itself. Order of life:
//
//   OnCreate        once, when its object is first active in the scene (even if the component
//                   itself is switched off)
//   OnEnable        each time it becomes enabled on an active object
//   OnStart         once, on the first frame in which it is enabled, before its first OnUpdate
//   OnUpdate        every frame while enabled;  OnLateUpdate after all OnUpdate calls
//   OnPhysicsStep   every fixed step of 0.02 s of game time while enabled
//   OnTriggerEnter/Stay/Exit, OnBecameVisible/Invisible   as the physics and visibility systems
//                   report them
//   OnDisable       each time it stops being enabled on an active object
//   OnDestroy       once, when destroyed (if it was ever created)
//
// Switching the object off disables its components and ends their sequences; switching only the
// component off stops its every-frame calls but not its running sequences.

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
struct ClassInfo;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsRunning(SequenceHandle handle) const;

    // The registered class of this component, or null for a class the registry does not know.
    const ClassInfo* classInfo() const;
    std::string typeName() const;

  protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // The defaults tell the world the class has no such call, so it stops dispatching it.
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnPhysicsStep();
    virtual void OnTriggerEnter(GameObject& other) { (void)other; }
    virtual void OnTriggerStay(GameObject& other) { (void)other; }
    virtual void OnTriggerExit(GameObject& other) { (void)other; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  private:
    friend class World;
    friend class GameObject;
    friend class SequenceRunner;
    friend class ComponentEvents;

    GameObject* gameObject_ = nullptr;
    mutable const ClassInfo* classInfo_ = nullptr;
    mutable bool classInfoLooked_ = false;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyPending_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool wantsPhysicsStep_ = true;
    std::int32_t updateSlot_ = -1;
    std::int32_t lateUpdateSlot_ = -1;
    std::int32_t physicsSlot_ = -1;
    std::uint32_t sequenceCount_ = 0;
    std::int32_t firstSequence_ = -1;  // Head of this component's sequences in the runner.
};

// Lets engine systems (physics, visibility) deliver their events to components through the same
// guarded path the world uses, so a missing reference in a handler ends only that handler.
class ComponentEvents {
  public:
    static void TriggerEnter(Component& c, GameObject& other);
    static void TriggerStay(Component& c, GameObject& other);
    static void TriggerExit(Component& c, GameObject& other);
    static void BecameVisible(Component& c);
    static void BecameInvisible(Component& c);
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
