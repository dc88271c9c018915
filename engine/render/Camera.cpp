/*
 * Converts a camera's authored settings into the renderer's form and keeps the camera listed in
 * the world's render scene while it is enabled. A world without a render scene is left alone.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"

namespace engine {

gl::Camera Camera::ToRenderer() const {
    gl::Camera c;
    c.position = transform().position();
    c.rotation = transform().rotation();
    c.verticalFov = fieldOfView;
    c.nearClip = nearClipPlane;
    // Keeps some depth between the planes: near 0.05 with far 0.05 gives a far plane at 0.06.
    c.farClip = farClipPlane > nearClipPlane ? farClipPlane : nearClipPlane + 0.01f;
    c.viewport = {viewport.x, viewport.y, viewport.z, viewport.w};
    c.clear = clearFlags == CameraClear::SolidColor ? gl::ClearMode::ColorAndDepth
              : clearFlags == CameraClear::Depth    ? gl::ClearMode::DepthOnly
                                                    : gl::ClearMode::None;
    c.clearColor = SrgbToLinear(backgroundColor);
    c.depth = depth;
    // The default of -1 becomes a mask with all 32 bits set.
    c.cullingMask = static_cast<std::uint32_t>(cullingMask);
    return c;
}

void Camera::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

void Camera::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
