/*
 * Converts a light's authored settings into the renderer's form and keeps it listed in the world's
 * render scene, if there is one, while enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"

namespace engine {

gl::Light Light::ToRenderer() const {
    gl::Light l;
    l.type = type;
    l.position = transform().position();
    l.direction = transform().forward();
    l.color = SrgbToLinear(color);
    l.intensity = intensity;
    l.range = range;
    l.outerAngle = spotAngle;
    // The inner cone is held within the outer one: inner 60 with outer 45 gives 45.
    l.innerAngle = innerSpotAngle < spotAngle ? innerSpotAngle : spotAngle;
    l.cullingMask = static_cast<std::uint32_t>(cullingMask);
    return l;
}

void Light::OnEnable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Add(*this);
}

void Light::OnDisable() {
    if (auto* scene = world().GetSystem<RenderScene>()) scene->Remove(*this);
}

}  // namespace engine
