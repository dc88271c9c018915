/*
 * Starts coroutines, records what each waits for, and resumes those whose wait is over. A sequence
 * has a slot, which its handle names, a place in `order_`, which fixes the order of resumption,
 * and a link in its owner's list, which StopAll follows. Control enters a coroutine only through
 * Resume; an awaited wait calls SetWait and returns there. Finish is the one way out while the
 * runner lives, and undoes all three registrations before destroying the frame.
 */
#include "engine/core/SequenceRunner.h"

#include <array>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/SlotIndex.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Coroutine frames of the same size class are recycled. Sequences live on the main thread only.
class FramePool {
  public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;  // Frames up to 4 KiB are pooled.

    void* Allocate(std::size_t size) {
        // Rounds up to whole granules: 100 bytes give class 2, a block of 128. Sizes from 4033
        // bytes reach class 64 and bypass the lists.
        std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        auto& list = lists_[c];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(c* kGranule);
    }
    // `size` must be the one given to Allocate, or the block lands in a list whose users expect
    // another length.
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

void* Sequence::promise_type::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    Pool().Free(p, size);
}

// Only notes the wait. Returning void leaves the coroutine suspended and hands control back to the
// `h.resume()` in Resume. Start must have set `runner` before the first resume.
void WaitAwaiter::await_suspend(Sequence::Handle h) const {
    auto& promise = h.promise();
    promise.runner->SetWait(promise, kind, seconds);
}

// Destroys the frames directly rather than through Finish, so no owner is touched here.
SequenceRunner::~SequenceRunner() {
    for (auto& slot : slots_)
        if (slot.live) slot.handle.destroy();
}

SequenceHandle SequenceRunner::Start(Sequence sequence, Component& owner) {
    // Takes the frame from `sequence`, whose destructor would otherwise destroy it on return.
    Sequence::Handle h = sequence.Release();
    if (!h) return {};
    const std::uint32_t index = TakeSlot(slots_, free_);
    Slot& slot = slots_[index];
    slot.handle = h;
    slot.owner = &owner;
    slot.live = true;
    // The owner's sequences form a doubly linked list of slot indices ended by -1. New ones go in
    // at the head, so StopAll meets the newest first.
    slot.prevOfOwner = -1;
    slot.nextOfOwner = owner.firstSequence_;
    if (owner.firstSequence_ >= 0)
        slots_[static_cast<std::size_t>(owner.firstSequence_)].prevOfOwner =
            static_cast<std::int32_t>(index);
    owner.firstSequence_ = static_cast<std::int32_t>(index);

    auto& promise = h.promise();
    promise.runner = this;
    promise.slot = index;
    promise.order = static_cast<std::uint32_t>(order_.size());
    order_.push_back(h);
    ++running_;
    ++owner.sequenceCount_;
    // Built before Resume, which may start other sequences and move `slots_`, or finish this one
    // and advance its generation. In the latter case the caller gets a handle that already reads
    // as not running.
    SequenceHandle handle{index, slot.generation};
    Resume(h);
    return handle;
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    if (!handle.IsSet() || handle.index >= slots_.size()) return false;
    const Slot& slot = slots_[handle.index];
    return slot.live && slot.generation == handle.generation && !slot.handle.promise().stopped;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    auto& promise = slots_[handle.index].handle.promise();
    // A frame must not be destroyed while its code is executing. A sequence that stops itself,
    // directly or through something it calls, is only marked; it runs on to its next wait or its
    // end, and Resume then finishes it.
    if (promise.resuming)
        promise.stopped = true;
    else
        Finish(handle.index);
}

void SequenceRunner::StopAll(const Component& owner) {
    for (std::int32_t i = owner.firstSequence_; i >= 0;) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        // Read before Stop, because Finish resets the links of the slot.
        const std::int32_t next = slot.nextOfOwner;
        Stop({static_cast<std::uint32_t>(i), slot.generation});
        i = next;
    }
}

