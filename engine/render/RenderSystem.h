#pragma once
// Draws the world: each frame it gathers the render components into the renderer's frame
// description (cameras in depth order, mesh renderers with their shared materials, the ones that
// keep still gathered into batches, lamps, fog, particles, screen effects, the UI overlay) and
// renders it to the window or to an off-screen target. Only a run that shows pictures has one;
// headless runs do without.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/System.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/gl/GraphicsDevice.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/RenderTarget.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

class Material;
class MeshRenderer;
class Model;
class World;

class RenderSystem : public System {
  public:
    // Paints the 2D overlay for a target of the given size in pixels.
    using OverlayPainter = std::function<void(gl::Overlay& overlay, int width, int height)>;

    RenderSystem(World& world, gl::GraphicsDevice& device);
    ~RenderSystem() override;

    gl::Renderer& renderer() { return *renderer_; }
    void SetOverlayPainter(OverlayPainter painter) { painter_ = std::move(painter); }

    void OnLateFrame(World& world) override;

    void DrawToWindow();
    void Draw(gl::RenderTarget& target);
    // Renders one frame off-screen at this size and writes it as PNG; false with a log line when
    // the file cannot be written.
    bool Screenshot(const std::string& path, int width, int height);

    const gl::RenderStats& stats() const { return renderer_->stats(); }
    const gl::RenderFrame& lastFrame() const { return frame_; }

  private:
    void Build(int width, int height);
    gl::MaterialHandle HandleFor(const Material* material);
    gl::MeshHandle MeshFor(const MeshRenderer& renderer);
    void ForgetUnusedMaterials();
    void ForgetUnusedModels();

    struct Uploaded {
        gl::MaterialHandle handle;
        std::uint64_t lastUsed = 0;
    };
    // A model's mesh on the GPU; the model it was made from is watched, so a model released with
    // its scene and another made at the same address are never taken for one another.
    struct UploadedModel {
        std::weak_ptr<const Model> model;
        gl::MeshHandle mesh;
        std::uint64_t lastUsed = 0;
    };

    World& world_;
    gl::GraphicsDevice& device_;
    std::unique_ptr<gl::Renderer> renderer_;
    // After the renderer, whose meshes it drops when it goes.
    StaticBatches batches_;
    // The rooms and openings the batches were placed among, and what their walls keep light from.
    gl::RoomLayout placedLayout_;
    OverlayPainter painter_;
    gl::RenderFrame frame_;
    gl::MaterialHandle fallbackMaterial_;
    std::unordered_map<const Material*, Uploaded> materials_;
    std::unordered_map<const Model*, UploadedModel> models_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
