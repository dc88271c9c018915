#include "engine/core/SequenceRunner.h"

#include <array>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Coroutine frames of the same size class are recycled. Sequences live on the main thread only.
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;  // Frames up to 4 KiB are pooled.

    void* Allocate(std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        auto& list = lists_[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(c * kGranule);
    }
    void Free(void* p, std::size_t size) {
        std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        lists_[c].push_back(p);
    }

private:
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
    std::array<std::vector<void*>, kClasses> lists_;
};

// Never destroyed: a frame may be freed during static destruction, after any pool object would be.
FramePool& Pool() {
    static FramePool* pool = new FramePool;
    return *pool;
}

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) { return Pool().Allocate(size); }
void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { Pool().Free(p, size); }

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    auto& promise = h.promise();
    promise.runner->SetWait(promise.slot, kind, seconds);
}

SequenceRunner::~SequenceRunner() {
    for (auto& slot : slots_)
        if (slot.live) slot.handle.destroy();
}

SequenceHandle SequenceRunner::Start(Sequence sequence, Component& owner) {
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        slots_[index].generation = 1;
    }
    Slot& slot = slots_[index];
    slot.handle = h;
    slot.owner = &owner;
    slot.kind = WaitKind::None;
    slot.live = true;
    slot.stopped = false;
    h.promise().runner = this;
    h.promise().slot = index;
    order_.push_back({index, slot.generation});
    ++running_;
    ++owner.sequenceCount_;
    SequenceHandle handle{index, slot.generation};
    Resume(index);
    return handle;
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    if (!handle.IsSet() || handle.index >= slots_.size()) return false;
    const Slot& slot = slots_[handle.index];
    return slot.live && !slot.stopped && slot.generation == handle.generation;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    if (slots_[handle.index].resuming)
        slots_[handle.index].stopped = true;
    else
        Finish(handle.index);
}

void SequenceRunner::StopAll(const Component& owner) {
    if (owner.sequenceCount_ == 0) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].live && slots_[i].owner == &owner) Stop({i, slots_[i].generation});
    }
}

void SequenceRunner::SetWait(std::uint32_t index, WaitKind kind, double seconds) {
    Slot& slot = slots_[index];
    const Time& time = world_.time();
    slot.kind = kind;
    slot.frame = time.frameCount;
    slot.pass = pass_;
    slot.until = (kind == WaitKind::Unscaled ? time.unscaledTime : time.time) + seconds;
}

bool SequenceRunner::Due(const Slot& slot, bool endOfFrame) const {
    if (!slot.live || slot.stopped || slot.resuming) return false;
    if (endOfFrame) return slot.kind == WaitKind::EndOfFrame && slot.pass != pass_;
    const Time& time = world_.time();
    if (slot.frame >= time.frameCount) return false;
    switch (slot.kind) {
        case WaitKind::NextFrame: return true;
        case WaitKind::Scaled: return time.time >= slot.until - kTimeEpsilon;
        case WaitKind::Unscaled: return time.unscaledTime >= slot.until - kTimeEpsilon;
        default: return false;
    }
}

void SequenceRunner::Resume(std::uint32_t index) {
    slots_[index].kind = WaitKind::None;
    slots_[index].resuming = true;
    Sequence::Handle h = slots_[index].handle;
    h.resume();
    // The slot vector may have grown while the sequence ran: look the slot up again.
    Slot& slot = slots_[index];
    slot.resuming = false;
    if (std::exception_ptr error = h.promise().error) {
        world_.ReportException(slot.owner, "sequence", error);
        Finish(index);
        return;
    }
    if (h.done() || slot.stopped) Finish(index);
}

void SequenceRunner::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    Sequence::Handle h = slot.handle;
    Component* owner = slot.owner;
    slot.live = false;
    slot.stopped = false;
    slot.handle = {};
    slot.owner = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --running_;
    --owner->sequenceCount_;
    h.destroy();
}

void SequenceRunner::RunPass(bool endOfFrame) {
    ++pass_;
    // Sequences started during the pass are appended and wait at least until the next pass.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto [index, generation] = order_[i];
        const Slot& slot = slots_[index];
        if (slot.generation == generation && Due(slot, endOfFrame)) Resume(index);
    }
    Compact();
}

void SequenceRunner::Compact() {
    std::erase_if(order_, [this](const Entry& e) {
        return !slots_[e.index].live || slots_[e.index].generation != e.generation;
    });
}

void SequenceRunner::ResumeFrame() { RunPass(false); }
void SequenceRunner::ResumeEndOfFrame() { RunPass(true); }

}  // namespace engine
