// Sections: GPU meshes and lit programs, construction and resources, the frame (order of passes),
// one camera (clear, scene block, culling, lit draws).

#include "engine/render/gl/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/gl/CameraMath.h"
#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/render/gl/LightSelection.h"
#include "engine/render/gl/LightUniforms.h"
#include "engine/render/gl/OverlayPass.h"
#include "engine/render/gl/ParticlePass.h"
#include "engine/render/gl/Primitives.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/SceneBlock.h"
#include "engine/render/gl/ScreenEffectsPass.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/ToneMap.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>

namespace engine::gl {
namespace {

// --- GPU meshes and lit programs -----------------------------------------------------------------

// Where the lit shader takes a material's values from (kLitVertex).
constexpr GLuint kBaseColorAttribute = 3;
constexpr GLuint kEmissiveAttribute = 4;
constexpr GLuint kShineAttribute = 5;

// Drawing by tiles (Impl::DrawByTiles): the grid a camera's view is cut into; a draw is cut only
// when it takes at least this many lamps and has few enough triangles that drawing it again per
// tile costs little; the draws a frame's world keeps within, with room left for the particles,
// the screen effects and the overlay; and what a draw more costs a software renderer, as pixels
// shaded with one lamp more (a tile of a 640 x 360 image is 19,200 pixels).
constexpr int kTileColumns = 4;
constexpr int kTileRows = 3;
constexpr int kFewestTiledLamps = 3;
constexpr int kMostTiledTriangles = 4096;
constexpr int kDrawBudget = 170;
constexpr float kTileDrawCost = 20000.0f;

// How many pixels of the tile from `lo` to `hi` (pixels) a box in the space that `toClip` takes to
// clip space may cover: where it is on the screen, or the whole tile if it reaches behind the eye.
float CoveredPixels(const glm::mat4& toClip, glm::vec3 boxLo, glm::vec3 boxHi, glm::ivec2 lo,
                    glm::ivec2 hi, glm::vec2 viewLo, glm::vec2 viewSize) {
    glm::vec2 screenLo(INFINITY), screenHi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 c = toClip * glm::vec4(i & 1 ? boxHi.x : boxLo.x, i & 2 ? boxHi.y : boxLo.y,
                                               i & 4 ? boxHi.z : boxLo.z, 1.0f);
        if (c.w <= 1e-3f) return static_cast<float>((hi.x - lo.x) * (hi.y - lo.y));
        const glm::vec2 at = viewLo + (glm::vec2(c) / c.w + 1.0f) * 0.5f * viewSize;
        screenLo = glm::min(screenLo, at);
        screenHi = glm::max(screenHi, at);
    }
    const glm::vec2 size = glm::min(screenHi, glm::vec2(hi)) - glm::max(screenLo, glm::vec2(lo));
    return std::max(size.x, 0.0f) * std::max(size.y, 0.0f);
}

struct GpuMesh {
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GLsizei indexCount = 0;
    BoundingSphere bounds;
    glm::vec3 lo{0.0f}, hi{0.0f};
};

struct LitProgram {
    ShaderProgram program;
    GLint world, normalMatrix, objectScale, meshUv;
    LightUniforms lights;
};

LitProgram MakeLitProgram(GraphicsApi api, int pattern) {
    const std::string define = fmt::format("#define PATTERN {}\n", pattern);
    ShaderProgram program(api, fmt::format("lit surface, pattern {}", pattern),
                          {shaders::kCommon, shaders::kLitVertex},
                          {define, shaders::kCommon, shaders::kLitFragment});
    BindSceneBlock(program.id());
    auto at = [&](const char* name) { return program.Uniform(name); };
    const GLint world = at("u_world"), normalMatrix = at("u_normalMatrix"),
                objectScale = at("u_objectScale"), meshUv = at("u_meshUv");
    const LightUniforms lights = LightUniforms::Of(program);
    return {std::move(program), world, normalMatrix, objectScale, meshUv, lights};
}

// A draw item that passed the camera's culling, with its handles resolved.
struct Queued {
    const DrawItem* item;
    const GpuMesh* mesh;
    const Material* material;
    float depth;
    // The pixels it may show in (x, y, width, height); walls hide the rest.
    glm::ivec4 scissor;
    // The rooms whose lamps may light it.
    RoomBits rooms;
};

// What was last drawn into the scene image, to tell a frame of the same world from a new one.
struct DrawnWorld {
    std::vector<Camera> cameras;
    std::vector<DrawItem> items;
    std::vector<Light> lights;
    std::vector<Box> rooms;
    std::vector<Box> openings;
    std::vector<ParticleBatch> particles;
    Environment environment;
    glm::ivec2 size{0};
    std::uint64_t resources = 0;
    bool valid = false;

