/*
 * Owns the scene's object tree and moves its components through their life, from OnCreate to
 * OnDestroy, while driving the frame. Activation walks down the tree: a component is created once,
 * goes live, waits in the start queue and joins the update lists after OnStart. Step advances time
 * and runs starts, physics, updates, scheduled work and destruction in that order; EndFrame
 * follows it and closes the holes left in the lists. Component code may change the tree during
 * these calls, so loops go by index or over handles, and flags are checked again after a call.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

World::World(std::uint64_t seed)
    : random_(seed), sequences_(*this), scheduler_(*this), tweens_(*this) {
    events_.SetClock([this] { return EventLog::Stamp{time_.time, time_.frameCount}; });
}

World::~World() {
    // Components unregister from systems as they go, so the systems must outlive the scene.
    UnloadScene();
    systemsByType_.clear();
    systems_.clear();
}

// --- Objects and activation ----------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *object;
    ref.AttachTo(*this);
    ref.inScene_ = true;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    // Under an inactive parent the object waits; activating the parent later walks down to it.
    if (!parent || parent->activeInHierarchy_) Activate(ref);
    return ref;
}

// The object goes into no list: the caller owns it until AttachStaged gives it to a parent or
// AdoptRoots to the scene.
std::unique_ptr<GameObject> World::CreateStaged(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    object->AttachTo(*this);
    return object;
}

Component* World::AddStagedComponent(GameObject& object, std::unique_ptr<Component> component) {
    return object.AddComponent(std::move(component));
}

void World::MarkInScene(GameObject& object, bool inScene) {
    object.inScene_ = inScene;
    for (const auto& child : object.children_) MarkInScene(*child, inScene);
}

// Two passes: all the roots are marked and listed before the first is activated, so an OnCreate in
// one root can already look up objects in another.
void World::AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> adopted;
    for (auto& root : roots) {
        MarkInScene(*root, true);
        adopted.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    // Activation may switch other objects off or destroy them; each root is looked at afresh.
    for (GameObject* root : adopted) {
        Ref<GameObject> guard = root;
        if (guard && root->activeSelf_ && !root->destroyPending_) Activate(*root);
    }
}

void World::UnloadScene() {
    // Every object gets its calls while the whole scene still stands, then all go at once.
    std::vector<Ref<GameObject>> roots;
    // Handles to the roots as they stand now, since the calls below may add roots or remove them.
    for (const auto& root : roots_) roots.emplace_back(root.get());
    for (auto& ref : roots) {
        if (GameObject* root = ref.get()) {
            // Set before the calls, so a Destroy of this root from its own OnDisable queues
            // nothing.
            root->destroyPending_ = true;
            if (root->activeInHierarchy_) Deactivate(*root);
        }
    }
    for (auto& ref : roots)
        if (GameObject* root = ref.get()) CallDestroyed(*root);
    // Calls above may have made new objects; they go too.
    while (!roots_.empty()) {
        // The list is moved out before its objects are freed, so a root added meanwhile lands in
        // roots_ and the loop takes it on its next round.
        std::vector<std::unique_ptr<GameObject>> doomed = std::move(roots_);
        roots_.clear();
        doomed.clear();
    }
    // Cleared only now, because the calls and destructors above may have queued more work.
    destroyObjects_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
    scheduler_.Clear();
    physicsAccumulator_ = 0.0;
    // The scene's objects are gone, and with them every failure they could repeat.
    reported_.clear();
    for (auto& system : systems_) system->OnSceneUnloaded(*this);
}

// Below an inactive parent, or outside the scene, only the flag changes. Activate reads it when
// its walk gets here, so a child switched on under a parent that is off goes live together with
// that parent.
void World::SetObjectActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    if (!object.inScene_) return;
    if (object.parent_ && !object.parent_->activeInHierarchy_) return;
    if (active)
        Activate(object);
    else
        Deactivate(object);
}

// Goes through an object's own components first, then its children. The sizes are read anew on
// each round, so components added by a call are visited too; OnComponentAdded has usually dealt
// with them by then, and the created_ and live_ checks keep that from happening twice.
void World::Activate(GameObject& object) {
    if (object.activeInHierarchy_) return;
    object.activeInHierarchy_ = true;
    // Calls below may add components or children, or switch this object off again.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.created_) Create(c);
        // If OnCreate switched the object off, Deactivate has already run; going on would make
        // components live on an inactive object.
        if (!object.activeInHierarchy_) return;
        if (c.enabled_ && !c.live_ && !c.destroyPending_) GoLive(c);
        if (!object.activeInHierarchy_) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeSelf_) Activate(child);
        if (!object.activeInHierarchy_) return;
    }
}

void World::Deactivate(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.live_) GoDead(c);
        // Also done for components that are not live: disabling a component alone goes through
        // GoDead, which leaves its sequences and scheduled calls running, while switching off its
        // object ends them.
        sequences_.StopAll(c);
        scheduler_.CancelAll(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) Deactivate(*object.children_[i]);
}

void World::Create(Component& c) {
    // Set before the call, so OnCreate runs at most once even if it switches the object off and
    // on.
    c.created_ = true;
    Guard(&c, "OnCreate", [&] { c.OnCreate(); });
}

void World::GoLive(Component& c) {
    // Set before OnEnable, so a component that disables itself there is seen as live and goes
    // through GoDead.
    c.live_ = true;
    // One that has started goes straight back to its lists. A new one is only queued, and
    // RunStarts registers it after OnStart, so OnUpdate cannot come first. startQueued_ keeps one
    // switched off and on again before its start from being queued twice.
    if (c.started_) Register(c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void World::GoDead(Component& c) {
    c.live_ = false;
    Unregister(c);
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::Register(Component& c) {
    // The slot is the component's index in the list, and a negative slot means it is not listed,
    // so registering twice adds nothing. A component that comes back goes to the end and runs
    // after those already there.
    auto add = [&](std::vector<Component*>& list, std::int32_t& slot, bool wants) {
        if (!wants || slot >= 0) return;
        slot = static_cast<std::int32_t>(list.size());
        list.push_back(&c);
    };
    add(updateList_, c.updateSlot_, c.wantsUpdate_);
    add(lateUpdateList_, c.lateUpdateSlot_, c.wantsLateUpdate_);
    add(physicsList_, c.physicsSlot_, c.wantsPhysicsStep_);
}

void World::Unregister(Component& c) {
    // Leaves a null instead of erasing, because Dispatch may be walking this list and the other
    // slots must stay right. If B leaves [A, B, C], the list is [A, null, C] and C keeps slot 2
    // until CompactLists moves it to 1.
    auto remove = [this](std::vector<Component*>& list, std::int32_t& slot) {
        if (slot < 0) return;
        list[static_cast<std::size_t>(slot)] = nullptr;
        slot = -1;
        ++listHoles_;
    };
    remove(updateList_, c.updateSlot_);
    remove(lateUpdateList_, c.lateUpdateSlot_);
    remove(physicsList_, c.physicsSlot_);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // Only the flag is kept here; Activate or OnComponentAdded reads it once the component has
    // been created.
    if (!c.gameObject_ || !c.gameObject_->inScene_ || !c.gameObject_->activeInHierarchy_ ||
        !c.created_)
        return;
    if (enabled && !c.live_)
        GoLive(c);
    else if (!enabled && c.live_)
        GoDead(c);
}

void World::OnComponentAdded(Component& c) {
    if (c.HearsVisibility()) ++visibilityListenersVersion_;
    GameObject& object = *c.gameObject_;
    if (!object.inScene_ || !object.activeInHierarchy_) return;
    Create(c);
    // OnCreate may have disabled the component, switched its object off, or already brought it
    // live by toggling the object.
    if (c.enabled_ && !c.live_ && object.activeInHierarchy_) GoLive(c);
}

void World::Reparent(GameObject& object, GameObject* parent, bool worldPositionStays) {
    if (parent == object.parent_ || parent == &object) return;
    if (parent && parent->IsChildOf(object)) {
        LogError("cannot put {} under its own child {}", object.Path(), parent->Path());
        return;
    }
    // A staged object may only move from one staged parent to another; one without a parent still
    // belongs to the loader, and Detach would not find it.
    if (!object.inScene_ && (!parent || !object.parent_ || parent->inScene_)) {
        LogError("{} is being loaded; only the loader places it", object.Path());
        return;
    }
    if (parent && parent->inScene_ != object.inScene_) {
        LogError("cannot put {} under {}: one of them is still being loaded", object.Path(),
                 parent->Path());
        return;
    }
    // Read before the move, since world values depend on the old parent.
    const glm::vec3 worldPosition = object.transform_.position();
    const glm::quat worldRotation = object.transform_.rotation();
    const glm::vec3 worldScale = object.transform_.lossyScale();
    const bool wasActive = object.activeInHierarchy_;

    // Must come before parent_ changes, as Detach uses parent_ to choose the list to search.
    std::unique_ptr<GameObject> self = Detach(object);
    object.parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        roots_.push_back(std::move(self));

    Transform& t = object.transform_;
    if (worldPositionStays) {
        const Transform* p = parent ? &parent->transform_ : nullptr;
        // The old world pose is expressed in the new parent's space. With an unrotated parent at x
        // = 10 and scale 2, world x = 14 becomes local x = 2, and a world scale of 6 becomes a
        // local scale of 3.
        t.localPosition_ =
            p ? glm::vec3(p->worldToLocal() * glm::vec4(worldPosition, 1.0f)) : worldPosition;
        t.localRotation_ =
            p ? glm::normalize(glm::inverse(p->rotation()) * worldRotation) : worldRotation;
        t.localScale_ = worldScale / (p ? p->lossyScale() : glm::vec3(1.0f));
        t.eulerHintValid_ = false;
    }
    // Needed even when the local values are kept, because the world values now follow another
    // parent.
    t.MarkDirty();

    if (!object.inScene_) return;
    // Calls are made only when the active state changes; a move between two active parents makes
    // none.
    const bool nowActive = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (nowActive && !wasActive) Activate(object);
    if (!nowActive && wasActive) Deactivate(object);
}

void World::AttachStaged(GameObject& parent, std::unique_ptr<GameObject> child) {
    child->parent_ = &parent;
    child->transform_.MarkDirty();
    parent.children_.push_back(std::move(child));
}

// Hands ownership to the caller and leaves parent_ as it was. Null when the object is in neither
// its parent's list nor the roots.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    return owned;
}

// Only marks and queues: the object stays whole, and its components keep getting their calls,
// until FlushDestroyed runs at the end of Step. The flag keeps it from being queued twice.
void World::Destroy(GameObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    destroyObjects_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.emplace_back(&component);
}

void World::DestroyAfter(GameObject& object, double seconds) {
    // A handle, because the object may be gone before the time is up.
    Ref<GameObject> target = &object;
    scheduler_.After(seconds, [this, target] {
        if (GameObject* o = target.get()) Destroy(*o);
    });
}

void World::FlushDestroyed() {
    // OnDestroy calls may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Each queue is moved out before it is walked, as the calls made from here may add to it.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : components)
            if (Component* p = c.get()) DestroyNow(*p);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : objects)
            if (GameObject* p = o.get()) DestroyNow(*p);
    }
}

// Makes the calls for a whole subtree, parents first, and frees nothing. Components whose object
// was never activated were not created, so they get no OnDestroy.
void World::CallDestroyed(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        sequences_.StopAll(c);
        if (c.created_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        // Once more, for sequences that OnDestroy itself started.
        sequences_.StopAll(c);
        scheduler_.CancelAll(c);
        Unregister(c);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) CallDestroyed(*object.children_[i]);
}

void World::DestroyNow(GameObject& object) {
    object.destroyPending_ = true;
    Ref<GameObject> guard = &object;
    if (object.activeInHierarchy_) Deactivate(object);
    // OnDisable may have led to the object being freed, for instance by unloading the scene; the
    // same holds for OnDestroy below.
    if (!guard) return;
    CallDestroyed(object);
    if (!guard) return;
    // Taken out of its list before it is freed; its children go with it, since it owns them.
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyNow(Component& c) {
    // Fetched first, because erasing the component from the list below frees it.
    GameObject& object = c.gameObject();
    if (c.live_) GoDead(c);
    sequences_.StopAll(c);
    if (c.created_) Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
    sequences_.StopAll(c);
    scheduler_.CancelAll(c);
    Unregister(c);
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        if (c.HearsVisibility()) ++visibilityListenersVersion_;
        list.erase(it);
    }
}

// --- Lookup --------------------------------------------------------------------------------------

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    Visit(false, [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

// Follows names from a root down. For "/Hall/Door/Knob" the leading slash is dropped, first is
// "Hall" and rest is "Door/Knob".
GameObject* World::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    std::string_view first = path.substr(0, path.find('/'));
    std::string_view rest =
        first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view();
    for (const auto& root : roots_) {
        if (root->name() != first) continue;
        if (rest.empty()) return root.get();
        // Roots may share a name, so a miss under one goes on to the next.
        if (GameObject* found = root->Find(rest)) return found;
    }
    return nullptr;
}

// --- Messages ------------------------------------------------------------------------------------

bool World::SendMessage(GameObject& target, std::string_view operation) {
    if (!target.activeInHierarchy()) return false;
    bool received = false;
    // An operation may add or destroy components, so the receivers are collected as handles first.
    // Each component that has the operation gets it, not just the first.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target.components()) receivers.emplace_back(c.get());
    for (auto& ref : receivers) {
        Component* c = ref.get();
        if (!c) continue;
        const ClassInfo* info = c->classInfo();
        const OpInfo* op = info ? info->FindOp(operation) : nullptr;
        // A message carries no value, so an operation that takes one does not count as a receiver.
        if (!op || op->param != ParamKind::None) continue;
        received = true;
        Guard(c, op->name, [&] { op->invoke(*c, OpArg{}); });
    }
    if (!received) LogDebug("message {} to {} found no receiver", operation, target.Path());
    return received;
}

// --- Time and the frame --------------------------------------------------------------------------

void World::SetTimeScale(double scale) {
    // A negative scale becomes 0, which pauses game time rather than running it backwards.
    if (scale < 0) scale = 0;
    if (scale == time_.timeScale) return;
    time_.timeScale = scale;
    events_.Write("timescale", {{"value", scale}});
}

void World::RunStarts() {
    if (startQueue_.empty()) return;
    // Moved out first, so components that go live during an OnStart wait for the next RunStarts.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        // One switched off again before its first frame starts when it is next enabled.
        if (!c->live_ || c->started_) continue;
        // Set before the call: if OnStart switches the component off and on, GoLive registers it
        // at once instead of queueing a second start, and the Register below then changes nothing.
        c->started_ = true;
        Guard(c, "OnStart", [&] { c->OnStart(); });
        // OnStart may have switched it off again.
        if (c->live_) Register(*c);
    }
}

// Calls one hook on each listed component. It goes by index because a hook may grow the list and
// move its storage; nulls are components that left. An exception is reported and the pass goes on
// with the next component.
template <void (Component::*Hook)()>
void World::Dispatch(std::vector<Component*>& list, const char* step) {
    // Components added during the pass wait for the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            (c->*Hook)();
        } catch (...) {
            ReportException(c, step, std::current_exception());
        }
    }
}

// Closes the holes in place, keeping the order and rewriting each slot. It must not run during a
// Dispatch pass, which would then skip components or read past the end.
void World::CompactLists() {
    if (listHoles_ == 0) return;
    listHoles_ = 0;
    auto compact = [](std::vector<Component*>& list, std::int32_t Component::*slot) {
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->*slot = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
    };
    compact(updateList_, &Component::updateSlot_);
    compact(lateUpdateList_, &Component::lateUpdateSlot_);
    compact(physicsList_, &Component::physicsSlot_);
}

template <class F>
void World::Timed(std::string_view name, F&& part) {
    if (!profiling_) {
        part();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    part();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Parts with the same name add up, so the two rounds of starts and the repeated physics steps
    // each show as one slice.
    auto it = std::find_if(slices_.begin(), slices_.end(),
                           [&](const FrameSlice& s) { return s.name == name; });
    if (it == slices_.end())
        slices_.push_back({std::string(name), seconds});
    else
        it->seconds += seconds;
}

void World::Step(double realDelta) {
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // The cap applies before the scale: with a cap of 0.1 and a scale of 2, a real delta of 0.5
    // gives 0.2 of game time, while unscaledTime still moves by 0.5.
    const double delta = std::min(realDelta, maxDeltaTime_) * time_.timeScale;
    time_.deltaTime = delta;
    time_.time += delta;
    slices_.clear();
    auto systemsDo = [this](void (System::*phase)(World&)) {
        for (auto& owned : systems_) {
            System& system = *owned;
            Timed(profiling_ ? TypeNameOf(typeid(system)) : std::string(),
                  [&] { (system.*phase)(*this); });
        }
    };

    systemsDo(&System::OnFrameStart);
    Timed("starts", [&] { RunStarts(); });

    // A frame runs as many fixed steps as the game time it covers holds; a long stall is dropped
    // rather than played out as a burst.
    constexpr int kMaxStepsPerFrame = 8;
    physicsAccumulator_ += delta;
    int steps = 0;
    // Time left over carries to the next frame: with a fixed step of 0.02, a delta of 0.05 runs
    // two steps and keeps 0.01. The small tolerance lets a step run when rounding leaves the sum a
    // hair short.
    while (physicsAccumulator_ >= time_.fixedDeltaTime - 1e-9 && steps < kMaxStepsPerFrame) {
        physicsAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Code run inside a step sees the fixed step as deltaTime; the frame's own delta is put
        // back afterwards.
        time_.deltaTime = time_.fixedDeltaTime;
        Timed("physics steps",
              [&] { Dispatch<&Component::OnPhysicsStep>(physicsList_, "OnPhysicsStep"); });
        systemsDo(&System::OnFixedStep);
        time_.inFixedStep = false;
        time_.deltaTime = delta;
        ++steps;
    }
    // With a fixed step of 0.02, a delta of 0.2 runs eight steps and drops the remaining 0.04.
    if (steps == kMaxStepsPerFrame) physicsAccumulator_ = 0.0;

    // A second round, so components that went live during the physics steps start before this
    // frame's updates.
    Timed("starts", [&] { RunStarts(); });
    Timed("updates", [&] { Dispatch<&Component::OnUpdate>(updateList_, "OnUpdate"); });
    systemsDo(&System::OnAfterUpdate);
    Timed("scheduled calls", [&] { scheduler_.Run(); });
    Timed("sequences", [&] { sequences_.ResumeFrame(); });
    Timed("tweens", [&] { tweens_.Update(delta, realDelta); });
    Timed("late updates",
          [&] { Dispatch<&Component::OnLateUpdate>(lateUpdateList_, "OnLateUpdate"); });
    systemsDo(&System::OnLateFrame);
    // After the late updates, so objects destroyed earlier in the frame, scheduled calls included,
    // go in this same frame.
    Timed("destruction", [&] { FlushDestroyed(); });
    // Copied once the frame is complete, so profile_ does not hold a half-filled list.
    if (profiling_) profile_ = slices_;
}

void World::EndFrame() {
    // Runs after destruction, so anything destroyed from here on waits for the next Step.
    sequences_.ResumeEndOfFrame();
    for (auto& system : systems_) system->OnFrameEnd(*this);
    // Last, because the sequences and systems above may still take components off the lists.
    CompactLists();
}

// --- Reporting -----------------------------------------------------------------------------------

void World::ReportException(const Object* object, const char* step, std::exception_ptr error) {
    // The handle tells this object from a later one at the same path, which is logged anew.
    const HandleTable::Id id = object ? object->handleId() : HandleTable::Id{};
    // True only the first time this object, step and problem come together, so a component that
    // throws the same error in OnUpdate every frame logs one line. A message whose text changes is
    // logged again.
    auto firstTime = [&](std::string_view problem) {
        return reported_.insert(fmt::format("{}.{} {} {}", id.index, id.generation, step, problem))
            .second;
    };
    // Builds the name only when a line is written. A null object fails both casts and is reported
    // as the engine.
    auto where = [object] {
        if (const auto* component = dynamic_cast<const Component*>(object)) {
            std::string name = component->typeName();
            if (component->gameObject_) name += " on " + component->gameObject().Path();
            return name;
        }
        if (const auto* gameObject = dynamic_cast<const GameObject*>(object))
            return gameObject->Path();
        return std::string("engine");
    };
    try {
        // Rethrown so the handlers can sort it by type; the first match wins, so the specific one
        // stands before the general ones.
        std::rethrow_exception(error);
    } catch (const MissingReference& e) {
        if (firstTime(e.missing()))
            LogGame("missing reference: {}, {}; {} ended", where(), e.missing(), step);
    } catch (const std::exception& e) {
        if (firstTime(e.what())) LogError("{} failed in {}: {}", where(), step, e.what());
    } catch (...) {
        // There is no message to tell such errors apart, so they share one line per object and
        // step.
        if (firstTime("")) LogError("{} failed in {}", where(), step);
    }
}

}  // namespace engine
