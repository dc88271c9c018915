/*
 * Requests the next scene, then shows the translated "loading" term followed by three dots, and
 * sets the time scale to 1 so that time runs even if it was stopped before.
 */
#include "game/flow/startEp2.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Platform.h"

namespace game {

void startEp2::Register(engine::TypeRegistry& r) {
    r.Class<startEp2>("startEp2")
        .Field("textStartEpisode2", &startEp2::textStartEpisode2)
        .Op("StartScene2", &startEp2::StartScene2)
        .UsesTerm("loading");
}

void startEp2::StartScene2() {
    RequireSystem<engine::SceneManager>().LoadScene("Episode_2");
    textStartEpisode2->SetText(Tr(world(), "loading") + "...");
    world().SetTimeScale(1.0);
}

}  // namespace game
