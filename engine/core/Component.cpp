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

void Component::OnUpdate() {
    world().StopDispatch(*this, &Component::wantsUpdate_);
}
void Component::OnLateUpdate() {
    world().StopDispatch(*this, &Component::wantsLateUpdate_);
}
void Component::OnPhysicsStep() {
    world().StopDispatch(*this, &Component::wantsPhysicsStep_);
}

void Component::SetEnabled(bool enabled) {
    if (attached())
        world().SetComponentEnabled(*this, enabled);
    else
        enabled_ = enabled;
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // As a mature engine does, a component whose object is switched off cannot start sequences:
    // they would be ended at once anyway.
    if (!gameObject_->activeInHierarchy()) {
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
    if (!classInfoLooked_) {
        classInfo_ = TypeRegistry::Get().Find(std::type_index(typeid(*this)));
        classInfoLooked_ = true;
    }
    return classInfo_;
}

std::string Component::typeName() const {
    return TypeRegistry::Get().NameOf(std::type_index(typeid(*this)));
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
