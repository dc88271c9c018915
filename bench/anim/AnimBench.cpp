// Cost of one frame of animation: 500 clip players, each playing a looping clip of four tracks
// (a door frame's scale, a leaf's position and turn, a handle's turn).
//
//     bench_anim --benchmark_filter=SamplePlayers

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/World.h"
#include "engine/scene/AssetLibrary.h"

namespace {

using namespace engine;

// Builds a two-second looping clip with four tracks. An empty path stands for the player's own
// object, and the others name children below it. `phase` shifts the leaf's z position and its
// turn, so clips with different phases hold different values.
std::shared_ptr<AnimationClip> Swing(const std::string& name, float phase) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 2.0f;
    clip->wrap = WrapMode::Loop;
    AnimationTrack scale("", AnimatedProperty::LocalScale);
    AnimationTrack move("Leaf", AnimatedProperty::LocalPosition, Interpolation::Smooth);
    AnimationTrack turn("Leaf", AnimatedProperty::LocalRotation, Interpolation::Smooth);
    AnimationTrack handle("Leaf/Handle", AnimatedProperty::LocalRotation);
    // Five keys, half a second apart, with `s` going 0, 1, 0, 1, 0. The first and last keys are
    // equal, so the loop closes without a jump. With phase 3, the key at 0.5 s has scale 1.01, x
    // 0.05, a turn of 83 and a handle turn of -30.
    for (int k = 0; k <= 4; ++k) {
        const float t = 0.5f * static_cast<float>(k);
        const float s = static_cast<float>(k % 2);
        scale.AddKey(t, glm::vec3(1.0f + 0.01f * s));
        move.AddKey(t, {0.05f * s, 0.0f, phase});
        turn.AddKey(t, {0.0f, 80.0f * s + phase, 0.0f});
        handle.AddKey(t, {0.0f, 0.0f, -30.0f * s});
    }
    clip->tracks = {scale, move, turn, handle};
    return clip;
}

void SamplePlayers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world(1);
    AssetLibrary& assets = world.AddSystem<AssetLibrary>();
    InstallAnim(world, assets);
    for (int i = 0; i < count; ++i) {
        GameObject& door = world.CreateObject("Door " + std::to_string(i));
        // The child names must match the track paths "Leaf" and "Leaf/Handle".
        GameObject& leaf = world.CreateObject("Leaf", &door);
        world.CreateObject("Handle", &leaf);
        auto* player = door.AddComponent<ClipPlayer>();
        player->playAutomatically = false;
        player->clips = {Swing("Swing", static_cast<float>(i % 7)), Swing("Sway", 3.0f)};
        player->Play("Swing");
    }
    // One step outside the timed loop keeps first-frame work out of the measurement.
    world.Step(1.0 / 60);
    for (auto _ : state) {
        world.Step(1.0 / 60);
        world.EndFrame();
    }
    state.counters["players"] = count;
    // Counts one item per player per frame, so the reported rate is players animated per second.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SamplePlayers)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
