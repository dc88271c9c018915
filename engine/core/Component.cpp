/*
 * Connects a component to the engine around it: clock calls, sequences and enabling go to the
 * world and its services, with the component passed as owner where something is started. Lookups
 * that cannot do without an answer end in a thrown MissingReference, and ComponentEvents carries
 * trigger and visibility events into the protected hooks through World::Guard. Nearly all of it
 * works through the owning object, whose pointer starts null, so a component's constructor is too
 * early for these calls.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

std::string TypeNameOf(std::type_index type) {
    return TypeRegistry::Get().NameOf(type);
}

// Declared noreturn, which is why the Require functions can end on this call without returning a
// value.
void Component::ThrowMissing(std::string what) const {
    throw MissingReference::Absent(std::move(what));
}

GameObject& Component::RequireWithTag(std::string_view tag) const {
    if (GameObject* o = world().FindWithTag(tag)) return *o;
    ThrowMissing("no object tagged " + std::string(tag) + " in the scene");
}

GameObject& Component::RequireParent() const {
    if (GameObject* parent = gameObject_->parent()) return *parent;
    ThrowMissing(gameObject_->Path() + " has no parent");
}

ScheduleHandle Component::After(double delay, std::function<void()> call) {
    return world().scheduler().After(delay, std::move(call), this);
}

ScheduleHandle Component::Repeat(double firstDelay, double interval, std::function<void()> call) {
    return world().scheduler().Repeat(firstDelay, interval, std::move(call), this);
}

void Component::Cancel(ScheduleHandle handle) {
    world().scheduler().Cancel(handle);
}

bool Component::IsPending(ScheduleHandle handle) const {
    return world().scheduler().IsPending(handle);
}

void Component::SetEnabled(bool enabled) {
    // Unattached, the component only records the flag here, and no hook runs.
    if (attached())
        world().SetComponentEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // A sequence started on a switched-off object would be ended at once anyway; saying so helps
    // more than starting it.
    if (!gameObject_->activeInHierarchy()) {
        // Only the object's state is tested: a disabled component on an active object may still
        // start a sequence. On this path the caller gets an empty handle.
        LogDebug("{} on {} cannot start a sequence while its object is switched off", typeName(),
                 gameObject_->Path());
        return {};
    }
    return world().sequences().Start(std::move(sequence), *this);
}

void Component::StopSequence(SequenceHandle handle) {
    world().sequences().Stop(handle);
}

void Component::StopAllSequences() {
    world().sequences().StopAll(*this);
}

bool Component::IsRunning(SequenceHandle handle) const {
    return world().sequences().IsRunning(handle);
}

const ClassInfo* Component::classInfo() const {
    // Null is a valid result, so a separate flag records that the lookup was made; a miss is
    // remembered too, and a class registered later stays unknown to this instance. While a base
    // constructor runs, typeid names that base, so a call from there would cache the wrong class.
    if (!classInfoLooked_) {
        classInfo_ = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
        classInfoLooked_ = true;
    }
    return classInfo_;
}

std::string Component::typeName() const {
    return TypeNameOf(std::type_index(typeid(*this)));
}

void ComponentEvents::TriggerEnter(Component& c, GameObject& other) {
    c.world().Guard(&c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void ComponentEvents::TriggerStay(Component& c, GameObject& other) {
    c.world().Guard(&c, "OnTriggerStay", [&] { c.OnTriggerStay(other); });
}
void ComponentEvents::TriggerExit(Component& c, GameObject& other) {
    c.world().Guard(&c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void ComponentEvents::BecameVisible(Component& c) {
    c.world().Guard(&c, "OnBecameVisible", [&] { c.OnBecameVisible(); });
}
void ComponentEvents::BecameInvisible(Component& c) {
    c.world().Guard(&c, "OnBecameInvisible", [&] { c.OnBecameInvisible(); });
}

}  // namespace engine
