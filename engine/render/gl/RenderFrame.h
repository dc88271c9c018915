#pragma once
// The frame description: everything the renderer draws in one frame, as plain data. The scene
// components fill it every frame (reusing its vectors, so steady frames allocate nothing) and
// hand it to Renderer::Render. It holds no GL types and knows nothing of objects or components.
//
// Conventions: left-handed world, Y up, +Z forward; lengths in metres; angles in degrees;
// colours and light in linear space (the renderer tone-maps), except the overlay's, which are
// display colours as a UI designer picks them.
//
// Sections: handles and enums, cameras, draw items, lights and environment, particles, screen
// effects, overlay, the frame.

#include "engine/render/gl/ResourceHandle.h"
#include "engine/render/gl/RoomCulling.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine::gl {

// --- Cameras -------------------------------------------------------------------------------------

enum class ClearMode {
    ColorAndDepth,
    DepthOnly,  // With a higher depth: an overlay camera drawing over the cameras before it
    None,
};

// A part of the render target in fractions of its size, origin at the bottom left.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;

    friend bool operator==(const ViewportRect&, const ViewportRect&) = default;
};

struct Camera {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // Identity looks along +Z with +Y up
    float verticalFov = 60.0f;
    float nearClip = 0.05f;
    float farClip = 100.0f;
    ViewportRect viewport;
    ClearMode clear = ClearMode::ColorAndDepth;
    // Linear, tone-mapped like the world, so a background set to the fog colour meets fogged
    // geometry without a seam.
    glm::vec3 clearColor{0.0f};
    int depth = 0;                    // Lower draws first
    std::uint32_t cullingMask = ~0u;  // Bit n set: draws items and particles on layer n

    friend bool operator==(const Camera&, const Camera&) = default;
};

// --- Draw items ----------------------------------------------------------------------------------

struct DrawItem {
    MeshHandle mesh;
    MaterialHandle material;
    glm::mat4 world{1.0f};
    int layer = 0;  // 0 to 31
    // The mesh's uvs already hold the pattern's coordinates: meshes baked from many objects
    // (StaticBatches), whose box mapping was worked out object by object.
    bool bakedPattern = false;
    // Drawn only into the depth, before the lit draws, which then shade each pixel once: the
    // static geometry of a region in one mesh, whatever its materials. The opaque lit items drawn
    // after it still write depth, so what it leaves out is drawn as ever.
    bool depthOnly = false;
    // Where it lies among the frame's rooms (RoomLayout::PlaceOf), for a mesh made of many
    // objects, whose bounds together may reach across rooms that none of them is in; -1 has it
    // worked out from its bounds.
    int place = -1;
    // The rooms whose lamps may light it (RoomLayout::Touched), for such a mesh; 0 has them
    // worked out from its bounds.
    RoomBits rooms = 0;

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

// --- Lights and environment ----------------------------------------------------------------------

enum class LightType { Point, Spot };

struct Light {
    LightType type = LightType::Point;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // Spot lights only
    glm::vec3 color{1.0f, 0.75f, 0.45f};
    float intensity = 1.0f;
    float range = 8.0f;  // The light falls smoothly to nothing here
    // Full cone angles of a spot light: full strength inside the inner cone, none outside the
    // outer one.
    float innerAngle = 30.0f;
    float outerAngle = 45.0f;
    // Bit n set: lights items and particles on layer n. Nothing casts shadows, so this is how a
    // porch lamp is kept from shining through the wall onto the room behind it.
    std::uint32_t cullingMask = ~0u;

    friend bool operator==(const Light&, const Light&) = default;
};

enum class FogMode { None, ExponentialSquared, Linear };

struct Fog {
    FogMode mode = FogMode::ExponentialSquared;
    glm::vec3 color{0.008f, 0.011f, 0.018f};
    float density = 0.045f;  // ExponentialSquared
    float start = 5.0f;      // Linear
    float end = 40.0f;       // Linear

