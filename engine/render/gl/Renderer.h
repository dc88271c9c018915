#pragma once
// The renderer: owns the GPU copies of meshes, materials and images, and draws a RenderFrame
// into a render target or the window. Forward, per-pixel lighting with tone mapping and fog in
// the same pass; particles, screen effects and the overlay after it.
//
// It draws on whatever context is current (the device's); one thread, the main one.

#include "engine/render/gl/Material.h"
#include "engine/render/gl/MeshData.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/ResourceHandle.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine::gl {

class GraphicsDevice;
class RenderTarget;

class Renderer {
  public:
    // Compiles every shader up front, so no frame stalls on a first use. Throws
    // std::runtime_error with the driver's log when one does not compile.
    explicit Renderer(GraphicsDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The procedural primitives, made once.
    MeshHandle Primitive(PrimitiveShape shape) const;
    // Returns an empty handle, and logs why, for a mesh that cannot be drawn safely.
    MeshHandle CreateMesh(const MeshData& mesh);
    void DestroyMesh(MeshHandle mesh);

    MaterialHandle CreateMaterial(const Material& material);
    // Every item drawn with the material changes with it. False for a stale handle.
    bool SetMaterial(MaterialHandle handle, const Material& material);
    const Material* FindMaterial(MaterialHandle handle) const;
    void DestroyMaterial(MaterialHandle handle);

    // An RGBA8 image (top row first) for overlay quads.
    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba);
    void DestroyTexture(TextureHandle texture);

    void Render(const RenderFrame& frame, RenderTarget& target);
    // Draws at the window's current drawable size; the caller presents it.
    void RenderToWindow(const RenderFrame& frame);

    // Draws the 3D image at this fraction of the output's width and height (0.25 to 1) and scales
    // it up before the overlay, which stays sharp: the lever for software renderers and slow
    // phones, where the cost is in shading pixels.
    void SetResolutionScale(float scale);
    float resolutionScale() const;
    // Whether what the frame's rooms hide is left out (on unless switched off): off, every item in
    // a camera's view is drawn, to show that leaving them out changes nothing that is seen.
    void SetRoomCulling(bool on);
    // Whether a big surface lit by many lamps is drawn a part of the screen at a time, each part
    // with only the lamps that reach what is seen of it there (on by default). The picture is the
    // same either way, to the bit.
    void SetLightTiles(bool on);
    // Hands the world's draws to the driver every this many of them (0, the default: only once
    // the frame is done). A software renderer's threads shade only what has been handed to them,
    // so a frame handed over in parts is shaded while its later draws are still being prepared.
    // A phone's tiling GPU would instead pay for each hand-over by reading the image back in, so
    // this is for software renderers only. The picture is the same either way.
    void SetFlushEvery(int draws);

    // What the last frame drew.
    const RenderStats& stats() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