// The deadline is fixed when the wait begins: at scaled time 10, a wait of 2 seconds is over at
// 12. The frame and pass are stored so that Due can refuse to resume too early.
void SequenceRunner::SetWait(Sequence::promise_type& p, WaitKind kind, double seconds) const {
    const Time& time = world_.time();
    p.kind = kind;
    p.frame = time.frameCount;
    p.pass = pass_;
    if (kind == WaitKind::Scaled)
        p.until = time.time + seconds;
    else if (kind == WaitKind::Unscaled)
        p.until = time.unscaledTime + seconds;
}

bool SequenceRunner::Due(const Sequence::promise_type& p, bool endOfFrame) const {
    if (p.stopped || p.resuming) return false;
    // Compares passes, not frames, so a sequence that starts this wait during the frame's ordinary
    // pass can resume at the end of that same frame.
    if (endOfFrame) return p.kind == WaitKind::EndOfFrame && p.pass != pass_;
    const Time& time = world_.time();
    // Makes even a wait of 0 seconds last a frame: begun in frame 7, it is due in frame 8 at the
    // earliest.
    if (p.frame >= time.frameCount) return false;
    switch (p.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Scaled:
            return time.time >= p.until - kTimeEpsilon;
        case WaitKind::Unscaled:
            return time.unscaledTime >= p.until - kTimeEpsilon;
        // End-of-frame waits land here and are left to the other kind of pass.
        default:
            return false;
    }
}

void SequenceRunner::Resume(Sequence::Handle h) {
    auto& p = h.promise();
    p.kind = WaitKind::None;
    p.resuming = true;
    // `p` is still valid afterwards: the coroutine also suspends at its end, and Stop does not
    // destroy a frame marked as resuming.
    h.resume();
    p.resuming = false;
    if (h.done()) {
        // Reported before Finish, which clears the slot's owner and destroys the frame that holds
        // the error.
        if (p.error) world_.ReportException(slots_[p.slot].owner, "sequence", p.error);
        Finish(p.slot);
    } else if (p.stopped) {
        Finish(p.slot);
    }
}

void SequenceRunner::Finish(std::uint32_t index) {
    Slot& slot = slots_[index];
    Sequence::Handle h = slot.handle;
    Component* owner = slot.owner;
    // Without a predecessor this is the head of the list, so the owner's own index moves on.
    if (slot.prevOfOwner >= 0)
        slots_[static_cast<std::size_t>(slot.prevOfOwner)].nextOfOwner = slot.nextOfOwner;
    else
        owner->firstSequence_ = slot.nextOfOwner;
    if (slot.nextOfOwner >= 0)
        slots_[static_cast<std::size_t>(slot.nextOfOwner)].prevOfOwner = slot.prevOfOwner;
    slot.prevOfOwner = slot.nextOfOwner = -1;
    slot.live = false;
    slot.handle = {};
    slot.owner = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    // Emptied rather than erased, since RunPass may be walking `order_` by index. This reads the
    // promise, so it must come before the destroy.
    order_[h.promise().order] = {};
    --running_;
    ++finishedSinceCompact_;
    --owner->sequenceCount_;
    // Last, because destroying the frame runs the destructors of the coroutine's locals; by then
    // the slot and the lists no longer refer to it.
    h.destroy();
}

void SequenceRunner::RunPass(bool endOfFrame) {
    ++pass_;
    // Sequences started during the pass are appended and wait at least until the next pass.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied out, as resuming may append to `order_` and move its storage. Sequences finished
        // earlier in the pass read as empty here.
        Sequence::Handle h = order_[i];
        if (h && Due(h.promise(), endOfFrame)) Resume(h);
    }
    Compact();
}

// Closes the gaps left by Finish and keeps the start order. From A, empty, C, the last moves from
// place 2 to 1, and its promise must learn that, or Finish would later clear the wrong entry.
// Writing in place works because `out` never overtakes the entry being read.
void SequenceRunner::Compact() {
    if (finishedSinceCompact_ == 0) return;
    finishedSinceCompact_ = 0;
    std::size_t out = 0;
    for (Sequence::Handle h : order_) {
        if (!h) continue;
        h.promise().order = static_cast<std::uint32_t>(out);
        order_[out++] = h;
    }
    order_.resize(out);
}

void SequenceRunner::ResumeFrame() {
    RunPass(false);
}
void SequenceRunner::ResumeEndOfFrame() {
    RunPass(true);
}

}  // namespace engine