    bool Shows(const RenderFrame& f, glm::ivec2 s, std::uint64_t r) const {
        return valid && s == size && r == resources && f.environment == environment &&
               f.cameras == cameras && f.items == items && f.particles == particles &&
               f.rooms == rooms && f.openings == openings && SameLightInView(f.lights, s);
    }
    // A lamp flickering in a room out of sight (a candle wavers under the pause menu too) leaves
    // the picture as it was.
    bool SameLightInView(const std::vector<Light>& now, glm::ivec2 s) const {
        if (now.size() != lights.size()) return false;
        std::optional<std::vector<Frustum>> views;
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i] == lights[i]) continue;
            if (!views) {
                views.emplace();
                for (const Camera& c : cameras) {
                    const float aspect =
                        (c.viewport.width * static_cast<float>(s.x)) /
                        std::max(c.viewport.height * static_cast<float>(s.y), 1.0f);
                    views->emplace_back(ProjectionMatrix(c, aspect) * ViewMatrix(c));
                }
            }
            for (const Light* l : {&now[i], &lights[i]})
                for (const Frustum& view : *views)
                    if (view.Intersects({l->position, l->range})) return false;
        }
        return true;
    }
    void Keep(const RenderFrame& f, glm::ivec2 s, std::uint64_t r) {
        cameras = f.cameras;
        items = f.items;
        lights = f.lights;
        rooms = f.rooms;
        openings = f.openings;
        particles = f.particles;
        environment = f.environment;
        size = s;
        resources = r;
        valid = true;
    }
};

}  // namespace

struct Renderer::Impl {
    explicit Impl(GraphicsDevice& d);

    void RenderInto(const RenderFrame& frame, GLuint output, glm::ivec2 size);
    // Every camera, in depth order, into `scene`.
    void DrawWorld(const RenderFrame& frame, GLuint scene, glm::ivec2 sceneSize);
    void DrawCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 size);
    void DrawQueued(const Queued& q, std::span<const Light> lights, const LitProgram*& current);
    bool DrawByTiles(const Queued& q, std::span<const Light> lights,
                     const std::vector<LightPick>& picks, const LitVolume& volume,
                     const LitProgram& p);
    void DrawElements(const Queued& q);
    void Scissor(glm::ivec4 box) {
        if (box == scissor) return;
        scissor = box;
        glScissor(box.x, box.y, box.z, box.w);
    }

    GraphicsDevice& device;
    std::vector<LitProgram> lit;
    ShaderProgram depthOnly;
    GLint depthWorld;
    ResourcePool<GpuMesh, MeshTag> meshes;
    std::array<MeshHandle, kPrimitiveShapeCount> primitives{};
    ResourcePool<Material, MaterialTag> materials;
    ParticlePass particles;
    OverlayPass overlay;
    ScreenEffectsPass effects;
    GlBuffer sceneBlock;
    RenderStats stats;
    LightPicker picker;
    float resolutionScale = 1.0f;
    // Moves on whenever a mesh or material is made, changed or removed.
    std::uint64_t resourcesVersion = 1;
    DrawnWorld drawn;

    // Kept between frames so a steady frame allocates nothing.
    std::vector<std::size_t> cameraOrder;
    std::vector<const GpuMesh*> itemMeshes;
    std::vector<const Material*> itemMaterials;
    std::vector<int> visibleLights;
    // The rooms each of the frame's lights lights, and the visible lights an item's rooms take.
    std::vector<RoomBits> lightRooms;
    std::vector<int> lampsHere;
    std::vector<Queued> depthFirst;
    std::vector<Queued> opaque;
    std::vector<Queued> blended;
    PackedLights packed;
    RoomLayout roomLayout;
    RoomCulling walls;
    // The scissor box last set while drawing a camera's items.
    glm::ivec4 scissor{0};
    bool cullByRooms = true;
    // The camera being drawn, for drawing by tiles: its matrix and inverse, where it is in
    // pixels (x, y, width, height), and how many more draws its tiles may take.
    glm::mat4 viewProjection{1.0f};
    glm::mat4 clipToWorld{1.0f};
    glm::ivec4 viewPixels{0};
    int tileDrawsLeft = 0;
    std::vector<LightPick> tilePicks;
    bool lightTiles = true;
    // Flushes every flushEvery world draws (none when 0); drawsUnflushed counts towards it.
    int flushEvery = 0;
    int drawsUnflushed = 0;
};

