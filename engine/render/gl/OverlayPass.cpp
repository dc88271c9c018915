/*
 * Turns a list of overlay quads into GL draws in two steps. Arrange sorts indices into order_,
 * skips what an opaque quad over the whole target hides, and has Regroup bring quads with equal
 * bindings together. Draw then stages four vertices a quad, merges neighbours into runs and issues
 * one draw call a run. The steps share order_ and start_, so both must be given the same quads,
 * and Draw empties order_ once it has staged them. Images and the glyph atlas are uploaded
 * separately, before the Draw that shows them.
 */
#include "engine/render/gl/OverlayPass.h"

#include "engine/core/Log.h"
#include "engine/render/gl/ShaderSources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace engine::gl {
namespace {

// Leaves the texture bound, which the callers rely on for the upload that follows. The minifying
// filter must be one without mipmaps: these textures have a single level, and GL's default filter
// would make them incomplete.
void SetupTexture(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

OverlayPass::FillProgram OverlayPass::MakeFillProgram(GraphicsApi api, OverlayFill fill) {
    const int kind = static_cast<int>(fill);
    ShaderProgram program(api, fmt::format("overlay, fill {}", kind), {shaders::kOverlayVertex},
                          {fmt::format("#define FILL {}\n", kind), shaders::kOverlayFragment});
    // Looked up before the return, because the braces are evaluated left to right and program has
    // been moved from by the time the second value is read.
    const GLint targetSize = program.Uniform("u_targetSize");
    return {std::move(program), targetSize};
}

const OverlayPass::FillProgram& OverlayPass::ProgramFor(OverlayFill fill) const {
    return fill == OverlayFill::Image ? image_ : fill == OverlayFill::Glyph ? glyph_ : color_;
}

OverlayPass::OverlayPass(GraphicsApi api)
    : color_(MakeFillProgram(api, OverlayFill::Color)),
      image_(MakeFillProgram(api, OverlayFill::Image)),
      glyph_(MakeFillProgram(api, OverlayFill::Glyph)) {
    // A sampler's unit is stored in its program, so setting it once is enough, but glUniform1i
    // acts on the program in use. Draw must keep to these units: images on 0, the atlas on 1.
    image_.program.Use();
    glUniform1i(image_.program.Uniform("u_image"), 0);
    glyph_.program.Use();
    glUniform1i(glyph_.program.Uniform("u_atlas"), 1);

    // Until the text engine hands over an atlas, glyphs cover nothing.
    const std::uint8_t empty = 0;
    SetupTexture(atlas_.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // atlasWidth_ and atlasHeight_ stay 0 although the texture is 1 x 1, so the first valid atlas
    // counts as a new size and is uploaded whole.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);

    // The vertex array records the index buffer binding and, for each attribute, the array buffer
    // bound when its pointer is set. Both buffers are therefore bound first, and Draw can later
    // refill them without describing the layout again.
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

TextureHandle OverlayPass::CreateTexture(int width, int height,
                                         std::span<const std::uint8_t> rgba) {
    // The sign test comes first, as a negative size cast to size_t would become huge. The product
    // is taken in size_t so that large images don't overflow an int. A 2 x 2 image needs 16 bytes;
    // extra bytes are ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        LogError("renderer: a {} x {} image needs {} bytes of RGBA, but {} were given", width,
                 height, static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4,
                 rgba.size());
        return {};
    }
    ImageTexture image;
    SetupTexture(image.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    return textures_.Add(std::move(image));
}

void OverlayPass::DestroyTexture(TextureHandle texture) {
    textures_.Remove(texture);
}

void OverlayPass::UploadAtlas(const AlphaAtlasView& atlas) {
    if (atlas.width <= 0 || atlas.height <= 0) return;
    const std::size_t needed = static_cast<std::size_t>(atlas.width) * atlas.height;
    if (atlas.pixels.size() < needed) {
        LogError("renderer: a {} x {} atlas needs {} bytes, but {} were given; not uploaded",
                 atlas.width, atlas.height, needed, atlas.pixels.size());
        return;
    }
    glBindTexture(GL_TEXTURE_2D, atlas_.id());
    // Rows are one byte a pixel without padding. Under GL's default alignment of 4, a row 5 pixels
    // wide would be read as 8 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (atlas.width != atlasWidth_ || atlas.height != atlasHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.pixels.data());
        atlasWidth_ = atlas.width;
        atlasHeight_ = atlas.height;
        return;
    }
    // A dirty rectangle reaching past the edges is cut to the atlas, never read beyond it.
    const int x0 = std::clamp(atlas.dirty.x, 0, atlas.width);
    const int y0 = std::clamp(atlas.dirty.y, 0, atlas.height);
    // The far edge is measured from the uncut x, so cutting the left side doesn't shift the right:
    // x -4 with width 10 uploads columns 0 to 5. A negative width counts as empty.
    const int x1 = std::clamp(atlas.dirty.x + std::max(atlas.dirty.width, 0), 0, atlas.width);
    const int y1 = std::clamp(atlas.dirty.y + std::max(atlas.dirty.height, 0), 0, atlas.height);
    if (x1 <= x0 || y1 <= y0) return;
    // The pixels pointer is the start of the whole atlas, so GL is told its full row length and
    // how far in the rectangle begins; no copy of the rectangle is needed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RED, GL_UNSIGNED_BYTE,
                    atlas.pixels.data());
    // Unpack state belongs to the context, not the texture. Left set, it would make the next image
    // upload read with this atlas's stride and offset.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

std::optional<glm::vec4> OverlayPass::Arrange(std::span<const OverlayQuad> quads,
                                              glm::ivec2 targetSize) {
    order_.resize(quads.size());
    std::iota(order_.begin(), order_.end(), 0u);
    // Stable, so quads of equal order keep the order they were given in.
    std::stable_sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        return quads[a].order < quads[b].order;
    });
    start_ = 0;
    std::optional<glm::vec4> cover;
    const glm::vec2 target(targetSize);
    // Searches from the top down, so the first hit is the highest cover and hides the most. The
    // index is tested before it is decremented, which ends the loop at 0 without wrapping.
    for (std::size_t i = order_.size(); i-- > 0;) {
        const OverlayQuad& q = quads[order_[i]];
        if (q.fill != OverlayFill::Color || q.color.w * q.opacity < 1.0f) continue;
        if (q.position.x <= 0.0f && q.position.y <= 0.0f && q.position.x + q.size.x >= target.x &&
            q.position.y + q.size.y >= target.y) {
            // The cover itself is skipped too; clearing to the returned colour takes its place.
            start_ = i + 1;
            cover = glm::vec4(glm::vec3(q.color), 1.0f);
            break;
        }
    }
    Regroup(quads);
    return cover;
}

