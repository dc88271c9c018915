/*
 * Keeps delayed and repeating calls in reusable slots and runs the due ones when Run is called. A
 * handle is a slot index plus a generation; freeing a slot advances the generation, so old handles
 * stop matching. Run first collects what is due, then makes the calls in order of time, checking
 * each again because calls may cancel or add others. Owners carry a count of their live entries,
 * which Add and Free must keep in step.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SlotIndex.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Summed frame times can fall a hair short of the due time; this slack spares the call another
// frame of waiting.
constexpr double kTimeEpsilon = 1e-6;
}

double Scheduler::Now(TimeStream stream) const {
    const Time& t = world_.time();
    return stream == TimeStream::Scaled ? t.time : t.unscaledTime;
}

ScheduleHandle Scheduler::Add(std::function<void()> call, Component* owner, TimeStream stream,
                              double delay, double interval, bool repeating) {
    // The caller gets an unset handle, for which IsPending is false and Cancel does nothing.
    if (owner && !owner->gameObject().activeInHierarchy()) {
        LogDebug("{} on {} cannot schedule a call while its object is switched off",
                 owner->typeName(), owner->gameObject().Path());
        return {};
    }
    if (owner) ++owner->scheduledCount_;
    Entry entry;
    entry.call = std::move(call);
    entry.owner = owner;
    entry.owned = owner != nullptr;
    entry.stream = stream;
    entry.due = Now(stream) + delay;
    entry.interval = interval;
    entry.repeating = repeating;
    const std::uint32_t index = TakeSlot(entries_, free_);
    // The slot's generation must survive the overwrite below. A slot freed once holds 2, so a
    // handle from its first use, with 1, no longer matches.
    entry.generation = entries_[index].generation;
    entry.live = true;
    entry.order = nextOrder_++;
    entry.pass = pass_;
    entries_[index] = std::move(entry);
    return {index, entries_[index].generation};
}

ScheduleHandle Scheduler::After(double delay, std::function<void()> call, Component* owner,
                                TimeStream stream) {
    return Add(std::move(call), owner, stream, delay, 0.0, false);
}

ScheduleHandle Scheduler::Repeat(double firstDelay, double interval, std::function<void()> call,
                                 Component* owner, TimeStream stream) {
    return Add(std::move(call), owner, stream, firstDelay, interval, true);
}

bool Scheduler::IsPending(ScheduleHandle h) const {
    return h.IsSet() && h.index < entries_.size() && entries_[h.index].live &&
           entries_[h.index].generation == h.generation;
}

void Scheduler::Free(std::uint32_t index) {
    Entry& e = entries_[index];
    // The owner may already be destroyed; the reference then reads empty and there is no count
    // left to lower.
    if (Component* owner = e.owner.get()) --owner->scheduledCount_;
    e.live = false;
    e.call = nullptr;
    e.owner = nullptr;
    // Skips 0 on wraparound, because a handle with generation 0 counts as unset.
    if (++e.generation == 0) e.generation = 1;
    free_.push_back(index);
}

void Scheduler::Cancel(ScheduleHandle h) {
    if (IsPending(h)) Free(h.index);
}

void Scheduler::CancelAll(Component& owner) {
    // The count spares owners with nothing scheduled a walk over all slots.
    if (owner.scheduledCount_ == 0) return;
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].live && entries_[i].owned && entries_[i].owner.get() == &owner) Free(i);
}

void Scheduler::Clear() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].live) Free(i);
}

std::size_t Scheduler::PendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.live; }));
}

void Scheduler::Run() {
    const std::uint32_t pass = ++pass_;
    struct DueCall {
        double due;
        std::uint64_t order;
        std::uint32_t index;
        std::uint32_t generation;
    };
    // The list is complete before the first call runs, so a call scheduled by another, even with
    // zero delay, is not part of this pass. It holds indices and generations rather than pointers,
    // since `entries_` may grow.
    std::vector<DueCall> due;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.live && e.pass != pass && e.due <= Now(e.stream) + kTimeEpsilon)
            due.push_back({e.due, e.order, i, e.generation});
    }
    // Equal due times fall back to the order of scheduling, which makes the sequence of calls
    // predictable.
    std::sort(due.begin(), due.end(), [](const DueCall& a, const DueCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });

    for (const DueCall& d : due) {
        // An earlier call in this pass may have cancelled this one.
        if (!IsPending({d.index, d.generation})) continue;
        Entry& e = entries_[d.index];
        Component* owner = e.owner.get();
        // `owned` tells a call whose owner is gone, which is dropped, from one that never had an
        // owner, which still runs.
        if (e.owned && !owner) {
            Free(d.index);
            continue;
        }
        // Copied because the call may cancel itself or make `entries_` reallocate while it is
        // running. For the same reason `e` must not be used after the call.
        std::function<void()> call = e.call;
        // The next time counts from the last due time, not from now, so lateness does not add up:
        // due at 1.0 with interval 0.5 and run at 1.02, it is next due at 1.5. After a long frame
        // it catches up by one call per pass. A single call is freed first, so its handle is no
        // longer pending while it runs.
        if (e.repeating)
            e.due += e.interval;
        else
            Free(d.index);
        try {
            call();
        } catch (...) {
            world_.ReportException(owner, "scheduled call", std::current_exception());
        }
    }
}

}  // namespace engine
