#pragma once
// Owns every running sequence of a world and resumes them between frames in the order they were
// started, so a run is reproducible.

#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
class World;

class SequenceRunner {
  public:
    explicit SequenceRunner(World& world) : world_(world) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Adopts the sequence and runs it at once up to its first wait. The owner must outlive it:
    // the world stops a component's sequences before the component goes away.
    SequenceHandle Start(Sequence sequence, Component& owner);
    // A sequence stopped from inside itself finishes the step it is in and ends at its next wait.
    void Stop(SequenceHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    std::size_t RunningCount() const { return running_; }

    // Resumes every sequence whose wait is over (all kinds but end-of-frame).
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Called by the awaitables.
    void SetWait(Sequence::promise_type& promise, WaitKind kind, double seconds) const;

  private:
    struct Slot {
        Sequence::Handle handle;
        Component* owner = nullptr;
        std::uint32_t generation = 1;
        // The owner's other sequences, so stopping them all never scans the whole runner.
        std::int32_t prevOfOwner = -1;
        std::int32_t nextOfOwner = -1;
        bool live = false;
    };

    void Resume(Sequence::Handle h);
    void Finish(std::uint32_t slot);
    bool Due(const Sequence::promise_type& p, bool endOfFrame) const;
    void RunPass(bool endOfFrame);
    void Compact();

    World& world_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Sequence::Handle> order_;  // Start order; null where a sequence has finished.
    std::size_t running_ = 0;
    std::size_t finishedSinceCompact_ = 0;
    std::uint32_t pass_ = 0;
};

}  // namespace engine
