#pragma once
// A material asset: surface parameters shared by every renderer that uses it. Changing a field
// (a lamp shade going dark, a ghost fading by her material's alpha) changes every renderer using
// the material on the next frame drawn.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/Material.h"

namespace engine {

class Material {
  public:
    std::string name;
    Color color;                      // As authored (sRGB), alpha used when blended
    Color emissive = Color::Black();  // Glow, sRGB
    float emissiveIntensity = 1.0f;
    gl::BlendMode blend = gl::BlendMode::Opaque;
    gl::SurfacePattern pattern = gl::SurfacePattern::None;
    // MeshUv lays the pattern along each part of a model rather than across the model's space.
    gl::PatternMapping mapping = gl::PatternMapping::Box;
    float patternScale = 1.0f;
    float specular = 0.15f;
    float glossiness = 24.0f;

    // The renderer's block, with colours in linear light.
    gl::Material ToRenderer() const;

    // Reads a definition from a scene's "assets" section; returns null with `error` set.
    static std::shared_ptr<Material> FromJson(const std::string& name,
                                              const nlohmann::json& definition, std::string& error);
};

float SrgbToLinear(float c);
glm::vec3 SrgbToLinear(const Color& c);

}  // namespace engine
