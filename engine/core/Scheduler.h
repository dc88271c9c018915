#pragma once
// Delayed and repeating calls on a named clock. A call bound to an owner component is cancelled
// with it: when the owner's object is switched off and when the owner is destroyed (a component
// schedules on itself with Component::After and Component::Repeat). An owner whose object is
// switched off cannot schedule. Calls made while the scheduler runs start on the next frame at
// the earliest. A call that throws ends just that call, as every call into game code does.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class World;

struct ScheduleHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsSet() const { return generation != 0; }
};

class Scheduler {
  public:
    explicit Scheduler(World& world) : world_(world) {}

    ScheduleHandle After(double delay, std::function<void()> call, Component* owner = nullptr,
                         TimeStream stream = TimeStream::Scaled);
    ScheduleHandle Repeat(double firstDelay, double interval, std::function<void()> call,
                          Component* owner = nullptr, TimeStream stream = TimeStream::Scaled);
    void Cancel(ScheduleHandle handle);
    bool IsPending(ScheduleHandle handle) const;
    void CancelAll(Component& owner);
    // Scheduled calls belong to the scene they were made in; a scene change drops them all.
    void Clear();
    std::size_t PendingCount() const;

    void Run();

  private:
    struct Entry {
        std::function<void()> call;
        Ref<Component> owner;
        bool owned = false;
        double due = 0;
        double interval = 0;
        bool repeating = false;
        TimeStream stream = TimeStream::Scaled;
        std::uint64_t order = 0;
        std::uint32_t pass = 0;
        std::uint32_t generation = 1;
        bool live = false;
    };

    ScheduleHandle Add(std::function<void()> call, Component* owner, TimeStream stream,
                       double delay, double interval, bool repeating);
    double Now(TimeStream stream) const;
    void Free(std::uint32_t index);

    World& world_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::uint64_t nextOrder_ = 0;
    std::uint32_t pass_ = 0;
};

}  // namespace engine
