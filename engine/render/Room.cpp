/*
 * Lists rooms and openings in the RenderScene while they are enabled, and turns their boxes into
 * the renderer's form.
 */
#include "engine/render/Room.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

gl::Box RoomBox::ToRenderer() const {
    // A negative size would swap the low and high corners; size -4 about centre 0 still gives -2
    // to 2.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    return {transform().localToWorld(), center - half, center + half};
}

void Room::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

void Room::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

void Opening::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

void Opening::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
