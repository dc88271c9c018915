#pragma once
// Timed sequences: C++20 coroutines that a component starts and the world resumes between frames.
// A sequence reads top to bottom as the steps it performs, with co_await Wait(...) between them:
//
//     Sequence Door::Lock() {
//         aus->Play();
//         co_await Wait(lockSound->Length());   // seconds of scaled game time
//         hud->TextDialog(text, 5);
//     }
//
// Starting runs the sequence at once up to its first wait. Every wait lasts at least one frame.
// The owner can stop it by handle; its object switching off or being destroyed ends it. A missing
// reference inside a sequence ends that sequence only, with one debug line.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>

namespace engine {

class SequenceRunner;

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Unscaled, EndOfFrame };

class [[nodiscard]] Sequence {
  public:
    struct promise_type {
        // The runner's bookkeeping lives in the frame itself, so a resume touches no memory that
        // the coroutine does not touch anyway.
        SequenceRunner* runner = nullptr;
        std::uint32_t slot = 0;   // In the runner's handle table.
        std::uint32_t order = 0;  // Position in the runner's start-ordered list.
        WaitKind kind = WaitKind::None;
        bool stopped = false;
        bool resuming = false;
        std::uint32_t pass = 0;
        std::uint64_t frame = 0;
        double until = 0;
        std::exception_ptr error;

        Sequence get_return_object() noexcept {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from size-class free lists, so a warmed-up game allocates nothing per
        // sequence started and nothing at all per wait.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

// Names a running sequence; stays valid to hold after the sequence has ended (it then reads as not
// running). A default handle was never set.
struct SequenceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsSet() const { return generation != 0; }
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time: stands still while the time scale is 0.
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Scaled, seconds};
}
// Seconds of real time: runs on while the game is paused.
inline WaitAwaiter WaitUnscaled(double seconds) {
    return {WaitKind::Unscaled, seconds};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
// After the frame has been drawn.
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

}  // namespace engine
