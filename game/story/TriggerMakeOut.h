#pragma once
// In the outbuilding: while the player stands in this volume and opens its door, the ghost freezes,
// her sounds fade out, she vanishes, and the rooms behind the door are rearranged.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/Platform.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Door02;
class ScrimAI;

class TriggerMakeOut : public engine::Component {
  public:
    std::vector<engine::Ref<engine::AudioSource>> sources;
    engine::Ref<Door02> door02{"door02"};
    engine::Ref<engine::GameObject> scrimer{"scrimer"};
    engine::Ref<engine::GameObject> scrimerTrigger{"scrimerTrigger"};
    engine::Ref<engine::GameObject> room2{"room2"};
    engine::Ref<engine::GameObject> room3{"room3"};
    engine::Ref<engine::GameObject> room4{"room4"};
    int playerLayer = kPlayerLayer;
    engine::Ref<ScrimAI> scrimAI{"scrimAI"};
    engine::Ref<engine::NavMeshAgent> agent{"agent"};
    bool InTrigger = false;
    bool One = false;

    // Started and run by the door, which opens at the same moment: it goes on if this volume is
    // switched off, and ends quietly if the volume is gone.
    engine::Sequence CorProv();

    static void Register(engine::TypeRegistry& registry);

  protected:
    // Reads the volume through `self` alone, never through `this`, which may be gone by the next
    // step. Not static: clang cannot instrument a static coroutine for its function sanitizer.
    engine::Sequence Run(engine::Ref<TriggerMakeOut> self);
    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
};

}  // namespace game