// --- Construction and resources ------------------------------------------------------------------

Renderer::Impl::Impl(GraphicsDevice& d)
    : device(d),
      depthOnly(d.api(), "opaque depth", {shaders::kCommon, shaders::kDepthVertex},
                {shaders::kCommon, shaders::kDepthFragment}),
      depthWorld(depthOnly.Uniform("u_world")),
      particles(d.api()),
      overlay(d.api()),
      effects(d.api()) {
    BindSceneBlock(depthOnly.id());
    for (int pattern = 0; pattern < kSurfacePatternCount; ++pattern)
        lit.push_back(MakeLitProgram(d.api(), pattern));
}

Renderer::Renderer(GraphicsDevice& device) : impl_(std::make_unique<Impl>(device)) {
    for (int shape = 0; shape < kPrimitiveShapeCount; ++shape)
        impl_->primitives[shape] = CreateMesh(MakePrimitive(static_cast<PrimitiveShape>(shape)));
}

Renderer::~Renderer() = default;

MeshHandle Renderer::Primitive(PrimitiveShape shape) const {
    return impl_->primitives[static_cast<int>(shape)];
}

MeshHandle Renderer::CreateMesh(const MeshData& data) {
    if (const std::string problem = CheckMeshData(data); !problem.empty()) {
        LogError("renderer: mesh not uploaded: {}", problem);
        return {};
    }
    GpuMesh mesh;
    // Position, normal and uv; then, for a mesh that carries its surfaces, colour, glow and shine.
    const bool surfaces = !data.surfaces.empty();
    const std::size_t floats = surfaces ? 18 : 8;
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * floats);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        const glm::vec3 p = data.positions[i], n = data.normals[i];
        const glm::vec2 uv = data.uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        if (!surfaces) continue;
        const VertexSurface& v = data.surfaces[i];
        interleaved.insert(interleaved.end(), {v.baseColor.x, v.baseColor.y, v.baseColor.z,
                                               v.baseColor.w, v.emissive.x, v.emissive.y,
                                               v.emissive.z, v.shine.x, v.shine.y, v.shine.z});
    }
    glBindVertexArray(mesh.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(floats * sizeof(float));
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
    };
    attribute(0, 3, 0);
    attribute(1, 3, 3);
    attribute(2, 2, 6);
    // Without them the draw's material gives the values (DrawQueued).
    if (surfaces) {
        attribute(kBaseColorAttribute, 4, 8);
        attribute(kEmissiveAttribute, 3, 12);
        attribute(kShineAttribute, 3, 15);
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    mesh.bounds = ComputeBounds(data);
    mesh.lo = mesh.hi = data.positions.front();
    for (const glm::vec3& p : data.positions) {
        mesh.lo = glm::min(mesh.lo, p);
        mesh.hi = glm::max(mesh.hi, p);
    }
    ++impl_->resourcesVersion;
    return impl_->meshes.Add(std::move(mesh));
}

void Renderer::DestroyMesh(MeshHandle mesh) {
    ++impl_->resourcesVersion;
    impl_->meshes.Remove(mesh);
}