namespace {

// What a quad needs bound to be drawn: its fill and, for an image, the image.
std::uint64_t KindOf(const OverlayQuad& q) {
    const std::uint64_t image = q.fill == OverlayFill::Image
                                    ? (std::uint64_t{q.texture.index} << 32 | q.texture.generation)
                                    : 0;
    // Multiplying by 4 leaves the low two bits for the fill: an image of index 0 and generation 3
    // gives 12 plus the fill's number.
    return image * 4 + static_cast<std::uint64_t>(q.fill);
}

bool Overlap(const OverlayQuad& a, const OverlayQuad& b) {
    // Strict comparisons, so quads that merely share an edge don't overlap and can stay in one
    // layer.
    return a.position.x < b.position.x + b.size.x && b.position.x < a.position.x + a.size.x &&
           a.position.y < b.position.y + b.size.y && b.position.y < a.position.y + a.size.y;
}

}  // namespace

void OverlayPass::Regroup(std::span<const OverlayQuad> quads) {
    // Each quad goes to the lowest layer that still draws it after everything it overlaps: above
    // the layer of an earlier quad of another kind, no lower than one of its own. Quads of one
    // kind in one layer overlap nothing of another kind there, so each layer draws its kinds one
    // after another and a menu of panels, labels and icons costs a draw per kind and layer
    // instead of one for every change of kind down the list.
    const std::size_t n = order_.size() - start_;
    // Two separate panels, each followed by its own label, get layers 0, 1, 0, 1. Sorted, that is
    // both panels and then both labels: two runs instead of four. Comparing each quad with all
    // earlier ones makes the cost grow with the square of the count.
    layers_.assign(n, 0);
    kinds_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const OverlayQuad& q = quads[order_[start_ + i]];
        kinds_[i] = KindOf(q);
        int layer = 0;
        for (std::size_t j = 0; j < i; ++j) {
            const OverlayQuad& earlier = quads[order_[start_ + j]];
            if (!Overlap(q, earlier)) continue;
            layer = std::max(layer, layers_[j] + (kinds_[j] != kinds_[i] ? 1 : 0));
        }
        layers_[i] = layer;
    }
    position_.resize(n);
    std::iota(position_.begin(), position_.end(), std::size_t{0});
    // Must be stable: overlapping quads of one kind can share a layer, and there only their
    // earlier order keeps the upper one on top.
    std::stable_sort(position_.begin(), position_.end(), [&](std::size_t a, std::size_t b) {
        if (layers_[a] != layers_[b]) return layers_[a] < layers_[b];
        return kinds_[a] < kinds_[b];
    });
    regrouped_.resize(n);
    for (std::size_t i = 0; i < n; ++i) regrouped_[i] = order_[start_ + position_[i]];
    std::copy(regrouped_.begin(), regrouped_.end(), order_.begin() + static_cast<long>(start_));
}

