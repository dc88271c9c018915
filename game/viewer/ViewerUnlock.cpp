/*
 * Sets the viewer button and its caption once, at start, from the saved progress that
 * Menu::EpisodeOneFinished reads.
 */
#include "game/viewer/ViewerUnlock.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/Platform.h"
#include "game/flow/Menu.h"

namespace game {

void ViewerUnlock::Register(engine::TypeRegistry& r) {
    r.Class<ViewerUnlock>("ViewerUnlock")
        .Field("buttonViewer", &ViewerUnlock::buttonViewer)
        .Field("textViewer", &ViewerUnlock::textViewer);
}

void ViewerUnlock::OnStart() {
    const std::optional<bool> finished = Menu::EpisodeOneFinished(Services(world()).saved());
    // Without an answer, the button and caption stay as they already are.
    if (!finished) return;
    buttonViewer->SetInteractable(*finished);
    textViewer->color = *finished ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
}

}  // namespace game