MaterialHandle Renderer::CreateMaterial(const Material& material) {
    ++impl_->resourcesVersion;
    return impl_->materials.Add(material);
}

bool Renderer::SetMaterial(MaterialHandle handle, const Material& material) {
    Material* block = impl_->materials.Find(handle);
    if (!block) return false;
    // The scene sets every material it draws with every frame, mostly to what it was.
    if (*block == material) return true;
    *block = material;
    ++impl_->resourcesVersion;
    return true;
}

const Material* Renderer::FindMaterial(MaterialHandle handle) const {
    return impl_->materials.Find(handle);
}

void Renderer::DestroyMaterial(MaterialHandle handle) {
    ++impl_->resourcesVersion;
    impl_->materials.Remove(handle);
}

TextureHandle Renderer::CreateTexture(int width, int height, std::span<const std::uint8_t> rgba) {
    return impl_->overlay.CreateTexture(width, height, rgba);
}

void Renderer::DestroyTexture(TextureHandle texture) {
    impl_->overlay.DestroyTexture(texture);
}

void Renderer::Render(const RenderFrame& frame, RenderTarget& target) {
    impl_->RenderInto(frame, target.framebuffer(), target.size());
}

void Renderer::RenderToWindow(const RenderFrame& frame) {
    impl_->RenderInto(frame, 0, impl_->device.DrawableSize());
}

void Renderer::SetResolutionScale(float scale) {
    impl_->resolutionScale = std::clamp(scale, 0.25f, 1.0f);
}

void Renderer::SetRoomCulling(bool on) {
    impl_->cullByRooms = on;
    ++impl_->resourcesVersion;
}

void Renderer::SetLightTiles(bool on) {
    impl_->lightTiles = on;
    ++impl_->resourcesVersion;
}

void Renderer::SetFlushEvery(int draws) {
    impl_->flushEvery = std::max(draws, 0);
}

float Renderer::resolutionScale() const {
    return impl_->resolutionScale;
}

const RenderStats& Renderer::stats() const {
    return impl_->stats;
}

// --- The frame -----------------------------------------------------------------------------------