    friend bool operator==(const Fog&, const Fog&) = default;
};

// The defaults are a night: almost no ambient light, blue-black fog that swallows the distance.
struct Environment {
    glm::vec3 ambient{0.012f, 0.016f, 0.028f};  // Sky light from above; half as much from below
    Fog fog;
    float exposure = 1.0f;

    friend bool operator==(const Environment&, const Environment&) = default;
};

// --- Particles -----------------------------------------------------------------------------------

enum class ParticleShape {
    Streak,  // Rain: a thin line from the position back along the velocity
    Puff,    // Smoke, mist: a soft round sprite facing the camera
};

enum class ParticleBlend { Alpha, Additive };

struct Particle {
    glm::vec3 position{0.0f};
    float size = 0.1f;  // Streak width or puff diameter
    glm::vec3 velocity{0.0f};
    glm::vec4 color{1.0f};  // Linear; alpha is opacity

    friend bool operator==(const Particle&, const Particle&) = default;
};

struct ParticleBatch {
    ParticleShape shape = ParticleShape::Streak;
    ParticleBlend blend = ParticleBlend::Alpha;
    // Lit particles take the ambient light and the lamps around them (rain glints near a lamp);
    // unlit ones shine with their own colour.
    bool lit = true;
    float streakSeconds = 0.03f;  // Streak length is the distance travelled in this time
    int layer = 0;
    std::vector<Particle> particles;

    friend bool operator==(const ParticleBatch&, const ParticleBatch&) = default;
};

// --- Screen effects ------------------------------------------------------------------------------

struct BlurEffect {
    bool enabled = false;
    // Radius in pixels of a 720-line image (it scales with the image); from 0 (sharp) up, and
    // smooth in between so it can be faded in.
    float amount = 4.0f;
};

struct FilmEffect {
    bool enabled = false;
    float intensity = 0.5f;  // 0 to 1
    float time = 0.0f;       // Seconds; moves the grain and the scratches
};

struct ScreenEffects {
    BlurEffect blur;
    FilmEffect film;
};

// --- Overlay -------------------------------------------------------------------------------------

enum class OverlayFill {
    Color,  // A plain coloured quad
    Image,  // The quad's texture, tinted by its colour
    Glyph,  // Coverage from the alpha atlas, in the quad's colour
};

// A rectangle in pixels of the render target, origin at the top left, y down.
struct OverlayQuad {
    glm::vec2 position{0.0f};  // Top-left corner
    glm::vec2 size{0.0f};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // Min u, min v, max u, max v; v = 0 is the top row
    glm::vec4 color{1.0f};                 // Display colour with alpha
    float opacity = 1.0f;                  // Multiplies alpha: a fading group sets it
    OverlayFill fill = OverlayFill::Color;
    TextureHandle texture;  // Image fills only
    int order = 0;          // Lower draws first; equal orders draw in list order
};

// A single-channel coverage bitmap owned by someone else (the text engine). Only the dirty
// rectangle is uploaded, unless the atlas is new to the renderer or changed size. The pixels
// need to stay valid only until Render returns.
struct AlphaAtlasView {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> pixels;  // width * height, top row first
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } dirty;
};

struct Overlay {
    std::vector<OverlayQuad> quads;
    AlphaAtlasView atlas;
};

// --- The frame -----------------------------------------------------------------------------------

struct RenderFrame {
    std::vector<Camera> cameras;
    std::vector<DrawItem> items;
    std::vector<Light> lights;
    // Where walls hide what is behind them (RoomCulling).
    std::vector<Box> rooms;
    std::vector<Box> openings;
    Environment environment;
    std::vector<ParticleBatch> particles;
    ScreenEffects effects;
    Overlay overlay;

    // Empties the lists, keeping the memory of all but the particle batches', for the next
    // frame.
    void Clear() {
        cameras.clear();
        items.clear();
        lights.clear();
        rooms.clear();
        openings.clear();
        particles.clear();
        overlay.quads.clear();
        overlay.atlas = {};
        environment = {};
        effects = {};
    }
};

}  // namespace engine::gl
