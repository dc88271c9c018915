/*
 * Converts the scene's light and air settings for the renderer, turning colours from sRGB to
 * linear and multiplying exposure by brightness.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Material.h"

namespace engine {

gl::Environment RenderSettings::ToRenderer() const {
    gl::Environment e;
    e.ambient = SrgbToLinear(ambient);
    e.fog.mode = fogMode;
    e.fog.color = SrgbToLinear(fogColor);
    e.fog.density = fogDensity;
    e.fog.start = fogStart;
    e.fog.end = fogEnd;
    e.exposure = exposure * brightness;
    return e;
}

}  // namespace engine