void Renderer::Impl::RenderInto(const RenderFrame& frame, GLuint output, glm::ivec2 size) {
    const int rejectedBefore = stats.rejectedItems;
    stats = {};
    // A minimised window has no pixels to draw.
    if (size.x <= 0 || size.y <= 0) return;

    overlay.UploadAtlas(frame.overlay.atlas);
    // A screen that hides the whole picture (an opaque backdrop) leaves nothing of the world to
    // draw under it.
    if (const std::optional<glm::vec4> cover = overlay.Arrange(frame.overlay.quads, size)) {
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        glViewport(0, 0, size.x, size.y);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(cover->x, cover->y, cover->z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        overlay.Draw(frame.overlay.quads, size, stats);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        return;
    }

    // Handles are resolved once a frame, however many cameras draw the item.
    itemMeshes.resize(frame.items.size());
    itemMaterials.resize(frame.items.size());
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        itemMeshes[i] = meshes.Find(frame.items[i].mesh);
        itemMaterials[i] = materials.Find(frame.items[i].material);
        if (!itemMeshes[i] || !itemMaterials[i]) ++stats.rejectedItems;
    }
    if (stats.rejectedItems > 0 && rejectedBefore == 0)
        LogWarning(
            "renderer: {} draw items name a mesh or material that does not exist; they are "
            "not drawn",
            stats.rejectedItems);

    const glm::ivec2 sceneSize =
        glm::max(glm::ivec2(glm::round(glm::vec2(size) * resolutionScale)), glm::ivec2(1));
    const bool viaSceneImage = ScreenEffectsPass::NeedsSceneImage(frame.effects, sceneSize != size);
    // A world that is just as it was when last drawn (a game paused under a menu or a note) is
    // the image already drawn: on a software renderer that is most of the frame saved.
    const bool sceneChanged = !viaSceneImage || !drawn.Shows(frame, sceneSize, resourcesVersion);
    if (sceneChanged) {
        DrawWorld(frame, viaSceneImage ? effects.SceneImage(sceneSize).framebuffer() : output,
                  sceneSize);
        if (viaSceneImage)
            drawn.Keep(frame, sceneSize, resourcesVersion);
        else
            drawn.valid = false;
    }

    // The image keeps an alpha of 1 throughout (a compositor would otherwise see through the
    // window); only the passes that write whole pixels touch alpha.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (viaSceneImage) effects.Resolve(frame.effects.blur, sceneChanged, output, size, stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    if (frame.effects.film.enabled) effects.Film(frame.effects.film, output, size, stats);
    overlay.Draw(frame.overlay.quads, size, stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::Impl::DrawWorld(const RenderFrame& frame, GLuint scene, glm::ivec2 sceneSize) {
    drawsUnflushed = 0;
    // Walls keep each lamp's light to the rooms it can get into.
    roomLayout.Set(frame.rooms, frame.openings);
    lightRooms.resize(frame.lights.size());
    for (std::size_t i = 0; i < frame.lights.size(); ++i)
        lightRooms[i] = roomLayout.LitBy(frame.lights[i].position, frame.lights[i].range);

    glBindFramebuffer(GL_FRAMEBUFFER, scene);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    cameraOrder.resize(frame.cameras.size());
    std::iota(cameraOrder.begin(), cameraOrder.end(), std::size_t{0});
    std::stable_sort(cameraOrder.begin(), cameraOrder.end(), [&](std::size_t a, std::size_t b) {
        return frame.cameras[a].depth < frame.cameras[b].depth;
    });
    // Pixels no camera clears start black, not with whatever the last frame left.
    const bool firstClearsAll = !cameraOrder.empty() && [&] {
        const Camera& c = frame.cameras[cameraOrder.front()];
        return c.clear == ClearMode::ColorAndDepth && c.viewport.x <= 0.0f &&
               c.viewport.y <= 0.0f && c.viewport.x + c.viewport.width >= 1.0f &&
               c.viewport.y + c.viewport.height >= 1.0f;
    }();
    if (!firstClearsAll) {
        glViewport(0, 0, sceneSize.x, sceneSize.y);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t index : cameraOrder) DrawCamera(frame, frame.cameras[index], sceneSize);
}

// --- One camera ----------------------------------------------------------------------------------

void Renderer::Impl::DrawCamera(const RenderFrame& frame, const Camera& camera, glm::ivec2 size) {
    const int x0 = std::clamp(static_cast<int>(std::lround(camera.viewport.x * size.x)), 0, size.x);
    const int y0 = std::clamp(static_cast<int>(std::lround(camera.viewport.y * size.y)), 0, size.y);
    const int x1 = std::clamp(
        static_cast<int>(std::lround((camera.viewport.x + camera.viewport.width) * size.x)), 0,
        size.x);
    const int y1 = std::clamp(
        static_cast<int>(std::lround((camera.viewport.y + camera.viewport.height) * size.y)), 0,
        size.y);
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) return;
    glViewport(x0, y0, width, height);

    const float exposure = frame.environment.exposure;
    if (camera.clear != ClearMode::None) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, width, height);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clear == ClearMode::ColorAndDepth) {
            const glm::vec3 c = ToneMap(camera.clearColor, exposure);
            glClearColor(c.x, c.y, c.z, 1.0f);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

    viewProjection =
        ProjectionMatrix(camera, static_cast<float>(width) / static_cast<float>(height)) *
        ViewMatrix(camera);
    clipToWorld = glm::inverse(viewProjection);
    viewPixels = {x0, y0, width, height};
    const Frustum frustum(viewProjection);
    const glm::vec3 forward = camera.rotation * glm::vec3(0.0f, 0.0f, 1.0f);

    const Environment& env = frame.environment;
    SceneBlock block{};
    block.viewProjection = viewProjection;
    block.cameraPos = glm::vec4(camera.position, exposure);
    const float pixelAngle =
        2.0f * std::tan(glm::radians(camera.verticalFov) * 0.5f) / static_cast<float>(height);
    block.cameraRight = glm::vec4(camera.rotation * glm::vec3(1.0f, 0.0f, 0.0f), pixelAngle);
    block.cameraUp = glm::vec4(camera.rotation * glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
    block.ambient = glm::vec4(env.ambient, 0.0f);
    block.fogColor = glm::vec4(env.fog.color, 0.0f);
    if (env.fog.mode == FogMode::ExponentialSquared) {
        block.fog = {env.fog.density * env.fog.density, 0.0f, 0.0f, 0.0f};
    } else if (env.fog.mode == FogMode::Linear) {
        block.fog = {0.0f, env.fog.end, 1.0f / std::max(env.fog.end - env.fog.start, 1e-3f), 1.0f};
    }
    glBindBuffer(GL_UNIFORM_BUFFER, sceneBlock.id());
    glBufferData(GL_UNIFORM_BUFFER, sizeof(block), &block, GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kSceneBlockBinding, sceneBlock.id());

    // A light whose sphere of reach misses the frustum cannot touch a visible pixel.
    visibleLights.clear();
    for (std::size_t i = 0; i < frame.lights.size(); ++i) {
        const Light& light = frame.lights[i];
        if (light.intensity > 0.0f && light.range > 0.0f &&
            frustum.Intersects({light.position, light.range}))
            visibleLights.push_back(static_cast<int>(i));
    }

    const bool byRooms = cullByRooms && !frame.rooms.empty();
    if (byRooms) walls.Begin(roomLayout, viewProjection, camera.position);
    const glm::ivec4 wholeView{x0, y0, width, height};
    // A part of the screen in pixels, a pixel wider all round than the part it covers.
    const auto pixels = [&](const RoomCulling::Rect& r) {
        const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
        const glm::ivec2 lo =
            glm::max(glm::ivec2(glm::floor((r.lo + 1.0f) * 0.5f * size)) - 1, glm::ivec2(0));
        const glm::ivec2 hi = glm::min(glm::ivec2(glm::ceil((r.hi + 1.0f) * 0.5f * size)) + 1,
                                       glm::ivec2(width, height));
        return glm::ivec4(x0 + lo.x, y0 + lo.y, hi.x - lo.x, hi.y - lo.y);
    };

    depthFirst.clear();
    opaque.clear();
    blended.clear();
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!itemMeshes[i] || !itemMaterials[i]) continue;
        if (item.layer < 0 || item.layer > 31 || !(camera.cullingMask & (1u << item.layer)))
            continue;
        const BoundingSphere bounds = TransformBounds(itemMeshes[i]->bounds, item.world);
        if (!frustum.Intersects(bounds)) continue;
        glm::ivec4 scissor = wholeView;
        glm::vec3 lo, hi;
        if (byRooms || item.rooms == 0)
            WorldBounds(item.world, itemMeshes[i]->lo, itemMeshes[i]->hi, lo, hi);
        if (byRooms) {
            RoomCulling::Rect through;
            if (!walls.MaySee(item.place, lo, hi, &through)) continue;
            scissor = pixels(through);
        }
        const Queued q{&item,
                       itemMeshes[i],
                       itemMaterials[i],
                       glm::dot(bounds.center - camera.position, forward),
                       scissor,
                       item.rooms != 0 ? item.rooms : roomLayout.Touched(lo, hi)};
        if (item.depthOnly)
            depthFirst.push_back(q);
        else
            (itemMaterials[i]->blend == BlendMode::Opaque ? opaque : blended).push_back(q);
    }
    // Near to far lets the depth test skip hidden pixels; blended surfaces go far to near so
    // each one blends over what is behind it.
    const auto nearFirst = [](const Queued& a, const Queued& b) { return a.depth < b.depth; };
    std::sort(depthFirst.begin(), depthFirst.end(), nearFirst);
    std::sort(opaque.begin(), opaque.end(), nearFirst);
    std::sort(blended.begin(), blended.end(),
              [](const Queued& a, const Queued& b) { return a.depth > b.depth; });

    // Tiles take what is left of the frame's draws once every item has one, with room to spare
    // for the particles, the screen effects and the overlay.
    tileDrawsLeft =
        kDrawBudget - static_cast<int>(depthFirst.size() + opaque.size() + blended.size());

    const LitProgram* current = nullptr;
    glDepthMask(GL_TRUE);
    // What is seen only through a doorway is drawn only where the doorway is: a software
    // renderer then spends nothing on the rest of it, which the walls around the doorway hide.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, width, height);
    scissor = wholeView;
    // Depth first, shading nothing, then the lit draws shade only what survived it.
    if (!depthFirst.empty()) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        depthOnly.Use();
        for (const Queued& q : depthFirst) {
            Scissor(q.scissor);
            glUniformMatrix4fv(depthWorld, 1, GL_FALSE, glm::value_ptr(q.item->world));
            glBindVertexArray(q.mesh->vertexArray.id());
            DrawElements(q);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glDepthFunc(GL_LEQUAL);
    }
    for (const Queued& q : opaque) DrawQueued(q, frame.lights, current);
    glDepthFunc(GL_LESS);
    if (!blended.empty()) {
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        for (const Queued& q : blended) DrawQueued(q, frame.lights, current);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    particles.Draw(frame.particles, camera.cullingMask, frustum, env.ambient, frame.lights,
                   visibleLights, picker, stats);
}

