#pragma once
// The GLSL of every pass. Each source is the body after the version line: ShaderProgram puts
// `#version 330 core` or `#version 300 es` with precision statements in front, and the same body
// must compile under both, which is what keeps the phone path honest (no implicit int-to-float
// conversions, no desktop-only built-ins).

#include <string_view>

namespace engine::gl::shaders {

// Hashes, noise, the tone curve, fog and the lamp loop, put in front of the passes that use them.
extern const std::string_view kCommon;
extern const std::string_view kLitVertex;
extern const std::string_view kDepthVertex;  // Opaque depth before lighting
extern const std::string_view kDepthFragment;
extern const std::string_view kLitFragment;     // Compiled once per SurfacePattern (PATTERN n)
extern const std::string_view kParticleVertex;  // STREAK 1 for rain, 0 for puffs
extern const std::string_view kParticleFragment;
extern const std::string_view kOverlayVertex;
extern const std::string_view kOverlayFragment;
extern const std::string_view kFullScreenVertex;
extern const std::string_view kQuadVertex;
extern const std::string_view kCopyFragment;
extern const std::string_view kBlurFragment;
extern const std::string_view kCompositeFragment;
extern const std::string_view kFilmFragment;

}  // namespace engine::gl::shaders
