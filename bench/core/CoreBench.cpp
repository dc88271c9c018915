// Cost of the frame dispatch and of resuming timed sequences, each beside the plain C++ it stands
// in for: a virtual call per object, and std::coroutine_handle::resume().

#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/World.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counting every allocation of the process shows whether a warmed-up frame allocates at all.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kObjects = 10000;
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

// Outside the anonymous namespace, so the compiler cannot prove the class has no subclasses and
// turn the baseline's virtual call into a direct one: both loops then pay for the same calls.
class Spinner : public engine::Component {
  public:
    long ticks = 0;

    // The same work as OnUpdate, callable from outside the world for the plain loop to compare
    // with.
    virtual void Poke() { ++ticks; }

    engine::Sequence Loop() {
        while (true) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }

  protected:
    void OnUpdate() override { ++ticks; }
};

namespace {

// The baseline: a plain loop making one virtual call on each of the same 10,000 components, laid
// out in memory exactly as the world made them.
void BM_VirtualCallLoop(benchmark::State& state) {
    engine::World world(1);
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i)
        spinners.push_back(world.CreateObject("o").AddComponent<Spinner>());
    for (auto _ : state) {
        for (Spinner* s : spinners) s->Poke();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VirtualCallLoop);

void BM_FrameDispatch(benchmark::State& state) {
    engine::World world(1);
    for (int i = 0; i < kObjects; ++i) world.CreateObject("o").AddComponent<Spinner>();
    world.Step(kFrame);
    world.EndFrame();
    for (auto _ : state) {
        world.Step(kFrame);
        world.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameDispatch);

struct RawTask {
    struct promise_type {
        RawTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

RawTask RawLoop(Spinner* spinner) {
    while (true) {
        ++spinner->ticks;
        co_await std::suspend_always{};
    }
}

// The baseline: raw coroutines doing the same work on the same components, resumed in a loop.
void BM_RawCoroutineResume(benchmark::State& state) {
    engine::World world(1);
    std::vector<std::coroutine_handle<RawTask::promise_type>> handles;
    for (int i = 0; i < kObjects; ++i)
        handles.push_back(RawLoop(world.CreateObject("o").AddComponent<Spinner>()).handle);
    for (auto _ : state) {
        for (auto h : handles) h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles) h.destroy();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RawCoroutineResume);

// Each object also has a running sequence; the frame's cost minus the dispatch alone is the cost
// of resuming the sequences.
void BM_SequenceResume(benchmark::State& state) {
    engine::World world(1);
    for (int i = 0; i < kObjects; ++i) {
        auto* s = world.CreateObject("o").AddComponent<Spinner>();
        s->StartSequence(s->Loop());
    }
    for (int i = 0; i < 3; ++i) {
        world.Step(kFrame);
        world.EndFrame();
    }
    long before = gAllocations.load();
    for (auto _ : state) {
        world.sequences().ResumeFrame();
        // Every pass must see a new frame for NextFrame to be due; the clock is all that moves.
        const_cast<engine::Time&>(world.time()).frameCount++;
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SequenceResume);

void BM_FrameWithSequences(benchmark::State& state) {
    engine::World world(1);
    for (int i = 0; i < kObjects; ++i) {
        auto* s = world.CreateObject("o").AddComponent<Spinner>();
        s->StartSequence(s->Loop());
    }
    world.Step(kFrame);
    world.EndFrame();
    long before = gAllocations.load();
    for (auto _ : state) {
        world.Step(kFrame);
        world.EndFrame();
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameWithSequences);

}  // namespace

BENCHMARK_MAIN();