void Renderer::Impl::DrawQueued(const Queued& q, std::span<const Light> lights,
                                const LitProgram*& current) {
    Scissor(q.scissor);
    const Material& m = *q.material;
    const LitProgram& p = lit[static_cast<int>(m.pattern)];
    if (&p != current) {
        p.program.Use();
        current = &p;
    }
    const glm::mat4& world = q.item->world;
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(world));
    const glm::vec3 scale{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                          glm::length(glm::vec3(world[2]))};
    glUniformMatrix4fv(p.world, 1, GL_FALSE, glm::value_ptr(world));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(p.objectScale, 1, glm::value_ptr(scale));
    // A mesh that carries its surfaces reads them from its vertices instead.
    const VertexSurface surface = SurfaceOf(m);
    glVertexAttrib4fv(kBaseColorAttribute, glm::value_ptr(surface.baseColor));
    glVertexAttrib3fv(kEmissiveAttribute, glm::value_ptr(surface.emissive));
    glVertexAttrib3fv(kShineAttribute, glm::value_ptr(surface.shine));
    glUniform1f(p.meshUv,
                m.mapping == PatternMapping::MeshUv || q.item->bakedPattern ? 1.0f : 0.0f);
    lampsHere.clear();
    for (int light : visibleLights)
        if (lightRooms[light] & q.rooms) lampsHere.push_back(light);
    const LitVolume volume = LitVolume::Of(world, q.mesh->lo, q.mesh->hi);
    const std::vector<LightPick>& picks = picker.Pick(lights, lampsHere, volume, q.item->layer);
    glBindVertexArray(q.mesh->vertexArray.id());
    if (DrawByTiles(q, lights, picks, volume, p)) return;
    p.lights.Upload(PackLights(lights, picks, packed), packed);
    DrawElements(q);
}