void OverlayPass::Draw(std::span<const OverlayQuad> quads, glm::ivec2 targetSize,
                       RenderStats& stats) {
    if (order_.size() != quads.size()) Arrange(quads, targetSize);
    // Each run of quads of one fill that can share one image texture becomes one draw.
    std::vector<Run>& runs = runs_;
    runs.clear();
    staged_.clear();
    for (std::size_t k = start_; k < order_.size(); ++k) {
        const OverlayQuad& q = quads[order_[k]];
        GLuint image = 0;
        if (q.fill == OverlayFill::Image) {
            const ImageTexture* texture = textures_.Find(q.texture);
            if (!texture) {
                ++stats.rejectedItems;
                continue;
            }
            image = texture->texture.id();
        }
        const std::size_t quadIndex = staged_.size() / 4;
        // Colour and glyph quads carry image 0, so they split on the fill alone. A quad rejected
        // above adds no vertices, so the run around it stays contiguous.
        if (runs.empty() || runs.back().fill != q.fill || runs.back().image != image)
            runs.push_back({q.fill, image, quadIndex, 0});
        ++runs.back().quadCount;

        const glm::vec4 color{glm::vec3(q.color), q.color.w * q.opacity};
        const glm::vec2 p0 = q.position, p1 = q.position + q.size;
        // Corners go round from p0, with uv.xy at p0 and uv.zw at p1; the index pattern below
        // depends on this order.
        staged_.push_back({{p0.x, p0.y}, {q.uv.x, q.uv.y}, color});
        staged_.push_back({{p1.x, p0.y}, {q.uv.z, q.uv.y}, color});
        staged_.push_back({{p1.x, p1.y}, {q.uv.z, q.uv.w}, color});
        staged_.push_back({{p0.x, p1.y}, {q.uv.x, q.uv.w}, color});
    }
    // An arrangement serves one Draw. Cleared before the early return, so it can't linger when
    // nothing was staged.
    order_.clear();
    if (staged_.empty()) return;

    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(Vertex)),
                 staged_.data(), GL_STREAM_DRAW);
    const std::size_t quadCount = staged_.size() / 4;
    // The pattern is the same for any quads, so the buffer is rebuilt only when a frame needs more
    // than it holds. Quad 1 uses 4, 5, 6 and 4, 6, 7.
    if (quadCount > indexQuads_) {
        std::vector<std::uint32_t> indices;
        indices.reserve(quadCount * 6);
        for (std::uint32_t q = 0; q < quadCount; ++q)
            indices.insert(indices.end(),
                           {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexQuads_ = quadCount;
    }

    glViewport(0, 0, targetSize.x, targetSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source colour is added unscaled, so it has to arrive already multiplied by its alpha. The
    // target's own alpha is left as it was.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas_.id());
    // Unit 0 is made active last so that the image binds in the loop reach the image sampler and
    // leave the atlas on unit 1.
    glActiveTexture(GL_TEXTURE0);
    const FillProgram* current = nullptr;
    for (const Run& run : runs) {
        const FillProgram& p = ProgramFor(run.fill);
        if (&p != current) {
            p.program.Use();
            glUniform2f(p.targetSize, static_cast<float>(targetSize.x),
                        static_cast<float>(targetSize.y));
            current = &p;
        }
        if (run.fill == OverlayFill::Image) glBindTexture(GL_TEXTURE_2D, run.image);
        // The last argument is a byte offset into the index buffer: a run starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<std::int64_t>(run.quadCount);
    }
    // Sets fixed values rather than restoring what held before: blending off, depth test and
    // culling on.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine::gl
