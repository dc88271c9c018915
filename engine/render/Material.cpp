/*
 * Reads materials from JSON and converts them for the renderer. Colours stay in sRGB as authored
 * and become linear only in ToRenderer, so later edits to the fields are converted in the same
 * way.
 */
#include "engine/render/Material.h"

#include <cmath>

#include "engine/render/AssetDefinition.h"

namespace engine {

// The sRGB decoding curve, straight near black and a power above: 0.5 gives about 0.214.
float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

glm::vec3 SrgbToLinear(const Color& c) {
    return {SrgbToLinear(c.r), SrgbToLinear(c.g), SrgbToLinear(c.b)};
}

gl::Material Material::ToRenderer() const {
    gl::Material m;
    // Alpha is passed on unconverted, since it is a blending weight and not a light level.
    m.baseColor = glm::vec4(SrgbToLinear(color), color.a);
    // The intensity multiplies after the conversion, so doubling it doubles the light given off.
    m.emissive = SrgbToLinear(emissive) * emissiveIntensity;
    m.blend = blend;
    m.pattern = pattern;
    m.mapping = mapping;
    m.patternScale = patternScale;
    m.specular = specular;
    m.glossiness = glossiness;
    return m;
}

std::shared_ptr<Material> Material::FromJson(const std::string& name, const nlohmann::json& def,
                                             std::string& error) {
    if (!def.is_object()) {
        error = "a material is {\"color\": ..., \"pattern\": ..., ...}";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    // The reader writes into `error`, which must come in empty: it keeps text already there, and
    // the last line takes any text as failure. Reading goes on after a bad field, but only the
    // first message is kept.
    AssetDefinitionReader r(error);
    for (const auto& [key, value] : def.items()) {
        r.At(key);
        if (key == "color")
            FieldCodec<Color>::Read(m->color, value, r);
        else if (key == "emissive")
            FieldCodec<Color>::Read(m->emissive, value, r);
        else if (key == "emissiveIntensity")
            FieldCodec<float>::Read(m->emissiveIntensity, value, r);
        else if (key == "blend")
            FieldCodec<gl::BlendMode>::Read(m->blend, value, r);
        else if (key == "pattern")
            FieldCodec<gl::SurfacePattern>::Read(m->pattern, value, r);
        else if (key == "mapping")
            FieldCodec<gl::PatternMapping>::Read(m->mapping, value, r);
        else if (key == "patternScale")
            FieldCodec<float>::Read(m->patternScale, value, r);
        else if (key == "specular")
            FieldCodec<float>::Read(m->specular, value, r);
        else if (key == "glossiness")
            FieldCodec<float>::Read(m->glossiness, value, r);
        else
            r.Error(
                "unknown material field; use color, emissive, emissiveIntensity, blend, pattern, "
                "mapping, patternScale, specular, glossiness");
    }
    return error.empty() ? m : nullptr;
}

}  // namespace engine