void Renderer::Impl::DrawElements(const Queued& q) {
    glDrawElements(GL_TRIANGLES, q.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += q.mesh->indexCount / 3;
    if (flushEvery > 0 && ++drawsUnflushed >= flushEvery) {
        glFlush();
        drawsUnflushed = 0;
    }
}

// A software renderer pays for every lamp of a draw at every pixel it shades, and a floor under
// four rooms takes a dozen lamps, though most of them light only a part of it. Such a draw is
// made a part of the screen at a time: the view is cut into tiles, each tile takes the lamps that
// reach what of the surface can be seen through it, and a row's neighbouring tiles that take the
// same lamps are drawn together; when that saves more shading than the draws it adds cost. The
// lamps left out add nothing where they are left out, and the rest keep their order, so the
// picture is the same to the bit.
bool Renderer::Impl::DrawByTiles(const Queued& q, std::span<const Light> lights,
                                 const std::vector<LightPick>& picks, const LitVolume& volume,
                                 const LitProgram& p) {
    if (!lightTiles || static_cast<int>(picks.size()) < kFewestTiledLamps ||
        q.mesh->indexCount / 3 > kMostTiledTriangles || tileDrawsLeft <= 0)
        return false;
    // Each tile's part of the screen, in pixels, and which picks reach what is seen there.
    struct Tile {
        glm::ivec2 lo, hi;
        bool seen = false;
        std::uint32_t lamps = 0;
        // The pixels of the tile that what is seen of the draw there may cover.
        float area = 0.0f;
    };
    std::array<Tile, kTileColumns * kTileRows> tiles;
    const glm::ivec2 clipLo(q.scissor.x, q.scissor.y),
        clipHi = clipLo + glm::ivec2(q.scissor.z, q.scissor.w);
    const glm::vec2 viewLo(viewPixels.x, viewPixels.y), viewSize(viewPixels.z, viewPixels.w);
    const glm::mat4 toClip = viewProjection * volume.world;
    // Lamps a pixel, summed over the pixels the draw may cover, drawn whole.
    float whole = 0.0f;
    for (int row = 0; row < kTileRows; ++row)
        for (int column = 0; column < kTileColumns; ++column) {
            Tile& tile = tiles[row * kTileColumns + column];
            const glm::ivec2 from(viewPixels.x + viewPixels.z * column / kTileColumns,
                                  viewPixels.y + viewPixels.w * row / kTileRows);
            const glm::ivec2 to(viewPixels.x + viewPixels.z * (column + 1) / kTileColumns,
                                viewPixels.y + viewPixels.w * (row + 1) / kTileRows);
            tile.lo = glm::max(from, clipLo);
            tile.hi = glm::min(to, clipHi);
            if (tile.lo.x >= tile.hi.x || tile.lo.y >= tile.hi.y) continue;
            // A pixel wider all round than the tile, so no pixel of it is missed.
            const glm::vec2 ndcLo = (glm::vec2(tile.lo - 1) - viewLo) / viewSize * 2.0f - 1.0f;
            const glm::vec2 ndcHi = (glm::vec2(tile.hi + 1) - viewLo) / viewSize * 2.0f - 1.0f;
            LitVolume part = volume;
            if (!PartSeenThrough(volume, viewProjection, clipToWorld, ndcLo, ndcHi, part.lo,
                                 part.hi))
                continue;
            tile.seen = true;
            tile.lamps = PicksReaching(lights, picks, part);
            tile.area = CoveredPixels(toClip, part.lo, part.hi, tile.lo, tile.hi, viewLo, viewSize);
            whole += tile.area * static_cast<float>(picks.size());
        }

    // Runs of seen tiles along a row that take the same lamps.
    struct Run {
        glm::ivec2 lo, hi;
        std::uint32_t lamps;
    };
    std::array<Run, kTileColumns * kTileRows> runs;
    int runCount = 0;
    float tiled = 0.0f;
    for (int row = 0; row < kTileRows; ++row) {
        bool open = false;
        for (int column = 0; column < kTileColumns; ++column) {
            const Tile& tile = tiles[row * kTileColumns + column];
            if (!tile.seen) {
                open = false;
                continue;
            }
            tiled += tile.area * static_cast<float>(std::popcount(tile.lamps));
            if (open && runs[runCount - 1].lamps == tile.lamps) {
                runs[runCount - 1].hi = tile.hi;
                continue;
            }
            runs[runCount++] = {tile.lo, tile.hi, tile.lamps};
            open = true;
        }
    }
    // Each draw more costs about as much as shading this many pixels with one more lamp.
    tiled += static_cast<float>(runCount - 1) * kTileDrawCost;
    if (tiled >= whole || runCount - 1 > tileDrawsLeft) return false;
    tileDrawsLeft -= runCount - 1;
    for (int r = 0; r < runCount; ++r) {
        const Run& run = runs[r];
        tilePicks.clear();
        for (std::size_t i = 0; i < picks.size(); ++i)
            if (run.lamps & (1u << i)) tilePicks.push_back(picks[i]);
        p.lights.Upload(PackLights(lights, tilePicks, packed), packed);
        Scissor({run.lo.x, run.lo.y, run.hi.x - run.lo.x, run.hi.y - run.lo.y});
        DrawElements(q);
    }
    return true;
}

}  // namespace engine::gl
