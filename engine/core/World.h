#pragma once
// The world: the scene tree, the clock, and the services every component reaches through it
// (sequences, scheduler, tweens, random numbers, named messages, the event log, systems).
// Nothing in the engine is global but the debug log and the type registry, so a test can run two
// worlds side by side.
//
// Sections: objects and activation; lookup; messages; time and the frame; systems; reporting.

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"
#include "engine/core/TweenService.h"

namespace engine {

class World {
  public:
    explicit World(std::uint64_t seed = Random::SeedFromClock());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- Objects and activation ------------------------------------------------------------------
    // A new object in the scene, under `parent` or at the root; its components get their calls as
    // they are added.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An object that belongs to this world but not yet to its scene: the loader builds a whole
    // scene this way and hands it over with AdoptRoots, so no call runs on a half-built scene.
    std::unique_ptr<GameObject> CreateStaged(std::string name);
    Component* AddStagedComponent(GameObject& object, std::unique_ptr<Component> component);
    void AttachStaged(GameObject& parent, std::unique_ptr<GameObject> child);
    void AdoptRoots(std::vector<std::unique_ptr<GameObject>> roots);
    // Destroys every object of the scene now, with their OnDisable and OnDestroy calls.
    void UnloadScene();

    // Destruction happens at the end of the frame; until then the object is still there.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyAfter(GameObject& object, double seconds);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // --- Lookup ----------------------------------------------------------------------------------
    // Lookups see an object as active when its own switch and its parents' are on, also while the
    // scene it came with is still making its components: a creation call finds an object listed
    // after its own in the scene file as well as one listed before.
    //
    // The first active object with the tag, in scene order.
    GameObject* FindWithTag(std::string_view tag) const;
    // "/House/Kitchen/Door".
    GameObject* FindPath(std::string_view path) const;
    // Moves on whenever a component that hears of visibility (Component::HearsVisibility) joins
    // or leaves an object of the world; the visibility system compares it to skip the work.
    std::uint64_t visibilityListenersVersion() const { return visibilityListenersVersion_; }
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        Visit(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        Visit(includeInactive, [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // The first active T of the scene, remembered for the next call until it is gone. The memory
    // is this world's, so no world ever sees another's objects through it.
    template <class T>
    T* FindFirstRemembered() {
        Ref<Component>& remembered = remembered_[std::type_index(typeid(T))];
        if (Component* c = remembered.get()) return static_cast<T*>(c);
        T* found = FindFirst<T>();
        remembered = found;
        return found;
    }

    // --- Messages --------------------------------------------------------------------------------
    // Runs the operation of that name on every component of the object that registered one.
    // Returns whether any did.
    bool SendMessage(GameObject& target, std::string_view operation);

    // --- Time and the frame ----------------------------------------------------------------------
    const Time& time() const { return time_; }
    void SetTimeScale(double scale);
    // Longest frame the game clock takes at once; a longer stall is not played out in one frame.
    void SetMaxDeltaTime(double seconds) { maxDeltaTime_ = seconds; }
    // Runs every logic phase of one frame of `realDelta` seconds, up to the point of drawing.
    void Step(double realDelta);
    // After the frame was drawn: end-of-frame sequences and the systems' frame end.
    void EndFrame();

    // Where the last frame's time went, by system and by phase of the components' calls, in
    // seconds of the wall clock; measured only while profiling is on (the maintainers' overlay).
    // Nothing the game does reads it.
    struct FrameSlice {
        std::string name;
        double seconds = 0.0;
    };
    void SetProfiling(bool on) { profiling_ = on; }
    bool profiling() const { return profiling_; }
    const std::vector<FrameSlice>& frameProfile() const { return profile_; }

    SequenceRunner& sequences() { return sequences_; }
    Scheduler& scheduler() { return scheduler_; }
    TweenService& tweens() { return tweens_; }
    Random& random() { return random_; }
    EventLog& events() { return events_; }
    HandleTable& handles() { return handles_.table; }

    // --- Systems ---------------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systemsByType_[std::type_index(typeid(T))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // --- Reporting -------------------------------------------------------------------------------
    // Runs one call of a component; a missing reference or another exception ends just that call
    // with one debug line naming the component, its object and the field.
    template <class F>
    void Guard(const Component* component, const char* step, F&& call) {
        try {
            call();
        } catch (...) {
            ReportException(component, step, std::current_exception());
        }
    }
    // `where` is the component or object whose call it was (null: the engine's own). A failure
    // that repeats (the same object, step and problem, as an emptied field read every frame) is
    // logged the first time only.
    void ReportException(const Object* where, const char* step, std::exception_ptr error);

  private:
    friend class GameObject;
    friend class Component;
    friend class ComponentEvents;

    // Components in the three lists below have started; a component joins them after OnStart.
    template <void (Component::*Hook)()>
    void Dispatch(std::vector<Component*>& list, const char* step);

    void SetObjectActive(GameObject& object, bool active);
    void SetComponentEnabled(Component& component, bool enabled);
    void OnComponentAdded(Component& component);
    void Reparent(GameObject& object, GameObject* parent, bool worldPositionStays);

    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void Create(Component& c);
    void GoLive(Component& c);
    void GoDead(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void RunStarts();
    void CompactLists();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void CallDestroyed(GameObject& object);
    void MarkInScene(GameObject& object, bool inScene);
    std::unique_ptr<GameObject> Detach(GameObject& object);

    template <class F>
    void Visit(bool includeInactive, F&& visit) const {
        for (const auto& root : roots_)
            if (!VisitTree(*root, includeInactive, visit)) return;
    }
    template <class F>
    static bool VisitTree(GameObject& o, bool includeInactive, F& visit) {
        if (!includeInactive && !o.activeSelf()) return true;
        if (!visit(o)) return false;
        for (const auto& child : o.children())
            if (!VisitTree(*child, includeInactive, visit)) return false;
        return true;
    }

    // First, so that it is given back last, after everything that may still hold a handle.
    struct HandleLease {
        HandleLease() : table(HandleTable::Acquire()) {}
        ~HandleLease() { HandleTable::Release(table); }
        HandleLease(const HandleLease&) = delete;
        HandleLease& operator=(const HandleLease&) = delete;
        HandleTable& table;
    } handles_;
    Time time_;
    double maxDeltaTime_ = 1.0 / 3.0;
    double physicsAccumulator_ = 0.0;
    bool profiling_ = false;
    std::vector<FrameSlice> profile_;
    std::vector<FrameSlice> slices_;
    Random random_;
    EventLog events_;
    SequenceRunner sequences_;
    Scheduler scheduler_;
    TweenService tweens_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> physicsList_;
    // Entries cleared from the lists since they were last compacted.
    std::size_t listHoles_ = 0;
    std::uint64_t visibilityListenersVersion_ = 0;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;

    // Runs `part` and, while profiling, adds its wall time to the slice called `name`.
    template <class F>
    void Timed(std::string_view name, F&& part);

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;
    std::unordered_map<std::type_index, Ref<Component>> remembered_;
    // Failures already logged: the object's handle, the step and the problem.
    std::unordered_set<std::string> reported_;
};

template <class T>
T& Component::RequireSystem() const {
    if (T* t = world().GetSystem<T>()) return *t;
    ThrowMissing("the world has no " + TypeNameOf(typeid(T)));
}

}  // namespace engine
