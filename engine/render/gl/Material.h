#pragma once
// A material is a shared block of surface parameters. Draw items refer to it by handle, so
// changing one block (a lamp switched off, a wall darkened by a scare) changes every item drawn
// with it in the next frame.

#include <algorithm>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/gl/MeshData.h"

namespace engine::gl {

enum class BlendMode {
    Opaque,
    Alpha,  // Drawn after the opaque world, far to near, without writing depth
};

// Procedural surfaces, so the house reads as a house without image files. Each draws in the
// material's base colour (the brick red, the grass green) and adds its own structure, relief
// and wetness on top.
enum class SurfacePattern {
    None,
    WoodPlanks,  // Floor boards running along the surface's first axis
    Brick,
    Plaster,
    Wallpaper,  // Striped paper with a small diamond print
    Shingles,   // Roof tiles in staggered rows, rain-wet
    WetGrass,
    WetEarth,  // Mud with glossy puddles
    Stone,     // Irregular flagstones
    Metal,     // Brushed, with strong highlights
};

inline constexpr int kSurfacePatternCount = static_cast<int>(SurfacePattern::Metal) + 1;

// Where a pattern takes its surface coordinates from.
enum class PatternMapping {
    // From the object's own position, scaled by its world scale and projected along the
    // dominant axis of the normal: bricks keep their size on any wall box and stay put on a
    // moving door.
    Box,
    // From the mesh's uvs, read as metres: for custom meshes that want a pattern laid along them.
    MeshUv,
};

struct Material {
    glm::vec4 baseColor{0.8f, 0.8f, 0.8f, 1.0f};  // Linear colour; alpha is used when blended
    glm::vec3 emissive{0.0f};                     // Linear radiance added after lighting
    BlendMode blend = BlendMode::Opaque;
    SurfacePattern pattern = SurfacePattern::None;
    PatternMapping mapping = PatternMapping::Box;
    float patternScale = 1.0f;  // 1 draws a pattern at its natural size, 2 twice as large
    float specular = 0.15f;     // Strength of lamp highlights, 0 to 1; patterns scale it
    float glossiness = 24.0f;   // Highlight tightness (a Blinn-Phong exponent)

    friend bool operator==(const Material&, const Material&) = default;
};

// The values a draw of the material gives each of its pixels, as the shader takes them.
inline VertexSurface SurfaceOf(const Material& m) {
    // A zero pattern scale would divide the pattern into nothing but NaNs.
    return {m.baseColor,
            m.emissive,
            {std::max(m.specular, 0.0f), std::max(m.glossiness, 1.0f),
             std::max(m.patternScale, 1e-3f)}};
}

}  // namespace engine::gl
