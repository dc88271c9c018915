/*
 * Keeps each renderer listed in the RenderScene while it is enabled, and answers visibility from
 * the stored result if watched, otherwise by asking the scene.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Renderer::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

bool Renderer::IsVisible() const {
    if (watched_) return visible_;
    const auto* scene = world().GetSystem<RenderScene>();
    return IsActiveAndEnabled() && scene && scene->Sees(*this);
}

void Renderer::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
