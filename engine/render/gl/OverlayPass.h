#pragma once
// The 2D overlay drawn last: coloured, image and glyph quads in pixels, in their sort order,
// batched into as few draws as the fills and image textures allow. Each kind of fill has a
// program of its own, so a plain panel reads no texture at all: on a software renderer the texture
// reads are most of what a screen-filling panel costs. It owns the image textures and the GPU copy
// of the text engine's coverage atlas.

#include "engine/render/gl/GlObject.h"
#include "engine/render/gl/RenderFrame.h"
#include "engine/render/gl/RenderStats.h"
#include "engine/render/gl/ResourceHandle.h"
#include "engine/render/gl/ShaderProgram.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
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

    // Puts the quads in drawing order, for Draw. When one of them is a plain colour, wholly
    // opaque, over the whole target, it hides everything drawn before it: the answer is then its
    // colour, which the target can be cleared to instead of drawing anything under it, and Draw
    // starts with the quads above it.
    std::optional<glm::vec4> Arrange(std::span<const OverlayQuad> quads, glm::ivec2 targetSize);
    // Draws the arranged quads into the bound framebuffer of `targetSize` pixels.
    void Draw(std::span<const OverlayQuad> quads, glm::ivec2 targetSize, RenderStats& stats);

  private:
    struct ImageTexture {
        GlTexture texture;
    };
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };

    struct FillProgram {
        ShaderProgram program;
        GLint targetSize;
    };
    static FillProgram MakeFillProgram(GraphicsApi api, OverlayFill fill);
    const FillProgram& ProgramFor(OverlayFill fill) const;

    FillProgram color_, image_, glyph_;
    ResourcePool<ImageTexture, TextureTag> textures_;
    GlTexture atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    std::size_t indexQuads_ = 0;
    struct Run {
        OverlayFill fill;
        GLuint image;
        std::size_t firstQuad, quadCount;
    };
    std::vector<std::uint32_t> order_;
    std::size_t start_ = 0;  // The first quad of order_ that Draw draws
    // Reorders order_ from start_ into as few runs as the overlaps allow.
    void Regroup(std::span<const OverlayQuad> quads);
    std::vector<int> layers_;
    std::vector<std::uint64_t> kinds_;
    std::vector<std::size_t> position_;
    std::vector<std::uint32_t> regrouped_;
    std::vector<Vertex> staged_;
    std::vector<Run> runs_;
};

}  // namespace engine::gl
