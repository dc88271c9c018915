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
// Switching the object off disables its components and ends their sequences and scheduled calls;
// switching only the component off stops its every-frame calls but not its running sequences.
//
// The world calls OnUpdate, OnLateUpdate and OnPhysicsStep only on classes that override them;
// which ones do is read from the class when it is made (MakeComponent), so a class whose call
// goes on to its base's is called like any other.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sequence.h"
#include "engine/core/TypeKey.h"

namespace engine {

class GameObject;
class Transform;
struct ClassInfo;

// A component class's registered name, else its C++ name.
std::string TypeNameOf(std::type_index type);

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;

    // What this component cannot do without: a sibling component, a component on another object,
    // the object with a tag, an engine system. Missing, each ends the step asking with the usual
    // one-line log naming what was missing, as an empty reference does.
    template <class T>
    T& Require() const;
    template <class T>
    T& Require(const GameObject& on) const;
    template <class T>
    T& RequireSystem() const;
    GameObject& RequireWithTag(std::string_view tag) const;
    GameObject& RequireParent() const;

    // Calls on this component's own clock entries; they end with the component, when its object
    // is switched off and when it is destroyed.
    template <class C>
    ScheduleHandle After(double delay, void (C::*operation)());
    ScheduleHandle After(double delay, std::function<void()> call);
    template <class C>
    ScheduleHandle Repeat(double firstDelay, double interval, void (C::*operation)());
    ScheduleHandle Repeat(double firstDelay, double interval, std::function<void()> call);
    void Cancel(ScheduleHandle handle);
    bool IsPending(ScheduleHandle handle) const;

    // Starts a timed sequence owned by this component; it runs at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    // The same for one of the component's own sequences, named: a sequence that starts itself
    // anew at its end names itself so, which no compiler takes for endless recursion.
    template <class C>
    SequenceHandle StartSequence(Sequence (C::*sequence)());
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
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEnter(GameObject& other) { (void)other; }
    virtual void OnTriggerStay(GameObject& other) { (void)other; }
    virtual void OnTriggerExit(GameObject& other) { (void)other; }
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  public:
    // Whether class C leaves the call to this base (the world then never dispatches it). Only
    // this class may name its protected calls through C, so the test lives here.
    template <class C>
    static constexpr bool InheritsUpdate() {
        if constexpr (requires { &C::OnUpdate; })
            return std::is_same_v<decltype(&C::OnUpdate), void (Component::*)()>;
        else
            return false;
    }
    template <class C>
    static constexpr bool InheritsLateUpdate() {
        if constexpr (requires { &C::OnLateUpdate; })
            return std::is_same_v<decltype(&C::OnLateUpdate), void (Component::*)()>;
        else
            return false;
    }
    template <class C>
    static constexpr bool InheritsPhysicsStep() {
        if constexpr (requires { &C::OnPhysicsStep; })
            return std::is_same_v<decltype(&C::OnPhysicsStep), void (Component::*)()>;
        else
            return false;
    }
    template <class C>
    static constexpr bool InheritsVisibility() {
        if constexpr (
            requires { &C::OnBecameVisible; } && requires { &C::OnBecameInvisible; })
            return std::is_same_v<decltype(&C::OnBecameVisible), void (Component::*)()> &&
                   std::is_same_v<decltype(&C::OnBecameInvisible), void (Component::*)()>;
        else
            return false;
    }

  protected:
    // For a base class that code looks up by the thousand (the interface's controls): its
    // constructor marks the component as one of its kind, and GameObject::As then tells the kind
    // by one comparison. Such a class declares `using Kind = itself;` and calls MarkKind<itself>()
    // in its constructor; nothing derived from it marks a kind of its own.
    template <class K>
    void MarkKind() {
        kindKey_ = &kTypeKey<K>;
    }

  public:
    // Whether the class hears OnBecameVisible / OnBecameInvisible: the visibility system follows
    // only the renderers of objects that have such a component.
    bool HearsVisibility() const { return wantsVisibility_; }

  private:
    friend class World;
    friend class GameObject;
    friend class SequenceRunner;
    friend class ComponentEvents;
    friend class Scheduler;
    template <class C, class... Args>
    friend std::unique_ptr<C> MakeComponent(Args&&... args);

    [[noreturn]] void ThrowMissing(std::string what) const;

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
    bool wantsVisibility_ = true;
    // The class it was made as (MakeComponent), for GameObject's lookups; null when made
    // elsewhere.
    const void* typeKey_ = nullptr;
    // The kind its constructor marked it as (MarkKind); null for none.
    const void* kindKey_ = nullptr;
    std::int32_t updateSlot_ = -1;
    std::int32_t lateUpdateSlot_ = -1;
    std::int32_t physicsSlot_ = -1;
    std::uint32_t sequenceCount_ = 0;
    std::int32_t firstSequence_ = -1;   // Head of this component's sequences in the runner.
    std::uint32_t scheduledCount_ = 0;  // Calls of this component's in the scheduler.
};

// Makes a component of class C that the world calls only with the every-frame calls C has. Every
// component the engine makes (scene loading, AddComponent) is made here.
template <class C, class... Args>
std::unique_ptr<C> MakeComponent(Args&&... args) {
    auto c = std::make_unique<C>(std::forward<Args>(args)...);
    c->wantsUpdate_ = !Component::InheritsUpdate<C>();
    c->wantsLateUpdate_ = !Component::InheritsLateUpdate<C>();
    c->wantsPhysicsStep_ = !Component::InheritsPhysicsStep<C>();
    c->wantsVisibility_ = !Component::InheritsVisibility<C>();
    c->typeKey_ = &kTypeKey<C>;
    return c;
}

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

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T& Component::Require() const {
    return Require<T>(*gameObject_);
}

template <class T>
T& Component::Require(const GameObject& on) const {
    if (T* t = on.GetComponent<T>()) return *t;
    ThrowMissing("no " + TypeNameOf(typeid(T)) + " on " + on.Path());
}

template <class C>
ScheduleHandle Component::After(double delay, void (C::*operation)()) {
    static_assert(std::is_base_of_v<Component, C>);
    return After(delay, [this, operation] { (static_cast<C*>(this)->*operation)(); });
}

template <class C>
SequenceHandle Component::StartSequence(Sequence (C::*sequence)()) {
    static_assert(std::is_base_of_v<Component, C>);
    return StartSequence((static_cast<C*>(this)->*sequence)());
}

template <class C>
ScheduleHandle Component::Repeat(double firstDelay, double interval, void (C::*operation)()) {
    static_assert(std::is_base_of_v<Component, C>);
    return Repeat(firstDelay, interval,
                  [this, operation] { (static_cast<C*>(this)->*operation)(); });
}

}  // namespace engine
