#pragma once
// The 2D overlay drawn last: coloured, image and glyph quads in pixels, in their sort order,
// batched into as few draws as the image textures allow. It owns the image textures and the
// GPU copy of the text engine's coverage atlas.

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/ResourceHandle.h"
#include "engine/render/gl/ShaderProgram.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine::gl {

class OverlayPass {
  public:
    explicit OverlayPass(GraphicsApi api);

    // RGBA8, top row first. Returns an empty handle (and logs why) for a malformed image.
    TextureHandle CreateTexture(int width, int height, std::span<const std::uint8_t> rgba);
    void DestroyTexture(TextureHandle texture);

    // Uploads the dirty part of the atlas; all of it when the size is new.
    void UploadAtlas(const AlphaAtlasView& atlas);

    // Draws into the bound framebuffer of `targetSize` pixels.
    void Draw(std::span<const OverlayQuad> quads, glm::ivec2 targetSize, RenderStats& stats);

  private:
    struct ImageTexture {
        GlTexture texture;
    };
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 fill;
    };

    ShaderProgram program_;
    GLint targetSize_;
    ResourcePool<ImageTexture, TextureTag> textures_;
    GlTexture white_;
    GlTexture atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::size_t indexQuads_ = 0;
    struct Run {
        GLuint image;
        std::size_t firstQuad, quadCount;
    };
    std::vector<std::uint32_t> order_;
    std::vector<Vertex> staged_;
    std::vector<Run> runs_;
};

}  // namespace engine::gl
